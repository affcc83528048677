/*
 * Keeps one bit per button; a number outside 0..31 gets an empty mask, so it never reads as
 * hidden.
 */
#include "engine/input/captured_presses.h"

namespace engine {

void CapturedPresses::Down(int button, bool captured) {
  if (captured) hidden_ |= Bit(button);
  else hidden_ &= ~Bit(button);
}

void CapturedPresses::Up(int button) { hidden_ &= ~Bit(button); }

bool CapturedPresses::Hidden(int button) const { return (hidden_ & Bit(button)) != 0; }

}  // namespace engine
