#pragma once
// A field of an object's component, read by the names level data uses: for game code that
// reads a component of a folder above its own, which it may not include.
#include <string_view>

#include "engine/core/field_value.h"

namespace engine {

class GameObject;

// Empty when no type of that name is registered, the object has no such component, or the
// component no such field.
FieldValue ReadField(const GameObject& object, std::string_view component, std::string_view field);

}  // namespace engine
