#pragma once

namespace engine {

// The clocks of the game. All game timers compare against `gameTime`.
struct Time {
  double gameTime = 0;         // scaled seconds since the application started
  double sceneTime = 0;        // scaled seconds since the current scene started
  double realTime = 0;         // unscaled seconds since the application started
  float deltaTime = 0;         // scaled delta of this frame (the fixed step inside physics steps)
  float unscaledDeltaTime = 0; // real delta of this frame
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  long frameCount = 0;
  bool inFixedStep = false;
  long fixedStepCount = 0;        // physics steps run so far (inside a step: that step's number)
  float fixedStepFraction = 0;    // after the frame's physics steps: how far into the next, 0..1
};

}  // namespace engine
