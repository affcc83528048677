// Widgets call their bound operation: buttons on a click, toggles, sliders and dropdowns when
// their value changes, whether the player or the code changed it.
#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "engine/ui/widgets.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

// The far end of the bindings: logs what it hears.
class Listener : public Component {
 public:
  // Makes the methods callable by the names that widgets and scene files use. The fixture's
  // constructor runs it before a Listener is created or a scene is loaded.
  static void Register() {
    Reflect<Listener>("Listener")
        .Operation("Ping", &Listener::Ping)
        .Operation("TakeInt", &Listener::TakeInt)
        .Operation("TakeFloat", &Listener::TakeFloat)
        .Operation("TakeBool", &Listener::TakeBool)
        .Operation("TakeText", &Listener::TakeText)
        .Operation("SwitchOthersOff", &Listener::SwitchOthersOff);
  }
  // One entry per call, in call order. The tests compare the whole list, so an extra, lost or
  // reordered call fails them too.
  std::vector<std::string> heard;
  // Indexed by the number a toggle is bound with as its argument: the toggle bound with "2" must
  // sit at index 2. SwitchOthersOff does not check the range.
  std::vector<Toggle*> group;
  void Ping() { heard.push_back("ping"); }
  void TakeInt(int v) { heard.push_back("int " + std::to_string(v)); }
  // std::to_string writes six decimals, so 0.25 is heard as "float 0.250000".
  void TakeFloat(float v) { heard.push_back("float " + std::to_string(v)); }
  void TakeBool(bool v) { heard.push_back(v ? "bool true" : "bool false"); }
  void TakeText(std::string v) { heard.push_back("text " + v); }
  // Like a radio group: the toggle i that came on switches the others off (their own
  // notifications run, and find their toggle off).
  void SwitchOthersOff(int i) {
    // Logged before the early return, so a toggle that was switched off leaves an entry as well,
    // with its state at the time of the call.
    heard.push_back("select " + std::to_string(i) + (group[size_t(i)]->isOn ? " on" : " off"));
    // Ends the chain. When toggle 2 comes on it switches 0 off, which calls this again with i = 0;
    // without the return that inner call would go on to switch 2 off again.
    if (!group[size_t(i)]->isOn) return;
    for (size_t k = 0; k < group.size(); ++k) {
      if (int(k) != i) group[k]->SetIsOn(false);
    }
  }
};

// One target object with one Listener, and widgets bound to it. The screen is 1280 x 720, where
// the layout's scale is 1, so offsets equal pixels until a test changes the resolution.
class WidgetTest : public yftest::WorldFixture {
 protected:
  WidgetTest() {
    RegisterUiTypes();
    Listener::Register();
    world.AddService(std::make_unique<Screen>(1280, 720));
    target = Create("Target");
    listener = target->AddComponent<Listener>();
  }
  // For widgets on objects a test has built itself. It hands the widget back so that creating and
  // binding fit in one expression.
  template <class W>
  W* Bind(W* w, const std::string& op, const std::string& arg = "") {
    w->target = target;
    w->operation = op;
    w->argument = arg;
    return w;
  }
  template <class W>
  W* Make(const std::string& op, const std::string& arg = "") {
    return Bind(Create("Widget")->AddComponent<W>(), op, arg);
  }
  GameObject* target;
  // Lives on the target object, so it must not be read once a test has destroyed the target and
  // stepped.
  Listener* listener;
};

TEST_F(WidgetTest, ArgumentsAreReadAsTheOperationTakesThem) {
  struct Case {
    const char* op;
    const char* arg;
    const char* heard;  // nullptr: not called, a warning logged
  } cases[] = {
      {"Ping", "", "ping"},          {"TakeInt", "-5", "int -5"},
      {"TakeFloat", "0.25", "float 0.250000"}, {"TakeText", "Level1", "text Level1"},
      {"TakeBool", "true", "bool true"}, {"TakeInt", "five", nullptr},
      {"TakeInt", "3.5", nullptr},   {"Missing", "", nullptr},
  };
  for (const auto& c : cases) {
    // Both logs are emptied before the click, so a warning or call left by the previous case
    // cannot satisfy this one.
    listener->heard.clear();
    Log::Clear();
    Make<Button>(c.op, c.arg)->Click();
    if (c.heard) {
      ASSERT_EQ(listener->heard.size(), 1u) << c.op << " " << c.arg;
      EXPECT_EQ(listener->heard[0], c.heard);
    } else {
      // A refused binding has to show twice: the operation did not run, not even with a default
      // value such as 0, and something was logged.
      EXPECT_TRUE(listener->heard.empty()) << c.op << " " << c.arg;
      EXPECT_FALSE(Log::Entries().empty()) << c.op << " " << c.arg;
    }
  }
}

