#pragma once
// The main menu's snowflakes fall: every snowflake image under this object drifts down its
// parent's rectangle (the larger, nearer ones faster), swaying a little from side to side, and
// comes in again at the top when it has left at the bottom. On the unscaled clock, so the menu
// snows whatever the game's time scale.
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class RectTransform;
}

namespace yf {

class FallingSnow : public engine::Component {
 public:
  static void Register();

  float fallSpeed = 0.035f;  // of the rectangle's height a second, for a flake 36 across
  float sway = 0.012f;       // of its width, either side

  void Start();
  void Update();

 private:
  struct Flake {
    engine::RectTransform* rect;
    float x;      // where it sways about, 0..1 of the width
    float speed;  // of the height a second
    float phase;
  };
  std::vector<Flake> flakes_;
  float clock_ = 0;
};

}  // namespace yf
