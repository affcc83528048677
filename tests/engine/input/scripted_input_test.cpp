/*
 * Drives the input service by script and checks what the game would read from it. Calls such as
 * ButtonDown, SetAxis and TouchDown hand in device events, and a world step turns them into the
 * state that GetKey, GetAxis and GetTouch report. Edges and touch phases are therefore relative to
 * steps, so the place of each Step call is part of what is tested. Virtual buttons and axes
 * differ: their held value changes at once, and the down edge alone waits for a step.
 */
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::kJoystickButton0;
using engine::Log;
using engine::TouchPhase;
using engine::Vec2;

class ScriptedInputTest : public ::testing::Test {
 protected:
  ScriptedInputTest() : input(engine::ScriptedInput::Install(world)) {
    Log::SetEcho(false);
    // The log is shared by the whole process, so it is emptied here to let Log::Contains find this
    // test's warnings and not those of an earlier one.
    Log::Clear();
  }
  void Step() { world.Step(1.0f / 60.0f); }

  engine::World world;
  engine::ScriptedInput& input;
};

TEST_F(ScriptedInputTest, IsTheWorldsInputService) { EXPECT_EQ(world.Service<engine::Input>(), &input); }

TEST_F(ScriptedInputTest, ControllerButtonsAreKeyCodesWhoseDownEdgeLastsOneFrame) {
  input.ControllerConnected("Pad");
  // kJoystickButton0 is 330, so this is key code 331. ButtonUp below is given the code itself.
  input.ButtonDown(kJoystickButton0 + 1);
  EXPECT_FALSE(input.GetKey(331));  // nothing changes until the next input step
  Step();
  EXPECT_TRUE(input.GetKey(331));
  EXPECT_TRUE(input.GetKeyDown(331));
  EXPECT_FALSE(input.GetKeyDown(330));
  Step();
  EXPECT_TRUE(input.GetKey(331));
  EXPECT_FALSE(input.GetKeyDown(331));
  input.ButtonUp(331);
  Step();
  EXPECT_FALSE(input.GetKey(331));
  EXPECT_FALSE(input.GetKeyDown(331));
}

TEST_F(ScriptedInputTest, APressAndReleaseBetweenTwoFramesStillGoesDownOnce) {
  input.ControllerConnected("Pad");
  input.ButtonDown(349);
  input.ButtonUp(349);
  Step();
  // The edge and the held state are kept apart: the press is reported although the button is
  // already up again when the step runs.
  EXPECT_TRUE(input.GetKeyDown(349));
  EXPECT_FALSE(input.GetKey(349));
  Step();
  EXPECT_FALSE(input.GetKeyDown(349));
}

TEST_F(ScriptedInputTest, KeyCodesOutsideTheControllerRangeReadFalse) {
  input.ControllerConnected("Pad");
  // Holds all twenty buttons, codes 330 to 349, so that a false just outside the range cannot be
  // put down to nothing being pressed.
  for (int b = 0; b < 20; ++b) input.ButtonDown(kJoystickButton0 + b);
  Step();
  for (int code : {-1, 0, 329, 350, 1000}) {
    EXPECT_FALSE(input.GetKey(code)) << code;
    EXPECT_FALSE(input.GetKeyDown(code)) << code;
  }
  // A refused code returns false and is named in the log, whereas reading such a code is merely
  // false.
  EXPECT_FALSE(input.ButtonDown(350));
  EXPECT_TRUE(Log::Contains("350"));
}

TEST_F(ScriptedInputTest, AxesByNameAndUnknownNamesReadZero) {
  input.ControllerConnected("Pad");
  const char* names[] = {"JoystickX", "JoystickY", "3rdAxis", "4thAxis", "5thAxis", "6thAxis", "7thAxis", "8thAxis"};
  // Gives each axis its own value, from -0.35 for the first to 0.35 for the eighth, so two axes
  // swapped by mistake would show.
  for (int i = 0; i < 8; ++i) input.SetAxis(names[i], 0.1f * static_cast<float>(i + 1) - 0.45f);
  input.SetAxis("JoystickX", 7.0f);  // clamped
  Step();
  EXPECT_EQ(input.GetAxis("JoystickX"), 1.0f);
  for (int i = 1; i < 8; ++i) EXPECT_FLOAT_EQ(input.GetAxis(names[i]), 0.1f * static_cast<float>(i + 1) - 0.45f) << names[i];
  for (const char* unknown : {"9thAxis", "Horizontal", "joystickx", "", "Mouse X"}) EXPECT_EQ(input.GetAxis(unknown), 0.0f);
}

TEST_F(ScriptedInputTest, TheStrongestControllerGivesTheAxis) {
  input.ControllerConnected("A");
  input.ControllerConnected("B");
  input.SetAxis("JoystickY", 0.3f, 0);
  input.SetAxis("JoystickY", -0.8f, 1);
  Step();
  // Strength is the distance from zero: 0.8 beats 0.3, and the winner keeps its minus sign. Taking
  // the plain maximum would give 0.3.
  EXPECT_FLOAT_EQ(input.GetAxis("JoystickY"), -0.8f);
}

TEST_F(ScriptedInputTest, NamesFollowConnectionAndRemoval) {
  input.ControllerConnected("Pad A");
  input.ControllerConnected("");
  input.ControllerConnected("Pad B");
  Step();
  // A controller without a name still takes a place in the list, so positions keep matching
  // controllers.
  EXPECT_EQ(input.GetJoystickNames(), (std::vector<std::string>{"Pad A", "", "Pad B"}));
  // Pressed on controller 0, "Pad A", and removed before any step, so the press must not survive
  // its controller.
  input.ButtonDown(330, 0);
  EXPECT_TRUE(input.ControllerRemoved("Pad A"));
  Step();
  EXPECT_EQ(input.GetJoystickNames(), (std::vector<std::string>{"", "Pad B"}));
  EXPECT_FALSE(input.GetKey(330));  // its buttons went with it
  EXPECT_FALSE(input.ControllerRemoved("Pad A"));
}

