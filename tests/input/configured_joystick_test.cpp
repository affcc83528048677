// The player's controller bindings on a real controller path: SDL's virtual joysticks read by
// the engine's SDL input service, controls files in a real data directory, the HUD's icon.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/sdl_input.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/scratch_dir.h"
#include "hud/user_interface.h"
#include "input/configured_joystick.h"
#include "input/virtual_pad.h"
#include "support/world_fixture.h"

namespace {

using yftest::VirtualPad;

constexpr float kCheck = yf::ConfiguredJoystick::kCheckPeriod;

// The start check and the repeating check are the two moments at which a controller is noticed, so
// tests arrange their files and pads around StartBindings and the stepping helpers. Time is the
// game clock, advanced a frame per Step.
class ConfiguredJoystickTest : public yftest::WorldFixture {
 protected:
  ConfiguredJoystickTest() {
    yftest::UseDummySdlVideo();
    world.AddService<engine::Input>(engine::CreateSdlInput());
    data = &world.AddService(std::make_unique<engine::DataDirectory>(scratch.path()));

    yf::UserInterface::Register();
    yf::ConfiguredJoystick::Register();
    engine::GameObject* hud = Create("HUD");
    hud->tag = "UserInterface";
    icon = Create("GamepadIcon", hud);
    // The bindings component is given no icon of its own; it has to get this one through the HUD,
    // which the first test checks.
    hud->AddComponent<yf::UserInterface>()->gamepadIcon = icon;
    // An enemy left standing keeps the HUD from ending the game (and the clock) in victory.
    Create("Enemy")->tag = "AIUnit";
    player = Create("Player");
    player->tag = "Player";
  }
  ~ConfiguredJoystickTest() override { pads.clear(); }  // detached before the SDL service goes

  // A controller SDL does not know, unless said: the rules' bindings without a starter file.
  VirtualPad& Attach(const std::string& name, VirtualPad::Kind kind = VirtualPad::Kind::Unknown) {
    pads.push_back(std::make_unique<VirtualPad>(name, kind));
    return *pads.back();
  }
  // Writes a controls file byte for byte.
  void WriteFile(const std::string& id, const std::string& bytes) {
    scratch.Write(id + ".ini", bytes);
  }
  // Adds the bindings to the player and runs its start step (the first connection check).
  yf::ConfiguredJoystick& StartBindings() {
    // Files and pads meant for the first check must be in place before this call. A pad attached
    // later waits for the next repeating check.
    joystick = player->AddComponent<yf::ConfiguredJoystick>();
    Step();
    return *joystick;
  }
  // Steps to just before / just after the repeating check due `checks` periods after start.
  void StepToBeforeCheck(int checks) { StepUntil(startTime() + checks * kCheck - 0.05); }
  void StepPastCheck(int checks) { StepUntil(startTime() + checks * kCheck + 0.05); }
  // Stops on the first frame at or past the target, so it may overshoot by up to one frame.
  // StepToBeforeCheck therefore needs frames no longer than its 0.05 second margin. The loop also
  // relies on a running clock, which the enemy in the constructor keeps going.
  void StepUntil(double gameTime) {
    while (world.time().gameTime < gameTime) Step();
  }
  double startTime() const { return kFrameDelta; }  // the start step runs in the first frame