TEST_F(WidgetTest, ValueWidgetsPassTheirNewValueUnlessBoundWithAnArgument) {
  Make<Toggle>("TakeBool")->SetIsOn(true);
  // The bound argument wins over the toggle's own value: the operation hears 4, not true.
  Make<Toggle>("TakeInt", "4")->SetIsOn(true);
  auto* slider = Make<Slider>("TakeFloat");
  slider->SetValue(0.75f);
  auto* dropdown = Make<Dropdown>("TakeInt");
  dropdown->SetOptions({"800x600", "1024x768", "1280x720"});
  // The value is an index counted from 0, so 2 is the third option; the operation hears the index
  // while selectedText gives "1280x720".
  dropdown->SetValue(2);
  Make<Toggle>("Ping")->SetIsOn(true);  // an operation without an argument just runs
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"bool true", "int 4", "float 0.750000", "int 2", "ping"}));
  EXPECT_EQ(dropdown->selectedText(), "1280x720");
}

// Of the six calls two are heard. The first and third leave the value as it was, the second turns
// it on, the click flips it off, and the last one changes it silently.
TEST_F(WidgetTest, SettingFromCodeNotifiesOnlyOnAChange) {
  auto* toggle = Make<Toggle>("TakeBool");
  toggle->SetIsOn(false);  // already off
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  toggle->Click();
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"bool true", "bool false"}));
}

TEST_F(WidgetTest, SlidersClampAndRoundBeforeTheyNotify) {
  auto* slider = Make<Slider>("TakeFloat");
  slider->minValue = 0.1f;
  slider->maxValue = 2;
  slider->SetValue(5);
  slider->SetValue(7);  // clamps to the same 2: no second call
  EXPECT_FLOAT_EQ(slider->value, 2);
  // Below the range: -1 becomes the minimum 0.1, which differs from the 2 held before and so is
  // heard.
  slider->SetValue(-1);
  EXPECT_FLOAT_EQ(slider->value, 0.1f);
  slider->SetValue(std::nanf(""));  // not a number: the low end, no call (unchanged)
  slider->wholeNumbers = true;
  // Raised before the next call, as 3.6 would otherwise clamp to the old maximum of 2. With whole
  // numbers on, 3.6 then rounds to 4.
  slider->maxValue = 10;
  slider->SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider->value, 4);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"float 2.000000", "float 0.100000", "float 4.000000"}));
}

TEST_F(WidgetTest, DropdownsClampToTheirOptions) {
  auto* dropdown = Make<Dropdown>("TakeInt");
  dropdown->SetValue(3);  // no options: stays 0, nothing heard
  dropdown->SetOptions({"a", "b"});
  // With two options the indices are 0 and 1: 9 becomes 1, and -2 becomes 0. Filling in the
  // options before this added no entry of its own.
  dropdown->SetValue(9);
  dropdown->SetValue(-2);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"int 1", "int 0"}));
}

TEST_F(WidgetTest, ARadioGroupSwitchingOthersOffEndsWithOneOn) {
  // The loop index serves as both the position in the group and the bound argument, which keeps
  // the two in step.
  for (int i = 0; i < 3; ++i) listener->group.push_back(Make<Toggle>("SwitchOthersOff", std::to_string(i)));
  // Set silently, so the log starts with the change of toggle 2.
  listener->group[0]->SetIsOnWithoutNotify(true);
  listener->group[2]->SetIsOn(true);
  EXPECT_FALSE(listener->group[0]->isOn);
  EXPECT_FALSE(listener->group[1]->isOn);
  EXPECT_TRUE(listener->group[2]->isOn);
  // The second entry comes from inside the first call, while toggle 2's operation is still
  // running. Toggle 1 was already off, so switching it off notifies no one.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"select 2 on", "select 0 off"}));
}

