// The widgets in a real window: mouse presses reach Dear ImGui through the SDL event pump and
// become the widgets' own calls; a resolution asked of the Screen reaches the window. Runs
// itself again under a virtual X server (xvfb-run), where the window can open.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_events.h"
#include "engine/input/sdl_input.h"
#include "engine/presentation/presentation.h"
#include "engine/render/window.h"
#include "engine/ui/ui_types.h"
#include "engine/ui/widgets.h"
#include "support/world_fixture.h"
#include "support/xvfb.h"

namespace {

using namespace engine;

class Heard : public Component {
 public:
  static void Register() { Reflect<Heard>("HeardInWindow").Operation("Ping", &Heard::Ping); }
  int pings = 0;
  void Ping() { ++pings; }
  void Update() {
    if (keepPointerFree) world().Service<Input>()->play().KeepPointerFree();
  }
  bool keepPointerFree = false;
};

using yftest::RunUnderXvfb;
using yftest::UnderXvfb;

class InWindow : public yftest::WorldFixture {
 protected:
  // The window outlives every test's world, whose renderer and painter draw into it.
  static void SetUpTestSuite() {
    if (!UnderXvfb()) return;
    WindowOptions wo;
    wo.vsync = false;
    wo.shaderDir = std::string(YF_ASSETS_DIR) + "/shaders";
    window_ = Window::Open(wo, &openError_).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!UnderXvfb()) return;
    RegisterUiTypes();
    Heard::Register();
    ASSERT_TRUE(window_) << openError_;
    window = window_;
    world.AddService(std::make_unique<Screen>());
    world.AddService<Input>(CreateSdlInput());
    ShowWorldIn(world, *window);
    InstallPresentation(world, false);
    heard = Create("Listener")->AddComponent<Heard>();
  }
  template <class W>
  W* Widget(const char* name, Vec3 min, Vec3 max) {
    GameObject* o = Create(name);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0, 0};  // offsets from the bottom-left corner
    r->offsetMin = min;
    r->offsetMax = max;
    return o->AddComponent<W>();
  }
  // A press and release at a point of the window (pixels from the top-left corner).
  void ClickAt(int x, int y) {
    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window->sdlWindow()), x, y);
    Step(2);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
    Step(2);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    Step(2);
  }
  // A press or a release of the left button where the pointer is.
  void PushLeft(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_GetMouseState(&e.button.x, &e.button.y);
    e.button.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
  }
  static inline Window* window_ = nullptr;
  static inline std::string openError_;
  Window* window = nullptr;
  Heard* heard = nullptr;
};

TEST_F(InWindow, MouseClicksReachButtonsTogglesAndSliders) {
  if (!UnderXvfb()) return RunUnderXvfb("InWindow.MouseClicksReachButtonsTogglesAndSliders");
  auto* button = Widget<Button>("Play", {100, 600, 0}, {300, 660, 0});  // top 60..120 from the top
  button->label = "Play";
  button->target = &heard->gameObject();
  button->operation = "Ping";
  auto* toggle = Widget<Toggle>("Windowed", {100, 400, 0}, {400, 450, 0});
  auto* slider = Widget<Slider>("Sense", {100, 200, 0}, {500, 240, 0});
  Step(2);
  ClickAt(200, 90);
  EXPECT_EQ(heard->pings, 1);
  const auto clicks = world.Service<AudioMixer>()->history();
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "menuClick"), 1);  // the press clicks
  ClickAt(900, 90);  // nowhere near a widget
  EXPECT_EQ(heard->pings, 1);
  ClickAt(250, 295);
  EXPECT_TRUE(toggle->isOn);
  // The slider's track runs between its knob radius from each end (18 px here): 75 %.
  ClickAt(int(118 + 0.75f * (400 - 36)), 500);
  EXPECT_NEAR(slider->value, 0.75f, 0.02f);
}

