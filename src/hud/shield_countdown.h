#pragma once
// The continue's shield on the HUD: while nothing can hurt the player, the Text of this object
// counts the whole game seconds left ("Shielded 3", "Shielded 2", ...); empty otherwise.
#include <string>

#include "engine/core/engine.h"

namespace yf {

class ShieldCountdown : public engine::Component {
 public:
  static void Register();

  engine::ObjectHandle player;  // the object tagged "Player" when left empty

  void Start();
  void Update();

  // The text for `secondsLeft` of shield.
  static std::string TextFor(float secondsLeft);
};

}  // namespace yf
