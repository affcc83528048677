/*
 * Builds level-data error records and turns them into text. Begin sets the object and component
 * that later Error calls are filed under, so it comes before them.
 */
#include "engine/data/validation.h"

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

void ValidationContext::Begin(const GameObject& object, std::string objectPath, std::string componentName) {
  object_ = &object;
  objectPath_ = std::move(objectPath);
  componentName_ = std::move(componentName);
}

void ValidationContext::Error(std::string_view field, std::string_view message) {
  std::string f = componentName_;
  // With component "Door" and field "speed" this gives "Door.speed"; an empty field leaves just
  // "Door".
  if (!field.empty()) f += "." + std::string(field);
  out_.push_back({file_, objectPath_, std::move(f), std::string(message)});
}

}  // namespace engine
