#pragma once
// A stand-in player's hands (the game's bot): the fingers and on-screen controls it uses
// between two input steps, read by the step exactly as a person's touches and presses are.
#include "engine/core/math.h"

namespace engine {

class InputDevices;
class VirtualInput;

class InputFeed {
 public:
  InputFeed(InputDevices& devices, VirtualInput& virtualInput) : devices_(devices), virtualInput_(virtualInput) {}

  // Fingers by id, pixels with y upwards.
  void TouchDown(int finger, Vec2 position);
  void TouchMove(int finger, Vec2 position);
  void TouchUp(int finger);
  // A finger held at `anchor` that moves by `delta` in this frame (a swipe that never runs off
  // the screen). Goes down when not yet down.
  void TouchSwipe(int finger, Vec2 anchor, Vec2 delta);
  bool TouchIsDown(int finger) const;

  // The on-screen buttons and axes ("Fire", "Jump", "SwitchWeapon", "Pause").
  VirtualInput& virtualInput() { return virtualInput_; }

 private:
  InputDevices& devices_;
  VirtualInput& virtualInput_;
};

}  // namespace engine
