#pragma once
// Turns its object steadily about the vertical axis (a pickup's icon), on the game clock, so a
// paused game holds it still. It turns only its own object and what hangs under it: put it on
// a child that carries no collider, and the pickup's trigger never moves.
#include "engine/core/engine.h"

namespace yf {

class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 90;  // positive: clockwise seen from above

  void Start();
  void Update();

 private:
  engine::Quat startRotation{1, 0, 0, 0};
  float angle = 0;  // degrees turned since the start, kept in 0..360
};

}  // namespace yf
