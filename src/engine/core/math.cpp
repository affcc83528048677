/*
 * Builds, reads and blends rotations on top of glm. AngleAxis feeds FromEuler, and EulerAngles
 * undoes that same y * x * z product, so the two must change together. SafeNormalize turns
 * near-zero vectors into exact zeros, which LookRotation and AngleBetween test for before they
 * build a basis or take an angle.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, Vec3 axis) {
  const float len = glm::length(axis);
  if (len < 1e-12f) return IdentityRotation();
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat LookRotation(Vec3 direction, Vec3 up) {
  const Vec3 z = SafeNormalize(direction);
  if (z == Vec3(0)) return IdentityRotation();
  Vec3 x = glm::cross(up, z);
  if (SqrLength(x) < 1e-12f) {
    // Looking straight along `up`: any perpendicular will do, keep it stable.
    x = glm::cross(std::fabs(z.y) < 0.99f ? kUp : kForward, z);
    if (SqrLength(x) < 1e-12f) x = kRight;
  }
  x = glm::normalize(x);
  // `up` need not be perpendicular to z: x is already square to both, and rebuilding y from z and
  // x gives quat_cast an orthonormal basis.
  const Vec3 y = glm::cross(z, x);
  glm::mat3 basis(x, y, z);
  return glm::normalize(glm::quat_cast(basis));
}

Quat FromEuler(Vec3 degrees) {
  const Quat qx = AngleAxis(degrees.x, kRight);
  const Quat qy = AngleAxis(degrees.y, kUp);
  const Quat qz = AngleAxis(degrees.z, kForward);
  return qy * qx * qz;
}

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative remainder such as -1e-6 rounds to 360.0f itself, which must
  // become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 EulerAngles(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix of q = Ry * Rx * Rz; read pitch from the forward axis' height.
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; forward axis is column 2, up axis column 1, right axis column 0.
  const float sinPitch = -m[2][1];
  float pitch, yaw, roll;
  if (std::fabs(sinPitch) > 0.9999f) {
    // Gimbal lock: fold roll into yaw.
    pitch = std::copysign(90.0f, sinPitch);
    // At pitch 90 only yaw minus roll can be read: yaw 30 with roll 10 comes back as yaw 20, roll
    // 0.
    yaw = glm::degrees(std::atan2(-m[0][2], m[0][0]));
    roll = 0;
  } else {
    pitch = glm::degrees(std::asin(sinPitch));
    yaw = glm::degrees(std::atan2(m[2][0], m[2][2]));
    roll = glm::degrees(std::atan2(m[0][1], m[1][1]));
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quat Slerp(Quat a, Quat b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

// Turns the direction and blends the length separately: (2,0,0) to (0,0,4) at t = 0.5 points
// midway with length 3.
Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return glm::mix(a, b, t);
  const Vec3 na = a / la, nb = b / lb;
  const float cosAngle = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  const float len = glm::mix(la, lb, t);
  if (angle < 1e-5f) return glm::normalize(glm::mix(na, nb, t)) * len;
  Vec3 axis = glm::cross(na, nb);
  if (SqrLength(axis) < 1e-12f) {
    // Opposite directions give no cross product to turn about, so take an axis perpendicular to
    // na.
    axis = glm::cross(na, std::fabs(na.y) < 0.99f ? kUp : kRight);
  }
  return (glm::angleAxis(angle * t, glm::normalize(axis)) * na) * len;
}

Vec3 SafeNormalize(Vec3 v) {
  const float len = glm::length(v);
  return len > 1e-9f ? v / len : Vec3(0);
}

float AngleBetween(Vec3 a, Vec3 b) {
  const Vec3 na = SafeNormalize(a), nb = SafeNormalize(b);
  if (na == Vec3(0) || nb == Vec3(0)) return 0;
  // Rounding can push the dot product just past 1, where acos gives NaN.
  return glm::degrees(std::acos(glm::clamp(glm::dot(na, nb), -1.0f, 1.0f)));
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
