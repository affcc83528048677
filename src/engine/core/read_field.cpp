/*
 * Looks a field up by its registered names in three steps, type, component, then field, and a miss
 * at one step carries through the later ones as null.
 */
#include "engine/core/read_field.h"

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"

namespace engine {

FieldValue ReadField(const GameObject& object, std::string_view component, std::string_view field) {
  const ComponentType* type = ComponentRegistry::Find(component);
  const Component* found = type ? object.GetComponent(*type) : nullptr;
  const FieldInfo* info = found ? found->type().FindField(field) : nullptr;
  // A field without a getter also reads as empty.
  return info && info->get ? info->get(*info, *found) : FieldValue{};
}

}  // namespace engine
