#include "hud/health_bar.h"

#include <algorithm>

namespace yf {

void HealthBar::Register() {
  engine::Reflect<HealthBar>("HealthBar")
      .Field("colorScale", &HealthBar::colorScale)
      .Field("redFlasher", &HealthBar::redFlasher)
      .Field("internalScaler", &HealthBar::internalScaler)
      .Field("nextFlash", &HealthBar::nextFlash)
      .Operation("UpdateBar", &HealthBar::UpdateBar);
}

void HealthBar::Start() {
  if (auto* flasher = redFlasher.Get()) flasher->SetActive(false);
}

void HealthBar::Update() {
  engine::GameObject* flasher = redFlasher.Get();
  if (!flasher) return;
  if (internalScaler < kLowHealth) {
    // Timed on the game clock, so the warning stands still while the game is paused.
    const double now = time().gameTime;
    if (nextFlash < now) {
      flasher->SetActive(!flasher->activeSelf());
      nextFlash = float(now + kFlashPeriod);
    }
  } else if (flasher->activeSelf()) {
    flasher->SetActive(false);
  }
}

void HealthBar::UpdateBar(float scaler) {
  if (auto* bar = colorScale.Get()) {
    engine::Transform& t = bar->transform();
    engine::Vec3 scale = t.localScale();
    // Clamped to the bar's length; a fraction that is not a number shows an empty bar.
    scale.x = scaler > 0 ? std::min(scaler, 1.0f) : 0.0f;
    t.SetLocalScale(scale);
  }
  internalScaler = scaler;
}

}  // namespace yf
