// The controller panel on a real controller path: SDL's virtual joysticks read by the engine's
// SDL input service, controls files in a real data directory, the panel's widgets wired to it
// as the main menu's scene wires them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/sdl_input.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/scratch_dir.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "engine/ui/widgets.h"
#include "input/configure_controls.h"
#include "input/configured_joystick.h"
#include "input/controls_file.h"
#include "input/virtual_pad.h"
#include "support/world_fixture.h"

namespace {

using yftest::VirtualPad;

// Stands in for the main menu: the panel's Back button calls it.
class PanelExit : public engine::Component {
 public:
  // The Back button reaches Leave by the name reflected here, so this string must stay equal to
  // the operation that OpenScene gives the button.
  static void Register() { engine::Reflect<PanelExit>("PanelExit").Operation("Leave", &PanelExit::Leave); }
  int left = 0;
  void Leave() { ++left; }
};

// Builds the panel in two stages: the constructor supplies the services and registered types, and
// OpenScene makes the widgets and enables the menu. A test writes its file and attaches its
// controllers between the two, because the panel looks for both during set-up.
class ConfigureControlsTest : public yftest::WorldFixture {
 protected:
  ConfigureControlsTest() {
    yftest::UseDummySdlVideo();
    world.AddService<engine::Input>(engine::CreateSdlInput());
    data = &world.AddService(std::make_unique<engine::DataDirectory>(scratch.path()));
    ui = &world.AddService(std::make_unique<engine::UiSystem>());
    engine::RegisterUiTypes();
    yf::ConfigureControls::Register();
    yf::ConfiguredJoystick::Register();
    PanelExit::Register();
  }
  ~ConfigureControlsTest() override { pads.clear(); }  // detached before the SDL service goes

  // A controller SDL does not know, unless said: the rules' bindings without a starter file.
  VirtualPad& Attach(const std::string& name, VirtualPad::Kind kind = VirtualPad::Kind::Unknown) {
    // Each pad is held by pointer, so the reference handed back stays good when a later Attach
    // makes the vector grow.
    pads.push_back(std::make_unique<VirtualPad>(name, kind));
    return *pads.back();
  }
  // The id is the controller's name without its spaces and punctuation: the file for "Snow Pad" is
  // written with id "SnowPad". Call it before OpenScene, or the panel opens on the default
  // bindings.
  void WriteFile(const std::string& id, const std::string& bytes) { scratch.Write(id + ".ini", bytes); }

  template <class W>
  W* Widget(const std::string& name, engine::GameObject* parent) {
    return Create(name, parent)->AddComponent<W>();
  }
  // Wires a widget by target object, component name and operation name. menu must already be set,
  // since its pointer is copied here. targetComponent picks ConfigureControls out of the two
  // components on the menu, PanelExit being the other.
  template <class W>
  W* Bound(const std::string& name, engine::GameObject* parent, const std::string& operation,
           const std::string& argument = "") {
    W* w = Widget<W>(name, parent);
    w->target = menu;
    w->targetComponent = "ConfigureControls";
    w->operation = operation;
    w->argument = argument;
    return w;
  }

