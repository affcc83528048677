/*
 * Tests an object's name for a substring; an empty `part` matches.
 */
#include "fireworks/named_children.h"

namespace yf {

bool NameContains(const engine::GameObject& object, std::string_view part) {
  return object.name.find(part) != std::string::npos;
}

}  // namespace yf
