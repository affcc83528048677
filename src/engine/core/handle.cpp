/*
 * Binds a handle to an object's life token; without one it stays empty.
 */
#include "engine/core/handle.h"

#include "engine/core/game_object.h"

namespace engine {

ObjectHandle::ObjectHandle(const GameObject* object) {
  if (object && object->life()) {
    life_ = object->life();
    raw_ = const_cast<GameObject*>(object);
  }
}

}  // namespace engine