TEST_F(WidgetTest, HiddenOrDisabledButtonsIgnoreClicksAndGoneTargetsWarn) {
  auto* button = Make<Button>("Ping");
  button->interactable = false;
  button->Click();
  // Usable again before it is hidden, so the second click is refused for being hidden and not for
  // being disabled.
  button->interactable = true;
  button->gameObject().SetActive(false);
  button->Click();
  EXPECT_TRUE(listener->heard.empty());
  auto* orphan = Make<Button>("Ping");
  // The object goes at the end of a step, hence the Step before the click. The orphan was bound
  // while the target still existed, and its click must warn instead of reaching a removed object.
  world.Destroy(target);
  Step();
  Log::Clear();
  orphan->Click();
  EXPECT_TRUE(Log::Contains("target is unset or gone"));
}

TEST_F(WidgetTest, ANotificationAlsoHidesAndShowsItsListedObjects) {
  GameObject* behind = Create("Behind");
  GameObject* next = Create("Next");
  next->SetActive(false);
  auto* button = Make<Button>("Ping");
  button->hides = {behind, nullptr};  // an emptied reference is passed over
  button->shows = {next};
  button->Click();
  EXPECT_EQ(listener->heard, std::vector<std::string>{"ping"});
  EXPECT_FALSE(behind->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  // A toggle switches them on its change too; a hidden button switches nothing.
  auto* toggle = Make<Toggle>("TakeBool");
  toggle->shows = {behind};
  // The button's click has hidden this object, so the toggle brings it back. That also makes the
  // last check count: a hidden button that still acted would hide it again.
  toggle->SetIsOn(true);
  EXPECT_TRUE(behind->activeSelf());
  button->gameObject().SetActive(false);
  button->Click();
  EXPECT_TRUE(behind->activeSelf());
}

TEST_F(WidgetTest, TargetComponentPicksTheComponentByName) {
  auto* button = Make<Button>("Ping");
  button->targetComponent = "Text";  // the target has no Text: nothing runs
  Log::Clear();
  button->Click();
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_TRUE(Log::Contains("Text.Ping"));
  // The same button works once the name is right: the lookup that failed on the earlier click does
  // not stick.
  button->targetComponent = "Listener";
  button->Click();
  EXPECT_EQ(listener->heard.size(), 1u);
}

// --- placement ---------------------------------------------------------------------------

TEST_F(WidgetTest, RectTransformsAnchorToTheirParentAndScaleWithTheScreen) {
  GameObject* panel = Create("Panel");
  auto* pr = panel->AddComponent<RectTransform>();
  pr->anchorMin = {0, 0, 0};
  pr->anchorMax = {1, 1, 0};
  pr->offsetMin = {10, 10, 0};
  pr->offsetMax = {-10, -10, 0};
  GameObject* label = Create("Label", panel);
  auto* lr = label->AddComponent<RectTransform>();
  lr->anchorMin = lr->anchorMax = {0, 1, 0};  // top-left corner of the panel
  lr->offsetMin = {0, -40, 0};
  lr->offsetMax = {200, 0, 0};
  // The panel spans 10 to 1270 across and 10 to 710 up. The label hangs from its top-left corner
  // (10, 710), so its bottom is 710 - 40 = 670. Screen rectangles count y from the bottom and GUI
  // rectangles from the top, where the label starts at 720 - 710 = 10.
  Rect r = lr->ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 10);
  EXPECT_FLOAT_EQ(r.y, 670);
  EXPECT_FLOAT_EQ(r.width, 200);
  Rect g = lr->GuiRect();
  EXPECT_FLOAT_EQ(g.y, 10);  // from the top
  // Twice the reference size: offsets double, anchors follow the screen.
  world.Service<Screen>()->SetResolution(2560, 1440, false);
  // At scale 2 the panel's inset is 20, which puts its top at 1420; the label is 80 high, so its
  // bottom is at 1340.
  r = lr->ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 20);
  EXPECT_FLOAT_EQ(r.y, 1440 - 20 - 80);
  EXPECT_FLOAT_EQ(r.width, 400);
}

TEST_F(WidgetTest, LocalScaleShrinksTheRectangleAboutItsPivot) {
  auto* fill = Create("Fill")->AddComponent<RectTransform>();
  fill->anchorMin = fill->anchorMax = {0, 0, 0};
  fill->offsetMin = {100, 0, 0};
  fill->offsetMax = {300, 20, 0};
  // The pivot is on the left edge, so that edge stays at 100 while the width goes from 200 to 50.
  // With a pivot in the middle the bar would start at 175 instead.
  fill->pivot = {0, 0.5f, 0};
  fill->gameObject().transform().SetLocalScale({0.25f, 1, 1});  // a health bar at a quarter
  const Rect r = fill->ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 100);
  EXPECT_FLOAT_EQ(r.width, 50);
}

