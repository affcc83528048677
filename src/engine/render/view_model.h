#pragma once
// Marks what is held in front of the eye (a gun in a mitten): the meshes of this object and
// of its children are drawn with a field of view of their own, whatever the camera's, and over
// everything else the scene draws, so what is held never sinks into a wall or a unit that
// stands close. They light, shade and move where their objects are, like every mesh; they cast
// no shadow (what the player holds is drawn in a view of its own, and its shadow on the snow
// would not match it).
#include "engine/core/engine.h"

namespace engine {

class ViewModel : public Component {
 public:
  static void Register();

  float fieldOfView = 55;  // vertical, degrees
  float nearClip = 0.02f;  // close enough for a mitten near the eye
  float farClip = 5;

  Mat4 ProjectionMatrix(float aspect) const;
};

// The nearest enabled view model on the object or above it, or nullptr.
const ViewModel* HeldBy(const GameObject& object);

}  // namespace engine