  yftest::ScratchDir scratch;  // the data directory
  engine::DataDirectory* data = nullptr;
  engine::GameObject* icon = nullptr;
  engine::GameObject* player = nullptr;
  yf::ConfiguredJoystick* joystick = nullptr;
  std::vector<std::unique_ptr<VirtualPad>> pads;
};

TEST_F(ConfiguredJoystickTest, NoControllerAtStartHidesTheIconAndLeavesEveryActionUnbound) {
  auto& j = StartBindings();
  EXPECT_EQ(j.joystickIcon, icon);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_FALSE(j.joystickConnected());
  EXPECT_EQ(j.attachedJoystick, std::nullopt);
  for (auto action : yf::kControllerActions) {
    EXPECT_FALSE(j.AxisValid(action)) << action;
    EXPECT_FALSE(j.ButtonValid(action)) << action;
  }
  EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(ConfiguredJoystickTest, AControllerAtStartIsSeenAtOnceAndItsFileRead) {
  // Fire and LookHorizontal are named and Pause is not, so the checks cover a read binding of each
  // kind and one left at its default. The file id comes from "Wireless Gamepad (2)" by dropping
  // spaces and brackets.
  WriteFile("WirelessGamepad2", "Fire=331,,False,1\nLookHorizontal=-1,JoystickX,True,0.5\n");
  Attach("Wireless Gamepad (2)");
  auto& j = StartBindings();
  EXPECT_TRUE(j.joystickConnected());
  EXPECT_EQ(j.attachedJoystick, "WirelessGamepad2");
  EXPECT_EQ(j.joystickFilename, data->path() + "/WirelessGamepad2.ini");
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_TRUE(j.ButtonValid("Fire"));
  EXPECT_TRUE(j.AxisValid("LookHorizontal"));
  EXPECT_FALSE(j.ButtonValid("Pause"));
}

TEST_F(ConfiguredJoystickTest, AControllerWhoseNameIsTooShortIsIgnored) {
  // The file is there so that a wrongly accepted controller would show itself by a bound Fire.
  // "X-1" leaves just "X1" once cleaned.
  WriteFile("X1", "Fire=331,,False,1\n");
  Attach("X-1");
  auto& j = StartBindings();
  StepPastCheck(1);
  EXPECT_FALSE(j.joystickConnected());
  EXPECT_EQ(j.attachedJoystick, std::nullopt);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_FALSE(j.ButtonValid("Fire"));
}

// Connected and bound are separate matters: the controller counts and shows its icon even though
// Fire gets no binding.
TEST_F(ConfiguredJoystickTest, AMissingFileIsNoErrorAndLeavesTheDefaults) {
  Attach("Pad 1");
  auto& j = StartBindings();
  EXPECT_TRUE(j.joystickConnected());
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_FALSE(j.ButtonValid("Fire"));
  EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(ConfiguredJoystickTest, TheCheckRunsEveryFiveSecondsShowingAndHidingTheIcon) {
  WriteFile("LatePad", "Pause=339,,False,1\n");
  auto& j = StartBindings();
  // One second is after the start check and well before the first repeating one, so until that
  // check the pad is attached but unseen.
  StepUntil(1.0);
  VirtualPad& pad = Attach("Late Pad");
  StepToBeforeCheck(1);
  EXPECT_FALSE(j.joystickConnected()) << "seen only by the check";
  EXPECT_FALSE(icon->activeSelf());
  StepPastCheck(1);
  EXPECT_TRUE(j.joystickConnected());
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_TRUE(j.ButtonValid("Pause"));

  pad.Detach();
  StepToBeforeCheck(2);
  EXPECT_TRUE(j.joystickConnected());
  StepPastCheck(2);
  EXPECT_FALSE(j.joystickConnected());
  EXPECT_EQ(j.attachedJoystick, std::nullopt);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_TRUE(j.ButtonValid("Pause")) << "the bindings stay after the controller goes";
}

TEST_F(ConfiguredJoystickTest, AnIdThatChangesWhileConnectedReadsNoFile) {
  // Fire has a different code in each file, 331, 340 and 345, so its value tells which one was
  // read. It must stay 331 while the id goes from PadOne to PadOnePadTwo to PadTwo.
  WriteFile("PadOne", "Fire=331,,False,1\n");
  WriteFile("PadOnePadTwo", "Fire=340,,False,1\nPause=339,,False,1\n");
  WriteFile("PadTwo", "Fire=345,,False,1\n");
  VirtualPad& first = Attach("Pad One");
  auto& j = StartBindings();
  // Copied, as a reference would follow the component's field and compare equal whatever happened
  // to it.
  const std::string firstFile = j.joystickFilename;

  Attach("Pad Two");
  StepPastCheck(1);
  EXPECT_EQ(j.attachedJoystick, "PadOnePadTwo");
  EXPECT_TRUE(j.joystickConnected());
  EXPECT_EQ(j.joystickFilename, firstFile);
  EXPECT_EQ(j.controls.Find("Fire")->buttonKeyCode, 331);
  EXPECT_FALSE(j.ButtonValid("Pause"));

  first.Detach();
  StepPastCheck(2);
  EXPECT_EQ(j.attachedJoystick, "PadTwo");
  EXPECT_EQ(j.controls.Find("Fire")->buttonKeyCode, 331);
  EXPECT_TRUE(icon->activeSelf());
}

TEST_F(ConfiguredJoystickTest, AControllerThatComesBackHasItsFileReadOverTheBindingsInForce) {
  WriteFile("HomePad", "Fire=331,,False,1\nMoveVertical=-1,JoystickY,False,1\n");
  VirtualPad* pad = &Attach("Home Pad");
  auto& j = StartBindings();
  ASSERT_TRUE(j.AxisValid("MoveVertical"));

  pad->Detach();
  // A check must pass while the pad is away. Taken out and put back between two checks, it would
  // never be seen as disconnected, and the file would not be read again.
  StepPastCheck(1);
  ASSERT_FALSE(j.joystickConnected());
  // The file changes while the controller is away; it names Fire only.
  WriteFile("HomePad", "Fire=336,,False,1\n");
  pad = &Attach("Home Pad");
  StepPastCheck(2);
  EXPECT_TRUE(j.joystickConnected());
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(j.controls.Find("Fire")->buttonKeyCode, 336);
  EXPECT_EQ(j.controls.Find("MoveVertical")->joystickAxis, "JoystickY")
      << "actions the file leaves out keep the binding in force, not the default";
}

TEST_F(ConfiguredJoystickTest, ButtonsReadHeldAndWentDownThroughTheBoundKeyCode) {
  WriteFile("FirePad", "Fire=331,,False,1\nSwitchWeapons=349,,False,1\n");
  VirtualPad& pad = Attach("Fire Pad");
  auto& j = StartBindings();
  Step();
  EXPECT_FALSE(j.GetButton("Fire"));

  pad.SetButton(1, true);  // button 1 is key code 331
  Step();
  EXPECT_TRUE(j.GetButton("Fire"));
  EXPECT_TRUE(j.GetButtonDown("Fire"));
  EXPECT_FALSE(j.GetButton("SwitchWeapons"));
  Step();
  EXPECT_TRUE(j.GetButton("Fire"));
  EXPECT_FALSE(j.GetButtonDown("Fire")) << "went down in the previous frame, not this one";
  // Release and press fall in the same frame on different buttons, so a reading that mixed up the
  // two codes would show.
  pad.SetButton(1, false);
  pad.SetButton(19, true);  // the last controller button, key code 349
  Step();
  EXPECT_FALSE(j.GetButton("Fire"));
  EXPECT_TRUE(j.GetButtonDown("SwitchWeapons"));
  EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(ConfiguredJoystickTest, AButtonLeftUnboundReadsFalseWhateverIsPressed) {
  Attach("Empty Pad");
  auto& j = StartBindings();
  // All of the pad's buttons are held, so an unbound -1 taken for a real code would read true.
  for (int b = 0; b < VirtualPad::kButtons; ++b) pads[0]->SetButton(b, true);
  Step();
  EXPECT_FALSE(j.GetButton("Fire"));
  EXPECT_FALSE(j.GetButtonDown("Pause"));
}

// raw goes to the virtual pad; scaler and invert are text because they are spliced into the
// controls file as they stand.
struct AxisCase {
  const char* label;
  float raw;
  const char* scaler;
  const char* invert;
  float expected;
};

class ConfiguredJoystickAxisTest : public ConfiguredJoystickTest,
                                   public ::testing::WithParamInterface<AxisCase> {};

TEST_P(ConfiguredJoystickAxisTest, ReadsTheBoundAxisScaledInvertedWithTheDeadZone) {
  const auto& c = GetParam();
  WriteFile("AxisPad", std::string("LookVertical=-1,3rdAxis,") + c.invert + "," + c.scaler + "\n");
  VirtualPad& pad = Attach("Axis Pad");
  auto& j = StartBindings();
  pad.SetAxis(2, c.raw);  // axis 2 is "3rdAxis"
  Step();
  ASSERT_TRUE(j.AxisValid("LookVertical"));
  const float value = j.GetAxis("LookVertical");
  // Inside the dead zone the reading must be exactly 0; a tolerance would hide a small leftover
  // drift.
  if (c.expected == 0) {
    EXPECT_EQ(value, 0.0f);
  } else {
    EXPECT_NEAR(value, c.expected, 1e-4);  // SDL carries axes as 16-bit values
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ConfiguredJoystickAxisTest,
    ::testing::Values(AxisCase{"SmallRawAtScaleOne", 0.005f, "1", "False", 0.0f},
                      AxisCase{"ScaledIntoTheDeadZone", 0.02f, "0.4", "False", 0.0f},
                      AxisCase{"HalfAtHalfInverted", 0.5f, "0.5", "True", -0.25f},
                      AxisCase{"SmallRawScaledOutOfTheDeadZone", 0.005f, "4", "False", 0.02f},
                      AxisCase{"FullNegative", -1.0f, "1", "False", -1.0f},
                      AxisCase{"FullNegativeInvertedAtSevenDigits", -1.0f, "0.7254902", "True",
                               0.7254902f}),
    [](const auto& info) { return std::string(info.param.label); });

enum class Read { Axis, Button, ButtonDown };

struct WarningCase {
  const char* label;
  Read call;
  const char* action;
  const char* warning;
};

class ConfiguredJoystickWarningTest : public ConfiguredJoystickTest,
                                      public ::testing::WithParamInterface<WarningCase> {};

TEST_P(ConfiguredJoystickWarningTest, LogsTheExactWarningAndReturnsTheNeutralValue) {
  const auto& c = GetParam();
  WriteFile("BoundPad", "Fire=330,,False,1\nLookVertical=-1,JoystickX,False,1\n");
  VirtualPad& pad = Attach("Bound Pad");
  auto& j = StartBindings();
  // The bound button is down and the bound axis at full, so a neutral result comes from the
  // refusal and not from a pad at rest.
  pad.SetButton(0, true);
  pad.SetAxis(0, 1.0f);
  Step();
  // Drops whatever start-up logged, so the single entry expected below belongs to the one call
  // under test.
  engine::Log::Clear();
  switch (c.call) {
    case Read::Axis: {
      EXPECT_EQ(j.GetAxis(c.action), 0.0f);
      break;
    }
    case Read::Button: {
      EXPECT_FALSE(j.GetButton(c.action));
      break;
    }
    case Read::ButtonDown: {
      EXPECT_FALSE(j.GetButtonDown(c.action));
      break;
    }
  }
  ASSERT_EQ(engine::Log::Entries().size(), 1u);
  EXPECT_EQ(engine::Log::Entries()[0].message, c.warning);
}

// Two refusals are told apart: a name that is no action, and an action of the other kind. Names
// are matched by exact case, so "lookVertical" is invalid, and an empty name leaves the message
// ending in a space.
INSTANTIATE_TEST_SUITE_P(
    Calls, ConfiguredJoystickWarningTest,
    ::testing::Values(
        WarningCase{"AxisOfAButton", Read::Axis, "Fire", "Control not axis: Fire"},
        WarningCase{"AxisOfNoAction", Read::Axis, "Jump", "Invalid Control: Jump"},
        WarningCase{"AxisOfWrongCase", Read::Axis, "lookVertical", "Invalid Control: lookVertical"},
        WarningCase{"ButtonOfAnAxis", Read::Button, "LookVertical",
                    "Control not button: LookVertical"},
        WarningCase{"ButtonOfNoAction", Read::Button, "Jump", "Invalid Control: Jump"},
        WarningCase{"ButtonDownOfAnAxis", Read::ButtonDown, "LookVertical",
                    "Control not button: LookVertical"},
        WarningCase{"ButtonDownOfNoAction", Read::ButtonDown, "", "Invalid Control: "}),
    [](const auto& info) { return std::string(info.param.label); });

// Asking for validity is the quiet way to test a name; GetAxis and GetButton log a warning for the
// same "Jump".
TEST_F(ConfiguredJoystickTest, ValidityOfANameThatIsNoActionIsFalseWithoutAWarning) {
  auto& j = StartBindings();
  EXPECT_FALSE(j.AxisValid("Jump"));
  EXPECT_FALSE(j.ButtonValid("Jump"));
  EXPECT_TRUE(engine::Log::Entries().empty());
}

struct EndingCase {
  const char* label;
  std::string bytes;
};

class ConfiguredJoystickEndingTest : public ConfiguredJoystickTest,
                                     public ::testing::WithParamInterface<EndingCase> {};

// The same three lines are used in each case. Pause comes last so that a file without a final
// terminator is seen to give its last line, and the 0.5 scaler ends its line, where a stray
// carriage return would land.
TEST_P(ConfiguredJoystickEndingTest, ReadsEveryLineWhateverItsTerminator) {
  WriteFile("EndPad", GetParam().bytes);
  Attach("End Pad");
  auto& j = StartBindings();
  EXPECT_EQ(j.controls.Find("Fire")->buttonKeyCode, 331);
  EXPECT_EQ(j.controls.Find("LookHorizontal")->joystickAxis, "JoystickX");
  EXPECT_TRUE(j.controls.Find("LookHorizontal")->invertAxis);
  EXPECT_FLOAT_EQ(j.controls.Find("LookHorizontal")->scaler, 0.5f);
  EXPECT_EQ(j.controls.Find("Pause")->buttonKeyCode, 339);
  EXPECT_TRUE(engine::Log::Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfiguredJoystickEndingTest,
    ::testing::Values(
        EndingCase{"LF", "Fire=331,,False,1\nLookHorizontal=-1,JoystickX,True,0.5\nPause=339,,False,1\n"},
        EndingCase{"CRLF",
                   "Fire=331,,False,1\r\nLookHorizontal=-1,JoystickX,True,0.5\r\nPause=339,,False,1\r\n"},
        EndingCase{"CR", "Fire=331,,False,1\rLookHorizontal=-1,JoystickX,True,0.5\rPause=339,,False,1\r"},
        EndingCase{"MixedAndNoFinalTerminator",
                   "Fire=331,,False,1\r\nLookHorizontal=-1,JoystickX,True,0.5\rPause=339,,False,1"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ConfiguredJoystickTest, ANumberThatIsNotANumberSkipsItsLineAndTheRestIsStillRead) {
  // The number in the message rests on CRLF counting as one line end: counted as two, the bad line
  // would be 3 and not 2. The good lines either side show that a single line is dropped.
  WriteFile("BadPad", "Fire=331,,False,1\r\nPause=pause,,False,1\r\nSwitchWeapons=338,,False,1\r\n");
  Attach("Bad Pad");
  auto& j = StartBindings();
  EXPECT_TRUE(j.joystickConnected());
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_TRUE(j.ButtonValid("Fire"));
  EXPECT_FALSE(j.ButtonValid("Pause"));
  EXPECT_TRUE(j.ButtonValid("SwitchWeapons"));
  ASSERT_EQ(engine::Log::Entries().size(), 1u);
  EXPECT_EQ(engine::Log::Entries()[0].message,
            "Controls file " + data->path() +
                "/BadPad.ini, line 2: key code \"pause\" is not a number; line skipped");
}

TEST_F(ConfiguredJoystickTest, LoadControlsReadsTheFileAgainOverTheTable) {
  WriteFile("ReloadPad", "Fire=331,,False,1\n");
  Attach("Reload Pad");
  auto& j = StartBindings();
  // Set in the table alone, not in a file. It survives the reload because LoadControls overwrites
  // what the file names and leaves this entry as it was.
  j.controls.Find("Pause")->buttonKeyCode = 344;
  WriteFile("ReloadPad", "Fire=332,,False,1\n");
  j.LoadControls();
  EXPECT_EQ(j.controls.Find("Fire")->buttonKeyCode, 332);
  EXPECT_EQ(j.controls.Find("Pause")->buttonKeyCode, 344);
}

}  // namespace

// --- a controller SDL knows ----------------------------------------------------------------

TEST_F(ConfiguredJoystickTest, AKnownControllerWithoutAFileGetsTheStarterFileWrittenAndRead) {
  Attach("Snow Pad", VirtualPad::Kind::Known);
  auto& j = StartBindings();
  ASSERT_TRUE(j.joystickConnected());
  // The starter file is written in the normal format and then read like any other. Fire has code
  // 351, beyond the last button's 349, which is how the right trigger is bound; MoveVertical is
  // inverted.
  EXPECT_EQ(scratch.Read("SnowPad.ini"),
            "LookVertical=-1,4thAxis,False,1\nLookHorizontal=-1,3rdAxis,False,1\n"
            "MoveVertical=-1,JoystickY,True,1\nMoveHorizontal=-1,JoystickX,False,1\n"
            "Fire=351,,False,1\nSwitchWeapons=340,,False,1\nPause=336,,False,1\n");
  for (std::string_view axis : {"LookVertical", "LookHorizontal", "MoveVertical", "MoveHorizontal"})
    EXPECT_TRUE(j.AxisValid(axis)) << axis;
  for (std::string_view button : {"Fire", "SwitchWeapons", "Pause"}) EXPECT_TRUE(j.ButtonValid(button)) << button;
  EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(ConfiguredJoystickTest, AKnownControllersOwnFileIsNeverReplaced) {
  WriteFile("SnowPad", "Fire=331,,False,1\n");
  Attach("Snow Pad", VirtualPad::Kind::Known);
  auto& j = StartBindings();
  EXPECT_EQ(scratch.Read("SnowPad.ini"), "Fire=331,,False,1\n");
  EXPECT_EQ(j.controls.Find("Fire")->buttonKeyCode, 331);
  // The starter bindings are not merged in either: an action the player's file leaves out stays
  // unbound.
  EXPECT_FALSE(j.AxisValid("MoveVertical"));
}

TEST_F(ConfiguredJoystickTest, AnUnknownControllerWithoutAFileStaysUnboundAndGetsNoFile) {
  // Same name as the known pad in the tests above, so the kind alone decides whether a starter
  // file is written.
  Attach("Snow Pad", VirtualPad::Kind::Unknown);
  auto& j = StartBindings();
  ASSERT_TRUE(j.joystickConnected());
  EXPECT_FALSE(scratch.Exists("SnowPad.ini"));
  for (std::string_view action : yf::kControllerActions) {
    EXPECT_FALSE(j.AxisValid(action)) << action;
    EXPECT_FALSE(j.ButtonValid(action)) << action;
  }
}

TEST_F(ConfiguredJoystickTest, TheRightTriggerPulledPastHalfWayIsTheFireButton) {
  VirtualPad& pad = Attach("Snow Pad", VirtualPad::Kind::Known);
  auto& j = StartBindings();
  struct Case {
    float trigger;
    bool fires;
  };
  // The trigger axis rests at -1 and ends at 1, so half way is 0: -0.1 does not fire and 0.1 does.
  // The last case lets go again to show that Fire is released.
  for (Case c : {Case{-1, false}, Case{-0.1f, false}, Case{0.1f, true}, Case{1, true}, Case{-1, false}}) {
    pad.SetAxis(VirtualPad::kRightTrigger, c.trigger);
    Step();
    EXPECT_EQ(j.GetButton("Fire"), c.fires) << c.trigger;
  }
}

TEST_F(ConfiguredJoystickTest, AKnownControllersSouthButtonHoldsTheVirtualJump) {
  VirtualPad& pad = Attach("Snow Pad", VirtualPad::Kind::Known);
  StartBindings();
  // Jump is no controller action, and GetButton on the bindings would only warn, so it is read
  // through the input service's virtual buttons.
  auto& virtualInput = world.Service<engine::Input>()->virtualInput();
  pad.SetButton(VirtualPad::kSouth, true);
  Step();
  EXPECT_TRUE(virtualInput.GetButtonDown("Jump"));
  EXPECT_TRUE(virtualInput.GetButton("Jump"));
  pad.SetButton(VirtualPad::kSouth, false);
  Step();
  EXPECT_FALSE(virtualInput.GetButton("Jump"));
}

TEST_F(ConfiguredJoystickTest, AnUnknownControllersFirstButtonDoesNotJump) {
  VirtualPad& pad = Attach("Snow Pad", VirtualPad::Kind::Unknown);
  StartBindings();
  // Raw button 0 has no known position on an unknown pad, so it must not be taken for the south
  // button.
  pad.SetButton(0, true);
  Step();
  EXPECT_FALSE(world.Service<engine::Input>()->virtualInput().GetButton("Jump"));
}
