#pragma once
// The head bob while walking: the camera sways sideways once every two footsteps and dips once
// every footstep, as a walker's head does. The bob advances with the distance walked.
#include "engine/core/math.h"

namespace yf {

class HeadBob {
 public:
  float horizontalBobRange = 0.04f;  // world units either side
  float verticalBobRange = 0.06f;    // world units up and down
  // Vertical bobs per sideways sway.
  float verticalToHorizontalRatio = 2;

  // The camera's resting local position and the step distance between two footsteps.
  void Setup(engine::Vec3 restingPosition, float stepInterval);
  // Advances the bob by `speed` × `dt` of step distance and returns the camera's local position.
  engine::Vec3 DoHeadBob(float speed, float dt);

  float phase() const { return phase_; }

 private:
  engine::Vec3 resting_{0};
  float interval_ = 1;
  float phase_ = 0;  // sways, 0..1
};

}  // namespace yf
