#include "enemies/helper.h"

#include <cmath>

namespace yf {
namespace {

constexpr float kThreshold = 0.001f;
constexpr float kTwoDegreesToRadians = 0.034906585f;  // 2π / 180
constexpr float kDegreesToRadians = 0.017453292f;     // π / 180

// x when x > 0, else 0; a result that is not a number also becomes 0.
float PositiveOrZero(float x) { return x > 0 ? x : 0; }

}  // namespace

float Helper::FirstOrderInterceptTime(float shotSpeed, engine::Vec3 targetRelativePosition,
                                      engine::Vec3 targetRelativeVelocity) {
  const engine::Vec3 p = targetRelativePosition;
  const engine::Vec3 v = targetRelativeVelocity;
  const float w = glm::dot(v, v);
  if (w < kThreshold) return 0;  // the target keeps its place relative to the shooter

  const float a = w - shotSpeed * shotSpeed;
  if (std::fabs(a) < kThreshold) {
    // Target and shot equally fast: the quadratic turns linear. A target crossing the line of
    // sight exactly (no approach, no retreat) is never met.
    const float approach = -2 * glm::dot(v, p);
    if (approach == 0) return 0;
    return PositiveOrZero(glm::dot(p, p) / approach);
  }

  const float b = 2 * glm::dot(v, p);
  const float c = glm::dot(p, p);
  const float d = b * b - 4 * a * c;
  if (d > 0) {
    const float root = std::sqrt(d);
    const float t1 = (-b + root) / (2 * a);
    const float t2 = (-b - root) / (2 * a);
    if (t1 > 0) {
      if (t2 > 0) return t1 < t2 ? t1 : t2;
      return t1;
    }
    return PositiveOrZero(t2);
  }
  if (d < 0) return 0;  // no meeting possible: aim at where the target is now
  return PositiveOrZero(-b / (2 * a));
}

engine::Vec3 Helper::FirstOrderIntercept(engine::Vec3 shooterPosition, engine::Vec3 shooterVelocity,
                                         float shotSpeed, engine::Vec3 targetPosition,
                                         engine::Vec3 targetVelocity) {
  const engine::Vec3 relativeVelocity = targetVelocity - shooterVelocity;
  const float t = FirstOrderInterceptTime(shotSpeed, targetPosition - shooterPosition, relativeVelocity);
  return targetPosition + t * relativeVelocity;
}

float Helper::CalculateParabolicVelocity(engine::Vec3 shooterPosition, engine::Vec3 shooterVelocity,
                                         engine::Vec3 targetPosition, engine::Vec3 targetVelocity,
                                         float angle, engine::Vec3& targetPoint, engine::Vec3 gravity) {
  const float distance = engine::Distance(shooterPosition, targetPosition);
  // A lob needs an elevation strictly between level and straight up, and somewhere to go.
  if (!(angle > 0 && angle < 90) || !(distance > 0)) {
    targetPoint = targetPosition;
    return 0;
  }
  const float s2 = std::sin(angle * kTwoDegreesToRadians);
  if (!(s2 > 0)) {  // a hair below 90 degrees can round to a sine of 0
    targetPoint = targetPosition;
    return 0;
  }
  const float g = std::fabs(gravity.y);
  const float firstGuess = std::sqrt(distance / s2 * g);
  const float horizontalSpeed = firstGuess * std::cos(angle * kDegreesToRadians);
  targetPoint = FirstOrderIntercept(shooterPosition, shooterVelocity, horizontalSpeed, targetPosition, targetVelocity);
  return std::sqrt(engine::Distance(shooterPosition, targetPoint) / s2 * g);
}

}  // namespace yf
