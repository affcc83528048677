#include "engine/physics/physics_types.h"

namespace engine {

void RegisterPhysicsTypes() {}

}  // namespace engine