TEST_F(WidgetTest, TheWidgetPassListsShownWidgetsInHierarchyOrder) {
  auto& ui = world.AddService(std::make_unique<UiSystem>());
  GameObject* menu = Create("Menu");
  menu->AddComponent<Panel>();
  GameObject* title = Create("Title", menu);
  title->AddComponent<Text>()->text = "Yulefire";
  GameObject* play = Create("Play", menu);
  auto* pr = play->AddComponent<RectTransform>();
  pr->anchorMin = pr->anchorMax = {0.5f, 0.5f, 0};
  pr->offsetMin = {-100, -20, 0};
  pr->offsetMax = {100, 20, 0};
  Bind(play->AddComponent<Button>(), "Ping");
  GameObject* hidden = Create("Hidden", menu);
  hidden->AddComponent<Text>()->text = "secret";
  hidden->SetActive(false);
  Step();
  // The menu's panel, the title and the button, parent before children and siblings in the order
  // they were created. The inactive text is left out.
  ASSERT_EQ(ui.drawn().size(), 3u);
  EXPECT_EQ(ui.drawn()[0].kind, WidgetKind::Panel);
  EXPECT_EQ(ui.drawn()[1].text, "Yulefire");
  EXPECT_EQ(ui.drawn()[2].path, "Menu/Play");
  // Anchored at the centre (640, 360), with offsets of -100 and -20 giving the lower left corner
  // (540, 340).
  EXPECT_FLOAT_EQ(ui.drawn()[2].rect.x, 540);
  EXPECT_FLOAT_EQ(ui.drawn()[2].rect.y, 340);
  // A press at the centre of the screen finds the button, not the panel under it.
  EXPECT_EQ(ui.WidgetAt(640, 360), play->GetComponent<Button>());
  EXPECT_EQ(ui.WidgetAt(10, 10), nullptr);
}

}  // namespace

namespace {

// Keys stand in for on-screen buttons through named virtual buttons (Esc: "Pause").
TEST_F(WidgetTest, ANamedVirtualButtonClicksTheButtonsItPressesOnlyWhileShown) {
  world.AddService(std::make_unique<UiSystem>());
  auto& input = ScriptedInput::Install(world);
  GameObject* pause = Create("Pause");
  auto* button = Bind(pause->AddComponent<Button>(), "Ping");
  button->pressedBy = "Pause";
  Step();
  input.VirtualButtonDown("Pause");
  Step(3);  // held: one click on the frame it went down
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"ping"}));
  // Released before the object is hidden, so the next press is a fresh one. Were the key still
  // down, the missing click would prove nothing.
  input.VirtualButtonUp("Pause");
  pause->SetActive(false);
  Step();
  input.VirtualButtonDown("Pause");
  Step();
  EXPECT_EQ(listener->heard.size(), 1u);  // a hidden button is not pressed
}

TEST_F(WidgetTest, AButtonThatHoldsAVirtualButtonHoldsItWhilePressedAndLetsGoWhenHidden) {
  auto& input = ScriptedInput::Install(world);
  GameObject* jump = Create("Jump");
  auto* button = Bind(jump->AddComponent<Button>(), "Ping");
  button->holds = "Jump";
  Step();
  button->SetHeld(true);  // the finger lands
  Step();
  EXPECT_TRUE(input.virtualInput().GetButtonDown("Jump"));
  Step();
  EXPECT_TRUE(input.virtualInput().GetButton("Jump"));
  EXPECT_FALSE(input.virtualInput().GetButtonDown("Jump"));
  // Nobody calls SetHeld(false) here: hiding the button must release the virtual button by itself,
  // or the jump would stay held with no finger on it.
  jump->SetActive(false);  // hidden while held
  Step();
  EXPECT_FALSE(input.virtualInput().GetButton("Jump"));
  jump->SetActive(true);
  Step();
  // A click (an input script's, or code's) presses and releases it: one frame down.
  button->Click();
  Step();
  EXPECT_TRUE(input.virtualInput().GetButtonDown("Jump"));
  EXPECT_FALSE(input.virtualInput().GetButton("Jump"));
  // The one entry is from Click; holding the button through SetHeld did not run the operation.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"ping"}));
}