TEST_F(ScriptedInputTest, ButtonsOfAControllerThatIsNotThereWarn) {
  EXPECT_FALSE(input.ButtonDown(330));
  EXPECT_FALSE(input.SetAxis("JoystickX", 1));
  Step();
  EXPECT_FALSE(input.GetKey(330));
  // The index was left out in both calls, and the warning shows that it defaults to 0.
  EXPECT_TRUE(Log::Contains("no controller 0"));
}

TEST_F(ScriptedInputTest, TouchesReportPhaseAndMovementSinceThePreviousFrame) {
  input.TouchDown(7, Vec2(100, 200));
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
  input.TouchMove(7, Vec2(110, 190));
  input.TouchMove(7, Vec2(130, 180));  // two moves between frames add up
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(130, 180));
  // Measured from the last step's position, not from the last move: 130 - 100 = 30 and 180 - 200 =
  // -20.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, -20));
  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));
  input.TouchMove(7, Vec2(131, 180));
  input.TouchUp(7);
  Step();
  ASSERT_EQ(input.touchCount(), 1);  // reported once more, as ended
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // The move made just before the lift is not lost: the ended touch still carries 131 - 130 = 1.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(1, 0));
  Step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(ScriptedInputTest, TouchesKeepTheirOrderOfArrival) {
  input.TouchDown(5, Vec2(1, 1));
  input.TouchDown(2, Vec2(2, 2));
  Step();
  input.TouchUp(5);
  input.TouchDown(9, Vec2(3, 3));
  Step();
  // Finger 5 is lifted but still reported as ended in this step, so it keeps index 0 and finger 9
  // comes third. Indexes shift down at the next step; fingerId is what stays with a finger.
  ASSERT_EQ(input.touchCount(), 3);
  EXPECT_EQ(input.GetTouch(0).fingerId, 5);
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
  EXPECT_EQ(input.GetTouch(2).fingerId, 9);
  Step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 2);
  EXPECT_EQ(input.GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(ScriptedInputTest, ATapBetweenTwoFramesIsSeenOnceAsEnded) {
  input.TouchDown(1, Vec2(10, 10));
  input.TouchUp(1);
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  // Began is skipped for such a tap, so code that waits for Began alone would miss it.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(ScriptedInputTest, VirtualButtonsGoDownForExactlyOneFrame) {
  auto& vi = input.virtualInput();
  input.VirtualButtonDown("Jump");
  EXPECT_TRUE(vi.GetButton("Jump"));       // held at once
  EXPECT_FALSE(vi.GetButtonDown("Jump"));  // went down: from the next input step
  Step();
  EXPECT_TRUE(vi.GetButtonDown("Jump"));
  Step();
  EXPECT_FALSE(vi.GetButtonDown("Jump"));
  EXPECT_TRUE(vi.GetButton("Jump"));
  input.VirtualButtonUp("Jump");
  input.VirtualButtonDown("Jump");  // a quick second press
  input.VirtualButtonUp("Jump");
  Step();
  // The button was already held before this quick release and press, yet the second press gets its
  // own down edge, while GetButton shows the final release.
  EXPECT_TRUE(vi.GetButtonDown("Jump"));
  EXPECT_FALSE(vi.GetButton("Jump"));
  Step();
  EXPECT_FALSE(vi.GetButtonDown("Jump"));
  EXPECT_FALSE(vi.GetButtonDown("Fire"));  // never pressed
}

TEST_F(ScriptedInputTest, VirtualAxesHoldTheirValue) {
  input.SetVirtualAxis("Mouse X", 0.25f);
  EXPECT_EQ(input.virtualInput().GetAxis("Mouse X"), 0.25f);
  Step();
  EXPECT_EQ(input.virtualInput().GetAxis("Mouse X"), 0.25f);
  EXPECT_EQ(input.virtualInput().GetAxis("Mouse Y"), 0.0f);
}

}  // namespace

namespace {

// A recorded desktop session played again: keys, mouse and focus go through the desktop
// adapter as in the window, so the same touches and virtual buttons come out.
TEST_F(ScriptedInputTest, DesktopKeysAndMouseStandInForTouchesAsInTheWindow) {
  input.play().SetPlaying(true);  // as the level's player says
  EXPECT_FALSE(input.usesDesktop());
  Step();
  EXPECT_EQ(input.touchCount(), 0) << "no look finger before the desktop is used";
  input.KeyDown("W");
  input.KeyDown("MouseLeft");
  input.MouseMotion(6, -3);
  Step();
  EXPECT_TRUE(input.usesDesktop());
  EXPECT_TRUE(input.virtualInput().GetButtonDown("Fire"));
  ASSERT_EQ(input.touchCount(), 2) << "the look finger and the stick finger";
  // Mouse y grows downwards and touch y upwards, so a motion of (6, -3) becomes a swipe of (6, 3).
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(6, 3)) << "mouse up is a swipe up";
  Step();
  const engine::Touch stick = input.GetTouch(1);
  EXPECT_GT(stick.position.y, 360.0f) << "W pushes the stick up";
  input.SetFocus(false);
  Step();
  EXPECT_FALSE(input.virtualInput().GetButton("Fire")) << "losing focus lets go";
  input.SetFocus(true);
  Step();
  Step();
  // MouseLeft was never released by the script, yet getting the focus back does not press "Fire"
  // again.
  EXPECT_FALSE(input.virtualInput().GetButton("Fire"));
}

}  // namespace
