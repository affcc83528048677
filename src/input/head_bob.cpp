#include "input/head_bob.h"

#include <cmath>

namespace yf {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void HeadBob::Setup(engine::Vec3 restingPosition, float stepInterval) {
  resting_ = restingPosition;
  interval_ = stepInterval > 0 ? stepInterval : 1;
  phase_ = 0;
}

engine::Vec3 HeadBob::DoHeadBob(float speed, float dt) {
  // One sway spans two footsteps, so it takes twice the step distance.
  phase_ += speed * dt / (2 * interval_);
  phase_ -= std::floor(phase_);
  const float x = std::sin(kTwoPi * phase_) * horizontalBobRange;
  // The head is highest between footfalls and lowest on them.
  const float y = -std::cos(kTwoPi * phase_ * verticalToHorizontalRatio) * verticalBobRange;
  return resting_ + engine::Vec3(x, y, 0);
}

}  // namespace yf
