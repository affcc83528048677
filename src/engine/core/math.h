#pragma once
// Vector and rotation helpers on glm in the game's convention: left-handed, y-up, +z forward,
// angles in degrees. Positive yaw (about +y) turns right, positive pitch (about +x) tilts down.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // red, green, blue, alpha in 0..1

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat IdentityRotation() { return Quat(1, 0, 0, 0); }

// Rotation by `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);

// Rotation whose forward (+z) is `direction` and whose up is as close to `up` as it can be.
// A zero direction gives identity; a direction parallel to `up` picks another up.
Quat LookRotation(Vec3 direction, Vec3 up = kUp);

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat FromEuler(Vec3 degrees);
// The inverse of FromEuler, each angle reported in [0, 360).
Vec3 EulerAngles(Quat q);

// Spherical interpolation along the shorter arc; t is clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
Vec3 Slerp(Vec3 a, Vec3 b, float t);

inline Vec3 Forward(Quat q) { return q * kForward; }
inline Vec3 Right(Quat q) { return q * kRight; }
inline Vec3 Up(Quat q) { return q * kUp; }

// Normalised copy, or zero for a (near) zero vector.
Vec3 SafeNormalize(Vec3 v);
inline float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
inline float SqrLength(Vec3 v) { return glm::dot(v, v); }
// Angle between two directions in degrees (0 for a zero vector).
float AngleBetween(Vec3 a, Vec3 b);
// Wraps an angle into [0, 360).
float WrapDegrees(float degrees);

bool IsFinite(Vec3 v);
bool IsFinite(Quat q);

}  // namespace engine
