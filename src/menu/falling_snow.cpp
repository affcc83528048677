#include "menu/falling_snow.h"

#include <cmath>

#include "engine/ui/widgets.h"

namespace yf {

void FallingSnow::Register() {
  engine::Reflect<FallingSnow>("FallingSnow")
      .Field("fallSpeed", &FallingSnow::fallSpeed)
      .Field("sway", &FallingSnow::sway);
}

void FallingSnow::Start() {
  flakes_.clear();
  for (engine::GameObject* child : gameObject().children()) {
    auto* image = child->GetComponent<engine::Image>();
    auto* rect = child->GetComponent<engine::RectTransform>();
    if (!image || !rect || image->icon != "snowflake") continue;
    const float across = rect->offsetMax.x - rect->offsetMin.x;
    // Each its own phase, from where it starts, so they never sway in step.
    flakes_.push_back({rect, rect->anchorMin.x, fallSpeed * across / 36, rect->anchorMin.y * 17 + rect->anchorMin.x * 5});
  }
}

void FallingSnow::Update() {
  const float dt = time().unscaledDeltaTime;
  if (!(dt > 0)) return;
  clock_ += dt;
  for (Flake& f : flakes_) {
    engine::RectTransform& r = *f.rect;
    float y = r.anchorMin.y - f.speed * dt;
    if (y < -0.05f) y += 1.1f;  // out at the bottom, in again above the top
    const float x = f.x + sway * std::sin(f.phase + clock_ * 0.7f);
    r.anchorMin = r.anchorMax = engine::Vec3(x, y, 0);
  }
}

}  // namespace yf
