#pragma once
// The player's health bar on the HUD: a coloured part scaled to the health fraction and a
// red warning that blinks while health is low.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class HealthBar : public engine::Component {
 public:
  static void Register();

  // Level data.
  engine::ComponentHandle<engine::RectTransform> colorScale;
  engine::ObjectHandle redFlasher;
  // The last fraction given to the bar, unclamped; below this the warning blinks.
  float internalScaler = 1;
  float nextFlash = 0;  // game-clock time of the next blink

  static constexpr float kLowHealth = 0.1f;
  static constexpr float kFlashPeriod = 0.3f;

  void Start();
  void Update();
  void UpdateBar(float scaler);
};

}  // namespace yf
