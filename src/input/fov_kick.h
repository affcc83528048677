#pragma once
// The field-of-view kick: the view widens a little when the player breaks into a run and
// narrows back when it slows to a walk. The kick keeps one amount from 0 (the camera's own
// field of view) to 1 (fully widened); kicking up or down moves it at its own rate, so a kick
// that interrupts the other goes on from where the view is.
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace yf {

class FovKick {
 public:
  float fovIncrease = 6;       // degrees added when fully widened
  float timeToIncrease = 0.4f;  // seconds from the camera's view to fully widened
  float timeToDecrease = 0.6f;  // seconds back

  // Takes the camera's current field of view as the resting one.
  void Setup(engine::Camera* camera);
  // A new resting field of view (the player's setting), kept under the kick as it is now.
  void SetBase(float fov);
  // One step of widening / narrowing over `dt` seconds; false once it has arrived.
  bool StepUp(float dt);
  bool StepDown(float dt);

  float amount() const { return amount_; }
  float originalFov() const { return originalFov_; }

 private:
  void Apply();

  engine::ComponentHandle<engine::Camera> camera_;
  float originalFov_ = 60;
  float amount_ = 0;
};

}  // namespace yf