TEST_F(WidgetTest, PlaceAtPutsTheRectanglesPivotOnAScreenPointKeepingItsSize) {
  world.Service<Screen>()->SetResolution(2560, 1440, false);
  GameObject* ring = Create("Ring");
  auto* r = ring->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = {1, 1, 0};
  r->offsetMin = {-100, -60, 0};
  r->offsetMax = {-20, 20, 0};  // 80 × 80 reference pixels
  // The point is in screen pixels while the offsets are in reference pixels from the top-right
  // corner. At scale 2 the ring is 160 pixels wide and high, so it should cover 220 to 380 across
  // and 120 to 280 up.
  r->PlaceAt({300, 200});
  const Rect placed = r->ScreenRect();
  EXPECT_FLOAT_EQ(placed.x + placed.width / 2, 300);
  EXPECT_FLOAT_EQ(placed.y + placed.height / 2, 200);
  EXPECT_FLOAT_EQ(placed.width, 160);  // twice the reference size on this screen
}

TEST_F(WidgetTest, AWidgetLaidOutBeforeItsObjectWentIsNotFoundAnyMore) {
  auto& ui = world.AddService(std::make_unique<UiSystem>());
  GameObject* play = Create("Play");
  auto* pr = play->AddComponent<RectTransform>();
  pr->offsetMin = {-100, -20, 0};
  pr->offsetMax = {100, 20, 0};
  Bind(play->AddComponent<Button>(), "Ping");
  Step();
  ASSERT_NE(ui.WidgetAt(640, 360), nullptr);
  world.Destroy(play);
  Step();  // laid out in this frame's GUI pass, then removed at its end
  const Component* under = ui.WidgetAt(640, 360);
  // The streamed text is evaluated only if the check fails, when the pointer is not null, so a
  // pass does not dereference it.
  EXPECT_EQ(under, nullptr) << "found " << under->type().name;  // a freed button, once
  // The list still holds the entry from the last pass, but its reference to the widget now reads
  // as empty.
  ASSERT_EQ(ui.drawn().size(), 1u);
  EXPECT_FALSE(ui.drawn()[0].widget);
}

TEST_F(WidgetTest, ABindingIsResolvedOnceAndFollowsAChangedTarget) {
  auto* b = Bind(Create("B")->AddComponent<Button>(), "Ping");
  b->Click();
  b->Click();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"ping", "ping"}));
  GameObject* other = Create("Other");
  auto* second = other->AddComponent<Listener>();
  // Changed after two clicks have already resolved the binding, so a result kept from the old
  // target would send this click to the first listener.
  b->target = other;
  b->Click();
  EXPECT_EQ(second->heard, (std::vector<std::string>{"ping"}));
}

TEST_F(WidgetTest, BindingTyposAreLoadErrorsNamingTheObjectAndTheField) {
  struct Case {
    const char* name;
    const char* button;
    const char* error;
  } cases[] = {
      {"unknown operation", R"("target": "Target", "operation": "Pnig")",
       "menu.json: Menu/Play: Button.operation: no component of Target has Pnig"},
      {"unknown component", R"("target": "Target", "targetComponent": "Listner", "operation": "Ping")",
       "menu.json: Menu/Play: Button.targetComponent: no component of Target has Listner.Ping"},
      {"argument of the wrong kind", R"("target": "Target", "operation": "TakeInt", "argument": "many")",
       "menu.json: Menu/Play: Button.argument: \"many\" does not fit Listener.TakeInt"},
      {"no target", R"("operation": "Ping")",
       "menu.json: Menu/Play: Button.target: the target is unset or gone (for Ping)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = std::string(R"({"name": "Menu", "objects": [
      {"name": "Target", "components": [{"type": "Listener"}]},
      {"name": "Menu", "children": [{"name": "Play", "components": [{"type": "Button", )") +
                             c.button + "}]}]}]}";
    LoadResult r = LoadSceneText(text, "menu.json", {});
    ASSERT_FALSE(r.ok());
    // The whole text is compared, so a bad binding must give exactly one error. Without a target,
    // for instance, the operation is not reported as unknown as well.
    EXPECT_EQ(FormatErrors(r.errors), std::string(c.error) + "\n");
  }
  // The counterpart to the cases above: a correct binding, with "3" readable as an int, loads
  // without errors.
  const std::string good = R"({"name": "Menu", "objects": [
    {"name": "Target", "components": [{"type": "Listener"}]},
    {"name": "Play", "components": [{"type": "Button", "target": "Target", "operation": "TakeInt", "argument": "3"}]}]})";
  LoadResult ok = LoadSceneText(good, "menu.json", {});
  EXPECT_TRUE(ok.ok()) << FormatErrors(ok.errors);
}

}  // namespace
