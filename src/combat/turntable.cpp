#include "combat/turntable.h"

#include <cmath>

namespace yf {

void Turntable::Start() { startRotation = transform().localRotation(); }

void Turntable::Update() {
  const float dt = time().deltaTime;
  if (dt <= 0 || !std::isfinite(degreesPerSecond)) return;
  // From the start each time, so a long game adds no drift to the rotation.
  angle = std::fmod(angle + degreesPerSecond * dt, 360.0f);
  transform().SetLocalRotation(engine::AngleAxis(angle, {0, 1, 0}) * startRotation);
}

}  // namespace yf