  // The panel as the scene builds it, then the panel's set-up: the controllers attached so far
  // are seen by the input step that runs before the component is added.
  yf::ConfigureControls& OpenScene() {
    Step();
    menu = Create("Menu");
    menu->SetActive(false);  // filled first, as the loader does, then set up when enabled
    exit = menu->AddComponent<PanelExit>();
    engine::GameObject* panel = Create("Panel", menu);
    auto* c = menu->AddComponent<yf::ConfigureControls>();
    // The index is the action's number throughout the tests: 0 to 3 are LookVertical,
    // LookHorizontal, MoveVertical and MoveHorizontal, which take axes, and 4 to 6 are Fire,
    // SwitchWeapons and Pause, which take buttons. Toggle 3, for example, passes the argument "3"
    // to ToggleSelected.
    for (int i = 0; i < 7; ++i) {
      c->selectTexts.emplace_back(Widget<engine::Text>("Binding" + std::to_string(i), panel));
      auto* t = Bound<engine::Toggle>("Select" + std::to_string(i), panel, "ToggleSelected", std::to_string(i));
      t->isOn = i == 0;
      c->selectToggles.emplace_back(t);
    }
    const char* inverts[] = {"InvertLookVertical", "InvertLookHorizontal", "InvertMoveVertical", "InvertMoveHorizontal"};
    for (int i = 0; i < 4; ++i) c->invertToggles.emplace_back(Bound<engine::Toggle>("Invert" + std::to_string(i), panel, inverts[i]));
    const char* scales[] = {"OnLookVertacleScaleChange", "OnLookHorizontalScaleChange"};
    for (int i = 0; i < 2; ++i) {
      auto* s = Bound<engine::Slider>("Scale" + std::to_string(i), panel, scales[i]);
      s->minValue = 0.1f;
      s->maxValue = 2;
      s->value = 1;
      c->axisSliders.emplace_back(s);
      c->axisTextValues.emplace_back(Widget<engine::Text>("Percent" + std::to_string(i), panel));
    }
    c->controllerText = Widget<engine::Text>("ControllerName", panel);
    auto* back = Widget<engine::Button>("Back", panel);
    back->target = menu;
    back->operation = "Leave";
    c->leaveButton = back;
    controls = c;
    menu->SetActive(true);
    Step();  // the start step sets up again
    return *controls;
  }

  const std::string& Text(size_t i) const { return controls->selectTexts[i].Get()->text; }
  const yf::ButtonInfo& Binding(std::string_view action) const { return *controls->controls.Find(action); }
  // The step in between lets the input service see the button down for a frame; setting and
  // clearing it without one could pass unnoticed. Ends with the button up, so no hold carries on
  // into the next step.
  void Press(VirtualPad& pad, int button) {
    pad.SetButton(button, true);
    Step();
    pad.SetButton(button, false);
    Step();
  }

