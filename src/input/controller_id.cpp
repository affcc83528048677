#include "input/controller_id.h"

namespace yf {

namespace {

// Bytes of multi-byte UTF-8 sequences are never ASCII, so non-ASCII letters drop out here.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr size_t kMinimumIdLength = 4;

}  // namespace

std::optional<std::string> FormControllerId(const std::vector<std::string>& controllerNames) {
  std::string id;
  for (const auto& name : controllerNames) {
    for (char c : name) {
      if (IsAsciiLetterOrDigit(c)) id.push_back(c);
    }
  }
  if (id.size() < kMinimumIdLength) return std::nullopt;
  return id;
}

std::string ControlsFilePath(std::string_view dataDirectory, std::string_view controllerId) {
  std::string path(dataDirectory);
  path += '/';
  path += controllerId;
  path += ".ini";
  return path;
}

}  // namespace yf
