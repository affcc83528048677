/*
 * Turns the step move recorded on an object, or on its nearest ancestor that has one, into an
 * offset for drawing.
 */
#include "engine/core/step_smoothing.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Vec3 StepSmoothingOffset(const GameObject& object) {
  const World* world = object.world();
  if (!world) return Vec3(0);
  const Time& time = world->time();
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Transform::StepMove& move = o->transform().stepMove();
    if (move.step < 0) continue;
    if (move.step != time.fixedStepCount || o->transform().position() != move.to) return Vec3(0);
    // Moving from 0 to 1 with a fraction of 0.25 gives -0.75, so the object is drawn at 0.25.
    return (move.from - move.to) * (1.0f - time.fixedStepFraction);
  }
  return Vec3(0);
}

}  // namespace engine