TEST_F(InWindow, ADialogsPanelTakesThePointerFromTheButtonsUnderIt) {
  if (!UnderXvfb()) return RunUnderXvfb("InWindow.ADialogsPanelTakesThePointerFromTheButtonsUnderIt");
  auto* under = Widget<Button>("Menu", {100, 500, 0}, {500, 560, 0});  // 160..220 from the top
  under->target = &heard->gameObject();
  under->operation = "Ping";
  Widget<Panel>("Dialog", {250, 300, 0}, {700, 600, 0});                 // 120..420 from the top
  auto* over = Widget<Toggle>("Switch", {300, 510, 0}, {650, 550, 0});  // 170..210, inside the panel
  Step(2);
  ClickAt(400, 190);  // over the dialog's switch, which lies over the menu's button
  EXPECT_TRUE(over->isOn);
  EXPECT_EQ(heard->pings, 0);
  ClickAt(270, 200);  // the dialog's bare panel still covers the button
  EXPECT_EQ(heard->pings, 0);
  ClickAt(150, 190);  // the part of the button the dialog leaves free
  EXPECT_EQ(heard->pings, 1);
}

TEST_F(InWindow, AGameDialogKeepsTheMouseFreeWhileTimeRuns) {
  if (!UnderXvfb()) return RunUnderXvfb("InWindow.AGameDialogKeepsTheMouseFreeWhileTimeRuns");
  Create("Player")->tag = "Player";
  SDL_RaiseWindow(static_cast<SDL_Window*>(window->sdlWindow()));
  Step(3);
  const bool capturedInPlay = SdlMouseCaptured(world);
  heard->keepPointerFree = true;
  Step(2);
  EXPECT_FALSE(SdlMouseCaptured(world));
  heard->keepPointerFree = false;
  Step(2);
  // Under a virtual X server the window may not get the focus that play needs; where it does,
  // the mouse is captured again once no dialog asks.
  EXPECT_EQ(SdlMouseCaptured(world), capturedInPlay);
}

TEST_F(InWindow, APressMadeWhileTheMouseWasCapturedClicksNothingWhenLetGo) {
  if (!UnderXvfb()) return RunUnderXvfb("InWindow.APressMadeWhileTheMouseWasCapturedClicksNothingWhenLetGo");
  // A dialog's button over the whole middle of the window, not shown while the game plays.
  auto* button = Widget<Button>("Resume", {240, 160, 0}, {1040, 560, 0});
  button->target = &heard->gameObject();
  button->operation = "Ping";
  button->gameObject().SetActive(false);
  SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window->sdlWindow()), 640, 360);
  world.Service<Input>()->play().SetPlaying(true);
  Step(3);
  ASSERT_TRUE(SdlMouseCaptured(world));
  PushLeft(true);  // fire held
  Step(3);
  // The game stops (a defeat) and its dialog comes up under the pointer, freed again.
  world.SetTimeScale(0);
  button->gameObject().SetActive(true);
  Step(3);
  ASSERT_FALSE(SdlMouseCaptured(world));
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_TRUE(x >= 240 && x < 1040 && y >= 160 && y < 560) << "the pointer is over the button: " << x << ", " << y;
  PushLeft(false);  // fire let go
  Step(3);
  EXPECT_EQ(heard->pings, 0) << "the release of a press made while captured clicked the dialog";
  // A click of the pointer now free works the dialog as ever.
  PushLeft(true);
  Step(2);
  PushLeft(false);
  Step(2);
  EXPECT_EQ(heard->pings, 1);
}

TEST_F(InWindow, AResolutionAskedOfTheScreenReachesTheWindow) {
  if (!UnderXvfb()) return RunUnderXvfb("InWindow.AResolutionAskedOfTheScreenReachesTheWindow");
  auto* screen = world.Service<Screen>();
  screen->SetResolution(800, 600, false);
  Step(2);
  EXPECT_EQ(window->width(), 800);
  EXPECT_EQ(screen->width(), 800);
  EXPECT_EQ(screen->height(), 600);
  EXPECT_EQ(screen->fullScreenMode(), FullScreenMode::Windowed);
}

}  // namespace
