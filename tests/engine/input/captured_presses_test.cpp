// A mouse press made while the mouse was captured for play never reaches widgets, nor does its
// release; a press made with the pointer free does, whatever the capture did meanwhile.
#include "engine/input/captured_presses.h"

#include <gtest/gtest.h>

namespace {

using engine::CapturedPresses;

TEST(CapturedPresses, APressMadeWhileCapturedIsHiddenUntilLetGo) {
  CapturedPresses presses;
  EXPECT_FALSE(presses.ReachesWidgets(1, true, true));
  presses.Down(1, true);
  EXPECT_TRUE(presses.Hidden(1));
  // The game stops and frees the pointer; the button is still held, then let go.
  EXPECT_FALSE(presses.ReachesWidgets(1, false, false)) << "its release is the game's too";
  presses.Up(1);
  EXPECT_FALSE(presses.Hidden(1));
  // The next press, with the pointer free, is a click.
  EXPECT_TRUE(presses.ReachesWidgets(1, true, false));
  presses.Down(1, false);
  EXPECT_FALSE(presses.Hidden(1));
  EXPECT_TRUE(presses.ReachesWidgets(1, false, true)) << "a press made free is released to widgets even if play took the mouse";
}

TEST(CapturedPresses, EachButtonKeepsItsOwnPress) {
  CapturedPresses presses;
  presses.Down(1, true);   // left, held while playing
  presses.Down(3, false);  // right, pressed on a menu
  EXPECT_TRUE(presses.Hidden(1));
  EXPECT_FALSE(presses.Hidden(3));
  presses.Up(3);
  EXPECT_TRUE(presses.Hidden(1));
  EXPECT_FALSE(presses.Hidden(40)) << "a button number out of range is never hidden";
  presses.Down(40, true);
  EXPECT_FALSE(presses.Hidden(40));
}

}  // namespace