  yftest::ScratchDir scratch;  // the data directory
  engine::DataDirectory* data = nullptr;
  engine::UiSystem* ui = nullptr;
  engine::GameObject* menu = nullptr;
  PanelExit* exit = nullptr;
  yf::ConfigureControls* controls = nullptr;
  std::vector<std::unique_ptr<VirtualPad>> pads;
};

// Learning goes by how far an axis drops between steps, not by where it stands. Axis 0 held at 1
// does nothing, yet its return from 1 to 0 is a drop of 1 and binds it.
TEST_F(ConfigureControlsTest, OpenedWithoutTouchingAToggleLearnsLookVerticalFromTheFirstAxisThatFalls) {
  VirtualPad& pad = Attach("Snow Pad");
  auto& c = OpenScene();
  c.SetMenuActive(true);
  pad.SetAxis(0, 1);  // a rise binds nothing
  Step();
  pad.SetAxis(1, -0.05f);  // a fall of 0.1 or less binds nothing
  Step();
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(Binding("LookVertical").joystickAxis, "");

  // Axis 2 goes from 0 to -0.3, a drop beyond the 0.1 limit. Names count from one, so index 2 is
  // "3rdAxis", while indexes 0 and 1 are "JoystickX" and "JoystickY".
  pad.SetAxis(2, -0.3f);
  Step();
  EXPECT_EQ(c.selectedIndex, 0);
  EXPECT_EQ(Text(0), "3rdAxis");
  EXPECT_EQ(Binding("LookVertical").joystickAxis, "3rdAxis");
  EXPECT_EQ(Binding("LookVertical").buttonKeyCode, -1);

  pad.SetAxis(0, 0);  // the stick pushed right comes back: it binds on the way back
  Step();
  EXPECT_EQ(Text(0), "JoystickX");
  EXPECT_EQ(Binding("LookVertical").joystickAxis, "JoystickX");
}

TEST_F(ConfigureControlsTest, AButtonBoundToFireIsTakenFromPauseWhichShowedIt) {
  WriteFile("SnowPad", "Pause=332,,False,1\n");
  VirtualPad& pad = Attach("Snow Pad");
  auto& c = OpenScene();
  ASSERT_EQ(Text(6), "332");
  c.SetMenuActive(true);
  c.selectToggles[4].Get()->SetIsOn(true);
  EXPECT_EQ(c.selectedIndex, 4);
  EXPECT_FALSE(c.selectToggles[0].Get()->isOn) << "one action selected at a time";

  Press(pad, 2);  // controller button 2 is key code 332
  EXPECT_EQ(Text(4), "332");
  EXPECT_EQ(Binding("Fire").buttonKeyCode, 332);
  EXPECT_EQ(Text(6), "");
  EXPECT_EQ(Binding("Pause").buttonKeyCode, -1);
  // The action stays a button action even with nothing bound; its kind does not come from the key
  // code.
  EXPECT_EQ(Binding("Pause").type(), yf::ButtonAxis::Button);
}

TEST_F(ConfigureControlsTest, ButtonsPressedTogetherLeaveTheHighestBoundAndEachKindIgnoresTheOther) {
  VirtualPad& pad = Attach("Snow Pad");
  auto& c = OpenScene();
  c.SetMenuActive(true);
  Press(pad, 5);  // "LookVertical" is an axis action: a button binds nothing
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(Binding("LookVertical").buttonKeyCode, -1);

  c.selectToggles[5].Get()->SetIsOn(true);
  // Both go down before one step, so they arrive in the same frame as codes 333 and 337, and the
  // higher one is what remains.
  pad.SetButton(3, true);
  pad.SetButton(7, true);
  Step();
  EXPECT_EQ(Text(5), "337");
  EXPECT_EQ(Binding("SwitchWeapons").buttonKeyCode, 337);
  pad.SetAxis(2, -0.5f);  // and a button action ignores a falling axis
  Step();
  EXPECT_EQ(Text(5), "337");
  EXPECT_EQ(Binding("SwitchWeapons").joystickAxis, "");
}

TEST_F(ConfigureControlsTest, ASelectToggleSwitchedOffKeepsTheSelection) {
  Attach("Snow Pad");
  auto& c = OpenScene();
  c.SetMenuActive(true);
  c.selectToggles[4].Get()->SetIsOn(true);
  c.selectToggles[4].Get()->SetIsOn(false);
  EXPECT_EQ(c.selectedIndex, 4);
  c.selectToggles[2].Get()->SetIsOn(true);
  EXPECT_EQ(c.selectedIndex, 2);
  EXPECT_FALSE(c.selectToggles[4].Get()->isOn);
}

// SetMenuActive is not called, so the panel is set up but not learning. The refused click also
// leaves toggle 0 on, so the widgets and the index agree.
TEST_F(ConfigureControlsTest, SelectingDoesNothingWhileThePanelIsClosed) {
  Attach("Snow Pad");
  auto& c = OpenScene();
  c.selectToggles[3].Get()->SetIsOn(true);
  EXPECT_EQ(c.selectedIndex, 0);
  EXPECT_TRUE(c.selectToggles[0].Get()->isOn);
}

TEST_F(ConfigureControlsTest, SlidersShowTheirValueAsAWholePercentageAndScaleTheLookAxes) {
  Attach("Snow Pad");
  auto& c = OpenScene();
  // The shown number is whole: 0.755 gives 75%, not 76%. The nearest float to 0.29 lies slightly
  // below it, so multiplying it by 100 in double precision and dropping the fraction would give
  // 28%; the case requires 29%.
  const struct {
    float value;
    const char* shown;
  } cases[] = {{0.755f, "75%"}, {1.0f, "100%"}, {0.29f, "29%"}, {0.1f, "10%"}, {2.0f, "200%"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.shown);
    c.axisSliders[0].Get()->SetValue(k.value);
    EXPECT_EQ(c.axisTextValues[0].Get()->text, k.shown);
    EXPECT_FLOAT_EQ(Binding("LookVertical").scaler, k.value);
  }
  // The loop left LookVertical at 2, so the last check shows that moving the second slider does
  // not disturb the first axis.
  c.axisSliders[1].Get()->SetValue(0.5f);
  EXPECT_EQ(c.axisTextValues[1].Get()->text, "50%");
  EXPECT_FLOAT_EQ(Binding("LookHorizontal").scaler, 0.5f);
  EXPECT_FLOAT_EQ(Binding("LookVertical").scaler, 2.0f);
}

TEST_F(ConfigureControlsTest, InvertTogglesSetTheirAxisActionOnly) {
  Attach("Snow Pad");
  auto& c = OpenScene();
  c.invertToggles[2].Get()->SetIsOn(true);
  EXPECT_TRUE(Binding("MoveVertical").invertAxis);
  EXPECT_FALSE(Binding("LookVertical").invertAxis);
  EXPECT_FALSE(Binding("MoveHorizontal").invertAxis);
  c.invertToggles[2].Get()->SetIsOn(false);
  EXPECT_FALSE(Binding("MoveVertical").invertAxis);
}

TEST_F(ConfigureControlsTest, TwoControllersShowTheSecondNameAndJoinBothInTheId) {
  Attach("Pad A");
  Attach("Pad B");
  auto& c = OpenScene();
  EXPECT_EQ(c.controllerText.Get()->text, "Pad B");
  EXPECT_EQ(c.attachedJoystick, "PadAPadB");
  EXPECT_EQ(c.joystickFilename, data->path() + "/PadAPadB.ini");
}

TEST_F(ConfigureControlsTest, WithoutAControllerNothingIsLearnedOrWritten) {
  auto& c = OpenScene();
  EXPECT_EQ(c.controllerText.Get()->text, "No Controller Found");
  EXPECT_EQ(c.attachedJoystick, std::nullopt);
  c.SetMenuActive(true);
  EXPECT_TRUE(ui->controllerNavigation()) << "no controller: nothing to hold off";
  // A controller that arrives after the set-up is not looked for again.
  VirtualPad& pad = Attach("Late Pad");
  c.selectToggles[4].Get()->SetIsOn(true);
  EXPECT_EQ(c.selectedIndex, 0);
  pad.SetAxis(1, -1);
  Press(pad, 1);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Text(i), "") << i;
  EXPECT_EQ(Binding("LookVertical").joystickAxis, "");
  c.SaveSettings();
  EXPECT_TRUE(c.menuActive()) << "saving without a controller does nothing";
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

TEST_F(ConfigureControlsTest, AFileSavedByThePanelIsReadBackByTheLevelsBindings) {
  VirtualPad& pad = Attach("Wireless Gamepad (2)");
  auto& c = OpenScene();
  c.SetMenuActive(true);
  pad.SetAxis(1, -0.5f);  // LookVertical on JoystickY
  Step();
  c.invertToggles[0].Get()->SetIsOn(true);
  // Seven significant digits, which the file has to carry in full for the exact scaler comparison
  // further down to hold.
  c.axisSliders[0].Get()->SetValue(0.7254902f);
  c.selectToggles[3].Get()->SetIsOn(true);
  // Axis 1 is still held at -0.5, but it no longer moves, so only the drop on axis 0 counts for
  // MoveHorizontal.
  pad.SetAxis(0, -0.5f);  // MoveHorizontal on JoystickX
  Step();
  c.selectToggles[4].Get()->SetIsOn(true);
  Press(pad, 1);  // Fire on 331
  c.selectToggles[6].Get()->SetIsOn(true);
  Press(pad, 19);  // Pause on 349
  c.SaveSettings();
  EXPECT_FALSE(c.menuActive());
  // One line per action in index order, with the key code, axis name, inversion and scaler. An
  // unbound action is written out too, as -1, an empty name, False and 1.
  EXPECT_EQ(scratch.Read("WirelessGamepad2.ini"),
            "LookVertical=-1,JoystickY,True,0.7254902\n"
            "LookHorizontal=-1,,False,1\n"
            "MoveVertical=-1,,False,1\n"
            "MoveHorizontal=-1,JoystickX,False,1\n"
            "Fire=331,,False,1\n"
            "SwitchWeapons=-1,,False,1\n"
            "Pause=349,,False,1\n");

  // A level's player reads the same file for the same controller.
  engine::GameObject* player = Create("Player");
  auto* bindings = player->AddComponent<yf::ConfiguredJoystick>();
  Step();
  ASSERT_TRUE(bindings->joystickConnected());
  for (auto action : yf::kControllerActions) {
    SCOPED_TRACE(action);
    const yf::ButtonInfo& saved = Binding(action);
    const yf::ButtonInfo& read = *bindings->controls.Find(action);
    EXPECT_EQ(read.type(), saved.type());
    EXPECT_EQ(read.buttonKeyCode, saved.buttonKeyCode);
    EXPECT_EQ(read.joystickAxis, saved.joystickAxis);
    EXPECT_EQ(read.invertAxis, saved.invertAxis);
    EXPECT_EQ(read.scaler, saved.scaler);
  }
  pad.SetButton(1, true);
  pad.SetAxis(1, 0.5f);
  Step();
  EXPECT_TRUE(bindings->GetButton("Fire"));
  // Inverted and scaled, 0.5 becomes -0.5 * 0.7254902, about -0.3627. The tolerance allows for the
  // 16-bit steps in which SDL carries axes.
  EXPECT_NEAR(bindings->GetAxis("LookVertical"), -0.5f * 0.7254902f, 0.001f);
}

TEST_F(ConfigureControlsTest, TheFileIsShownAsReadWithALineThatIsNotANumberLeftOut) {
  // The bad line sits among good ones, so what is tested is skipping one line and not stopping at
  // it. The file's order differs from the panel's; lines find their action by name.
  WriteFile("SnowPad",
            "Pause=332,,False,1\n"
            "Fire=abc,,False,1\n"
            "SwitchWeapons=333,,False,1\n"
            "LookHorizontal=-1,4thAxis,True,0.5\n");
  Attach("Snow Pad");
  auto& c = OpenScene();
  EXPECT_EQ(Text(6), "332");
  EXPECT_EQ(Text(4), "");
  EXPECT_EQ(Text(5), "333") << "the lines after the bad one are read and shown";
  EXPECT_EQ(Text(1), "4thAxis");
  EXPECT_TRUE(c.invertToggles[1].Get()->isOn);
  EXPECT_EQ(c.axisTextValues[1].Get()->text, "50%");
  EXPECT_FLOAT_EQ(Binding("LookHorizontal").scaler, 0.5f);
  ASSERT_FALSE(engine::Log::Entries().empty());
  EXPECT_NE(engine::Log::Entries().back().message.find("line 2"), std::string::npos);
}

TEST_F(ConfigureControlsTest, LearningHoldsOffControllerNavigationUntilTheButtonsAreUp) {
  VirtualPad& pad = Attach("Snow Pad");
  auto& c = OpenScene();
  EXPECT_TRUE(ui->controllerNavigation());
  c.SetMenuActive(true);
  EXPECT_FALSE(ui->controllerNavigation());
  pad.SetButton(0, true);
  Step();
  // Saving closes the panel, but button 0 is still down across the next step, so navigation has to
  // wait for the release and not for the close.
  c.SaveSettings();
  Step();
  EXPECT_FALSE(ui->controllerNavigation()) << "a held button would press a widget at once";
  pad.SetButton(0, false);
  Step();
  EXPECT_TRUE(ui->controllerNavigation());
}

// The hold takes effect somewhere between 1.5 and 2.1 seconds. The press first binds 333 in place
// of 331, and leaving puts the old code back, so walking out by a hold changes nothing.
TEST_F(ConfigureControlsTest, HoldingOneButtonLeavesThePanelWithoutBindingIt) {
  WriteFile("SnowPad", "Fire=331,,False,1\n");
  VirtualPad& pad = Attach("Snow Pad");
  auto& c = OpenScene();
  c.SetMenuActive(true);
  c.selectToggles[4].Get()->SetIsOn(true);
  pad.SetButton(3, true);
  StepSeconds(1.5);
  EXPECT_EQ(Text(4), "333") << "the press binds at once, as every press does";
  EXPECT_EQ(exit->left, 0);
  StepSeconds(0.6);
  EXPECT_EQ(exit->left, 1) << "the Back button was clicked";
  EXPECT_EQ(Text(4), "331") << "what the held press bound is undone";
  EXPECT_EQ(Binding("Fire").buttonKeyCode, 331);
}

// 1 second and 1.5 seconds would add up to 2.5, enough to leave, so no click shows that the
// release resets the count.
TEST_F(ConfigureControlsTest, AShortPressOrASecondButtonIsNoLeavingHold) {
  VirtualPad& pad = Attach("Snow Pad");
  auto& c = OpenScene();
  c.SetMenuActive(true);
  c.selectToggles[4].Get()->SetIsOn(true);
  pad.SetButton(3, true);
  StepSeconds(1);
  pad.SetButton(3, false);
  Step();
  pad.SetButton(3, true);
  StepSeconds(1.5);
  EXPECT_EQ(exit->left, 0) << "released and pressed again: the hold starts afresh";
  pad.SetButton(5, true);
  StepSeconds(3);
  EXPECT_EQ(exit->left, 0) << "a second button means binding, not leaving";
  EXPECT_EQ(Text(4), "335");
}

TEST_F(ConfigureControlsTest, AFailedWriteKeepsThePanelArmed) {
  VirtualPad& pad = Attach("Snow Pad");
  (void)pad;
  auto& c = OpenScene();
  c.SetMenuActive(true);
  // Set after the panel has opened, since set-up derives the path itself. The directory does not
  // exist and cannot be made under /proc, so the write must fail.
  c.joystickFilename = "/proc/no-such-place/SnowPad.ini";
  c.SaveSettings();
  EXPECT_TRUE(c.menuActive());
  ASSERT_FALSE(engine::Log::Entries().empty());
  EXPECT_NE(engine::Log::Entries().back().message.find("could not be written"), std::string::npos);
}

}  // namespace

