/*
 * Matches components by index, so both objects must hold them in the same order; an index past
 * `mapped`'s list gives null.
 */
#include "engine/core/reflect.h"

namespace engine {

Component* MapComponent(const Component* original, GameObject* mapped) {
  if (!original || !mapped) return nullptr;
  const auto& from = original->gameObject().components();
  const auto& to = mapped->components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == original) return to[i].get();
  }
  return nullptr;
}

}  // namespace engine
