// The main menu in a real window under a virtual X server: the pointer is moved and its button
// pressed through the X server's test extension, so the clicks travel the whole way a player's
// do (X server, SDL, Dear ImGui, the widgets). The run goes through the settings panel, a
// stepper, back, the controller panel, back, and the level button into the snow arena, and
// takes a picture of each panel (kept in $YF_MENU_SCREENSHOTS when it is set).
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/register_types.h"
#include "app/services.h"
#include "engine/data/scene_manager.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_dir.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "input/configure_controls.h"
#include "input/virtual_pad.h"
#include "support/window_shot.h"
#include "support/game_window_fixture.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;

// The X server's test extension, reached at run time (only its shared library is installed).
class FakeMouse {
 public:
  FakeMouse() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
    sync_ = reinterpret_cast<Sync>(dlsym(x11_, "XSync"));
    motion_ = reinterpret_cast<Motion>(dlsym(xtst_, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<ButtonEvent>(dlsym(xtst_, "XTestFakeButtonEvent"));
    if (open_ && close_ && sync_ && motion_ && button_) display_ = open_(nullptr);
  }
  ~FakeMouse() {
    if (display_) close_(display_);
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  bool ready() const { return display_ != nullptr; }
  // Screen coordinates; -1 is the pointer's current screen.
  void MoveTo(int x, int y) {
    motion_(display_, -1, x, y, 0);
    sync_(display_, 0);
  }
  void Button(bool down) {
    button_(display_, 1, down ? 1 : 0, 0);
    sync_(display_, 0);
  }

 private:
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using Sync = int (*)(void*, int);
  using Motion = int (*)(void*, int, int, int, unsigned long);
  using ButtonEvent = int (*)(void*, unsigned int, int, unsigned long);
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  OpenDisplay open_ = nullptr;
  CloseDisplay close_ = nullptr;
  Sync sync_ = nullptr;
  Motion motion_ = nullptr;
  ButtonEvent button_ = nullptr;
  void* display_ = nullptr;
};

struct Picture : yftest::Picture {
  // Mean brightness 0..1 of a rectangle given in pixels from the top-left corner.
  float Brightness(const engine::Rect& r) const {
    double sum = 0;
    long n = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y) {
      for (int x = int(r.x); x < int(r.x + r.width); ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const unsigned char* p = &rgb[size_t(y * w + x) * 3];
        sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
        ++n;
      }
    }
    return n ? float(sum / double(n)) : 0;
  }
};

class MenuInWindow : public yftest::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (!yftest::UnderXvfb() || HasFatalFailure()) return;
    pad = std::make_unique<yftest::VirtualPad>("Snow Pad");  // shown by name on the controller panel
    shots = std::getenv("YF_MENU_SCREENSHOTS") ? fs::path(std::getenv("YF_MENU_SCREENSHOTS")) : fs::path(scratch.path());
    fs::create_directories(shots);
  }
  void TearDown() override { pad.reset(); }

  engine::Rect RectOf(const std::string& path) {
    for (const auto& d : world.Service<engine::UiSystem>()->drawn()) {
      if (d.path == path) return d.rect;
    }
    ADD_FAILURE() << "not drawn: " << path;
    return {};
  }
  bool Shown(const std::string& path) {
    const engine::GameObject* o = scene().FindByPath(path);
    return o && o->activeSelf();
  }
  // Moves the pointer onto the widget's centre, then presses and releases the left button.
  void ClickOn(const std::string& path) {
    SCOPED_TRACE(path);
    const engine::Rect r = RectOf(path);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_->sdlWindow(), &wx, &wy);
    mouse.MoveTo(wx + int(r.x + r.width / 2), wy + int(r.y + r.height / 2));
    Step(3);
    mouse.Button(true);
    Step(3);
    mouse.Button(false);
    Step(3);
  }
  Picture Shoot(const std::string& name) {
    const fs::path file = shots / (name + ".png");
    world.Service<engine::Renderer>()->RequestScreenshot(file.string());
    Step();
    Picture p;
    EXPECT_TRUE(p.Load(file)) << file;
    return p;
  }
  // A panel stands out from the night sky behind it.
  void ExpectPanelDrawn(const Picture& p, const std::string& panel) {
    const engine::Rect r = RectOf(panel);
    EXPECT_GT(p.Brightness({r.x + 10, r.y + 10, r.width - 20, r.height - 20}), 0.5f) << panel;
    EXPECT_LT(p.Brightness({2, 2, 40, 40}), 0.3f) << "the sky's corner";
  }

  FakeMouse mouse;
  std::unique_ptr<yftest::VirtualPad> pad;
  fs::path shots;
};

