#include "hud/damage_direction.h"

#include <cmath>

namespace yf {

DamageDirection DirectionOfHit(engine::Vec3 viewPosition, engine::Vec3 viewForward, engine::Vec3 source) {
  DamageDirection out;
  const float dx = source.x - viewPosition.x, dz = source.z - viewPosition.z;
  float fx = viewForward.x, fz = viewForward.z;
  const float flen = std::sqrt(fx * fx + fz * fz);
  if (std::sqrt(dx * dx + dz * dz) < kOverheadRadius) {
    out.overhead = true;
    return out;
  }
  if (flen < 1e-6f) {
    fx = 0;
    fz = 1;  // a view with no horizontal heading: take the world's forward
  } else {
    fx /= flen;
    fz /= flen;
  }
  // Left-handed and y-up: the right of forward (fx, fz) is (fz, -fx).
  const float right = dx * fz - dz * fx;
  const float ahead = dx * fx + dz * fz;
  float degrees = std::atan2(right, ahead) * 180.0f / 3.14159265358979f;
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees -= 360;
  out.bearing = degrees;
  return out;
}

}  // namespace yf
