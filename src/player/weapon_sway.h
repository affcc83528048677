#pragma once
// The gun's sway and bob as the player walks: while the weapon's bearer (its `parent`) walks
// on the ground, the gun's animator is told to walk, and its walk motion (a bob and a side to
// side sway, easing in and out) moves the drawn gun; standing still, jumping or falling, the
// gun rests. Only what is drawn moves.
#include "engine/core/engine.h"

namespace yf {

class WeaponSway : public engine::Component {
 public:
  static void Register();

  float walkingSpeed = 0.5f;  // the slowest movement across the ground (units a second) that sways

  void Update();
};

}  // namespace yf