TEST_F(MenuInWindow, ClicksThroughThePanelsIntoTheSnowArena) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("MenuInWindow.ClicksThroughThePanelsIntoTheSnowArena", 700);
  ASSERT_TRUE(mouse.ready()) << "the X server's test extension is not reachable";
  auto* scenes = world.Service<engine::SceneManager>();
  ASSERT_TRUE(scenes->LoadSceneNow("MainMenu"));
  Step(3);
  ExpectPanelDrawn(Shoot("main_panel"), "Menu/MainPanel");

  ClickOn("Menu/MainPanel/Settings");
  ASSERT_TRUE(Shown("Menu/SettingsPanel"));
  EXPECT_FALSE(Shown("Menu/MainPanel"));
  ClickOn("Menu/SettingsPanel/DifficultyUp");
  EXPECT_EQ(scene().FindByPath("Menu/SettingsPanel/DifficultyValue")->GetComponent<engine::Text>()->text, "Hard");
  EXPECT_EQ(world.Service<engine::Preferences>()->GetInt("Difficulty", -1), 2);
  ExpectPanelDrawn(Shoot("settings_panel"), "Menu/SettingsPanel");
  ClickOn("Menu/SettingsPanel/Back");
  ASSERT_TRUE(Shown("Menu/MainPanel"));

  ClickOn("Menu/MainPanel/Controller");
  ASSERT_TRUE(Shown("Menu/ControllerPanel"));
  auto* controls = scene().FindByPath("Menu")->GetComponent<yf::ConfigureControls>();
  EXPECT_TRUE(controls->menuActive());
  EXPECT_EQ(scene().FindByPath("Menu/ControllerPanel/ControllerName")->GetComponent<engine::Text>()->text, "Snow Pad");
  ClickOn("Menu/ControllerPanel/Row4/Select");  // the mouse picks "Fire"; the pad binds it
  EXPECT_EQ(controls->selectedIndex, 4);
  pad->SetButton(2, true);
  Step(2);
  pad->SetButton(2, false);
  Step(2);
  EXPECT_EQ(scene().FindByPath("Menu/ControllerPanel/Row4/Binding")->GetComponent<engine::Text>()->text, "332");
  ExpectPanelDrawn(Shoot("controller_panel"), "Menu/ControllerPanel");
  ClickOn("Menu/ControllerPanel/Back");
  ASSERT_TRUE(Shown("Menu/MainPanel"));
  EXPECT_FALSE(controls->menuActive());
  EXPECT_TRUE(scratch.Exists("SnowPad.ini"));

  ClickOn("Menu/MainPanel/SnowArena");
  for (int i = 0; i < 10 && scenes->currentSceneName() != "SnowArena"; ++i) Step();
  EXPECT_EQ(scenes->currentSceneName(), "SnowArena");
  EXPECT_NE(scene().FindByPath("Player"), nullptr);
  EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(MenuInWindow, ASaveThatFailsIsShownOnThePanelWhichStaysOpen) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("MenuInWindow.ASaveThatFailsIsShownOnThePanelWhichStaysOpen", 700);
  ASSERT_TRUE(mouse.ready()) << "the X server's test extension is not reachable";
  // A folder where the pad's controls file would go: the file cannot be written.
  fs::create_directories(fs::path(scratch.path()) / "SnowPad.ini" / "in_the_way");
  auto* scenes = world.Service<engine::SceneManager>();
  ASSERT_TRUE(scenes->LoadSceneNow("MainMenu"));
  Step(3);
  ClickOn("Menu/MainPanel/Controller");
  ASSERT_TRUE(Shown("Menu/ControllerPanel"));
  ClickOn("Menu/ControllerPanel/Back");
  auto* controls = scene().FindByPath("Menu")->GetComponent<yf::ConfigureControls>();
  EXPECT_TRUE(Shown("Menu/ControllerPanel")) << "the panel stays, its bindings not saved";
  EXPECT_FALSE(Shown("Menu/MainPanel"));
  EXPECT_TRUE(controls->menuActive());
  const std::string said = scene().FindByPath("Menu/ControllerPanel/SaveError")->GetComponent<engine::Text>()->text;
  EXPECT_NE(said.find("Could not save"), std::string::npos) << said;
  const Picture p = Shoot("controller_save_failed");
  ExpectPanelDrawn(p, "Menu/ControllerPanel");
  // Once the way is clear, Back saves and leaves, and the message is gone.
  fs::remove_all(fs::path(scratch.path()) / "SnowPad.ini");
  ClickOn("Menu/ControllerPanel/Back");
  EXPECT_TRUE(Shown("Menu/MainPanel"));
  EXPECT_FALSE(controls->menuActive());
  EXPECT_TRUE(scene().FindByPath("Menu/ControllerPanel/SaveError")->GetComponent<engine::Text>()->text.empty());
}

