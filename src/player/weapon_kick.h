#pragma once
// The little recoil of a gun in the player's hands: each round its weapon spends sets the
// animator's attack state for `kickSeconds`, and the animator's lunge (with a negative
// distance, backwards) moves the drawn gun back and forth. Only what is drawn moves.
#include "engine/core/engine.h"

namespace yf {

class Weapon;

class WeaponKick : public engine::Component {
 public:
  static void Register();

  float kickSeconds = 0.06f;

  void Start();
  void Update();

 private:
  int lastAmmo = 0;
  double kickEnds = -1;
};

}  // namespace yf
