#pragma once
// Intercept aiming: where to send something that travels straight at a constant speed so that it
// meets a target moving at a constant velocity. Enemy units steer with it and lead their shots.
#include "engine/core/math.h"

namespace yf {

class Helper {
 public:
  Helper() = delete;

  // Seconds until the meeting, never negative; 0 when the target stands still relative to the
  // shooter, when no meeting is possible, or when the meeting would lie in the past.
  // `targetRelativePosition` is target minus shooter, `targetRelativeVelocity` likewise.
  static float FirstOrderInterceptTime(float shotSpeed, engine::Vec3 targetRelativePosition,
                                       engine::Vec3 targetRelativeVelocity);

  // The aim point: the target's position carried forward along the relative velocity by the
  // intercept time.
  static engine::Vec3 FirstOrderIntercept(engine::Vec3 shooterPosition, engine::Vec3 shooterVelocity,
                                          float shotSpeed, engine::Vec3 targetPosition,
                                          engine::Vec3 targetVelocity);

  // Launch speed of a lobbed shot leaving at `angle` degrees of elevation under `gravity` (the
  // physics world's gravity vector), aimed at the meeting point, which goes to `targetPoint`.
  // Outside 0 < angle < 90, or with shooter and target in one place, no such speed exists: the
  // result is 0 and `targetPoint` is the target's position.
  static float CalculateParabolicVelocity(engine::Vec3 shooterPosition, engine::Vec3 shooterVelocity,
                                          engine::Vec3 targetPosition, engine::Vec3 targetVelocity,
                                          float angle, engine::Vec3& targetPoint, engine::Vec3 gravity);
};

}  // namespace yf
