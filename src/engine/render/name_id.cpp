/*
 * Numbers names from 1 in the order they are first asked for, in a table that only grows.
 */
#include "engine/render/name_id.h"

#include <string>
#include <unordered_map>

namespace engine {

namespace {

// Together with std::equal_to<> this lets find take a string_view without building a std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

uint32_t InternName(std::string_view name) {
  static std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> ids;
  if (auto it = ids.find(name); it != ids.end()) return it->second;
  const auto id = uint32_t(ids.size() + 1);
  ids.emplace(std::string(name), id);
  return id;
}

}  // namespace engine