// The pad's buttons as SDL's game controller layout names them.
constexpr int kPadA = 0;
constexpr int kPadDown = 12;

TEST_F(MenuInWindow, AControllerWorksTheMenuButOnlyBindsWhileThePanelLearns) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("MenuInWindow.AControllerWorksTheMenuButOnlyBindsWhileThePanelLearns", 700);
  ASSERT_TRUE(mouse.ready()) << "the X server's test extension is not reachable";
  mouse.MoveTo(0, 0);  // the pointer rests off every widget
  auto* scenes = world.Service<engine::SceneManager>();
  ASSERT_TRUE(scenes->LoadSceneNow("MainMenu"));
  Step(3);
  ASSERT_TRUE(SDL_IsGameController(0)) << "the virtual pad has a game controller layout";
  const auto press = [&](int button) {
    pad->SetButton(button, true);
    Step(3);
    pad->SetButton(button, false);
    Step(3);
  };
  // Down moves the focus from button to button and A presses the one in focus: from nothing in
  // focus, two presses of Down reach the Controller button.
  press(kPadDown);
  press(kPadDown);
  EXPECT_TRUE(Shown("Menu/MainPanel"));
  press(kPadA);
  ASSERT_TRUE(Shown("Menu/ControllerPanel")) << "the controller reached the Controller button";
  auto* controls = scene().FindByPath("Menu")->GetComponent<yf::ConfigureControls>();
  ASSERT_TRUE(controls->menuActive());
  EXPECT_FALSE(world.Service<engine::UiSystem>()->controllerNavigation());

  // While the panel learns, the pad's presses bind and do nothing else: no toggle flips, the
  // Back button is not pressed.
  ClickOn("Menu/ControllerPanel/Row5/Select");
  for (int i = 0; i < 4; ++i) press(kPadDown);
  press(kPadA);
  EXPECT_TRUE(Shown("Menu/ControllerPanel"));
  EXPECT_EQ(controls->selectedIndex, 5);
  EXPECT_EQ(scene().FindByPath("Menu/ControllerPanel/Row5/Binding")->GetComponent<engine::Text>()->text, "330");
  for (int i = 0; i < 7; ++i) {
    const auto* toggle = scene().FindByPath("Menu/ControllerPanel/Row" + std::to_string(i) + "/Select")->GetComponent<engine::Toggle>();
    EXPECT_EQ(toggle->isOn, i == 5) << i;
  }

  // Held for two seconds, a button leaves the panel, saving, and binds nothing.
  pad->SetButton(kPadA, true);
  for (int i = 0; i < 130; ++i) Step();
  EXPECT_TRUE(Shown("Menu/MainPanel"));
  EXPECT_FALSE(controls->menuActive());
  EXPECT_TRUE(scratch.Exists("SnowPad.ini"));
  EXPECT_NE(scratch.Read("SnowPad.ini").find("SwitchWeapons=330,"), std::string::npos);
  Step(10);
  EXPECT_TRUE(Shown("Menu/MainPanel")) << "the held button does not press a widget on the main panel";
  pad->SetButton(kPadA, false);
  Step(3);
  EXPECT_TRUE(world.Service<engine::UiSystem>()->controllerNavigation());
  EXPECT_TRUE(Shown("Menu/MainPanel"));
}

}  // namespace