TEST_F(ConfigureControlsTest, AKnownControllersStarterFileIsShownByThePanelAndSavedAsLearned) {
  yftest::VirtualPad& pad = Attach("Snow Pad", yftest::VirtualPad::Kind::Known);
  auto& c = OpenScene();
  ASSERT_TRUE(scratch.Exists("SnowPad.ini")) << "written on opening, as by a level";
  // Indexed by action. 340 and 336 are controller buttons 10 and 6, counted from 330; 351 lies
  // past the last button's code, 349, and stands for the right trigger.
  const std::vector<std::string> shown = {"4thAxis", "3rdAxis", "JoystickY", "JoystickX", "351", "340", "336"};
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(Text(i), shown[i]) << i;
  EXPECT_TRUE(c.invertToggles[2].Get()->isOn) << "a stick pushed up moves forward";
  EXPECT_EQ(yf::ScalePercentText(c.axisSliders[0].Get()->value), "100%");
  // Changed like any learned file: Pause moves to the east button.
  c.SetMenuActive(true);
  c.selectToggles[6].Get()->SetIsOn(true);
  Press(pad, VirtualPad::kEast);
  c.SaveSettings();
  EXPECT_NE(scratch.Read("SnowPad.ini").find("Pause=331,,False,1\n"), std::string::npos) << scratch.Read("SnowPad.ini");
}
