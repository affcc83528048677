#include "input/landing_dip.h"

#include <algorithm>

namespace yf {

bool LandingDip::Step(float dt) {
  elapsed_ += dt;
  if (bobDuration <= 0 || elapsed_ >= 2 * bobDuration) {
    offset_ = 0;
    return false;
  }
  // Down for one duration, up for the next, each straight.
  const float t = elapsed_ / bobDuration;
  offset_ = bobAmount * (t <= 1 ? t : 2 - t);
  return true;
}

}  // namespace yf
