/*
 * Moves one widening amount up or down with elapsed time and writes its eased value to the camera,
 * on top of the resting view.
 */
#include "input/fov_kick.h"

#include <algorithm>

namespace yf {

void FovKick::Setup(engine::Camera* camera) {
  camera_ = engine::ComponentHandle<engine::Camera>(camera);
  if (camera) originalFov_ = camera->fieldOfView;
  amount_ = 0;
}

void FovKick::SetBase(float fov) {
  originalFov_ = fov;
  Apply();
}

bool FovKick::StepUp(float dt) {
  // A time of zero or less jumps straight to fully widened, which also avoids dividing by zero.
  amount_ = timeToIncrease > 0 ? std::min(1.0f, amount_ + dt / timeToIncrease) : 1.0f;
  Apply();
  return amount_ < 1;
}

bool FovKick::StepDown(float dt) {
  amount_ = timeToDecrease > 0 ? std::max(0.0f, amount_ - dt / timeToDecrease) : 0.0f;
  Apply();
  return amount_ > 0;
}

void FovKick::Apply() {
  // Eased in and out, so the view never jerks at either end.
  const float eased = amount_ * amount_ * (3 - 2 * amount_);
  if (engine::Camera* camera = camera_.Get()) camera->fieldOfView = originalFov_ + fovIncrease * eased;
}

}  // namespace yf
