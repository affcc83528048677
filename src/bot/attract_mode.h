#pragma once
// The main menu's attract mode: after `idleSeconds` of real time with no input from a person
// (keys, mouse, touches, controller), the player bot presses the level button and plays the
// level; any input from a person ends it and brings the main menu back.
#include "engine/core/engine.h"

namespace yf {

class AttractMode : public engine::Component {
 public:
  static void Register();
  float idleSeconds = 30;

  void Start();
  void Update();

 private:
  long lastActivity_ = -1;
  double idleSince_ = 0;
};

}  // namespace yf
