/*
 * Joins the parts of a load error that are filled in into one line of text, and gathers errors in
 * the order Fail is called.
 */
#include "engine/core/status.h"

namespace engine {

std::string LoadError::ToString() const {
  std::string s = file.empty() ? std::string("level data") : file;
  if (!objectPath.empty()) s += ": " + objectPath;
  if (!field.empty()) s += ": " + field;
  return s + ": " + message;
}

std::string FormatErrors(const std::vector<LoadError>& errors) {
  std::string s;
  for (const auto& e : errors) s += e.ToString() + "\n";
  return s;
}

Status& Status::Fail(std::string file, std::string objectPath, std::string field, std::string message) {
  errors.push_back({std::move(file), std::move(objectPath), std::move(field), std::move(message)});
  return *this;
}

const std::string& Status::firstMessage() const {
  // Static, so the reference handed back for an empty list stays valid after the call.
  static const std::string kNone;
  return errors.empty() ? kNone : errors.front().message;
}

}  // namespace engine
