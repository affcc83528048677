#pragma once
// Engine-internal: the mouse buttons whose press began while the mouse was captured for play.
// Such a press belongs to the game (a shot held down), never to a widget: until it is let go,
// widgets must not see the button held, and neither its press nor its release reaches them, so
// a player who dies with the fire button held does not click the dialog that comes up under
// the freed pointer when he lets go. A widget click needs its press made while the pointer
// was free.
#include <cstdint>

namespace engine {

class CapturedPresses {
 public:
  // Button numbers 0..31 (the back end's own numbering).
  void Down(int button, bool captured);
  void Up(int button);
  // The button's current press began while captured (and it is still held).
  bool Hidden(int button) const;
  // Whether a press (`down`) or release of the button reaches widgets, asked before Down/Up.
  bool ReachesWidgets(int button, bool down, bool captured) const { return down ? !captured : !Hidden(button); }

 private:
  static uint32_t Bit(int button) { return button >= 0 && button < 32 ? 1u << unsigned(button) : 0u; }
  uint32_t hidden_ = 0;
};

}  // namespace engine
