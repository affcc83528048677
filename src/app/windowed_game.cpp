#include "app/windowed_game.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/assets_location.h"
#include "app/bot_driver.h"
#include "app/headless_runner.h"
#include "app/input_script.h"
#include "app/register_types.h"
#include "app/services.h"
#include "app/session_recorder.h"
#include "app/state_dump.h"
#include "app/web_page_hooks.h"
#include "engine/ads/ad_frame.h"
#include "engine/core/engine.h"
#include "engine/data/field_json.h"
#include "engine/data/scene_manager.h"
#include "engine/input/sdl_events.h"
#include "engine/render/frame_loop.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "input/keyboard_bindings.h"
#include "menu/desktop_settings.h"
#include "menu/display_settings.h"
#include "menu/graphics_settings.h"
#include "menu/screen_settings.h"

namespace yf {

namespace {

// What the game's frames use. It lives on the heap: in a web browser the frames run after
// RunWindowedGame has returned (engine/render/frame_loop.h).
struct WindowedRun {
  AppOptions options;
  std::unique_ptr<engine::Window> window;
  engine::World world;  // destroyed before the window it draws into
  std::unique_ptr<SessionRecorder> recorder;
  std::shared_ptr<PlayerBot> bot;
  int exitCode = 0;

  bool Step(float dt) {
    if (recorder) recorder->BeginFrame(dt);
    const bool stepped = engine::StepWorldOrAd(world, dt);
    StoreFullScreenShortcut(world);  // Alt+Enter or F11 in this frame
    if (recorder) recorder->EndFrame();
    return stepped;
  }

  // After the last frame: the recorded session, the bot, the dump.
  void Finish() {
    if (recorder && !recorder->Write()) {
      std::fprintf(stderr, "yulefire: cannot write the recorded session to '%s'\n", options.recordFile.c_str());
      exitCode = 5;
    }
    recorder.reset();
    if (bot) StopBot(world);
    StoreHighScoreAtExit(world);
    // The windowed run's dump also says what it drew with, and what the bot played.
    auto dumped = [&] {
      nlohmann::json state = DumpState(world);
      state["window"] = {{"glVersion", window->glVersion()}, {"gles", window->gles()}, {"fullScreen", window->fullScreenNow()}};
      if (bot) state["bot"] = BotRecord(*bot);
      return engine::JsonText(state, 2) + "\n";
    };
    if (!options.dumpFile.empty() && !WriteTextFile(options.dumpFile, dumped())) {
      std::fprintf(stderr, "yulefire: cannot write the dump to '%s'\n", options.dumpFile.c_str());
      exitCode = 5;
    }
  }
};

}  // namespace

int RunWindowedGame(const AppOptions& commandLine) {
  RegisterAllTypes();

  auto run = std::make_shared<WindowedRun>();
  run->options = commandLine;
  const AppOptions& options = run->options;
  engine::WindowOptions wo;
  wo.width = options.windowWidth;
  wo.height = options.windowHeight;
  wo.fullScreen = options.fullScreen;
  wo.gles = options.gles;
  wo.dpi = options.dpi;
  wo.vsync = options.vsync && options.screenshotFile.empty();
  wo.shaderDir = AssetsDirFor(options) + "/shaders";
  std::string error;
  run->window = engine::Window::Open(wo, &error);
  if (!run->window) {
    std::fprintf(stderr, "yulefire: %s\n", error.c_str());
    return 6;
  }

  engine::World& world = run->world;
  world.random().Seed(options.seed);
  engine::ShowWorldIn(world, *run->window);
  InstallServices(world, options);
  // The window mode and resolution chosen in the settings, unless the command line names one.
  if (!options.windowGiven) ApplyStoredScreenSettings(world);
  // The player's sound and mouse settings.
  ApplyStoredDesktopSettings(world);
  ApplyStoredGraphicsSettings(world);
  ApplyStoredDisplaySettings(world);
  // The player's own keys and mouse buttons.
  ApplyStoredKeyBindings(world);
  auto* scenes = world.Service<engine::SceneManager>();
  const std::string scene = options.scene.empty() ? std::string("MainMenu") : options.scene;
  const bool isFile = scene.find('/') != std::string::npos || scene.ends_with(".json");
  if (!scenes || !(isFile ? scenes->LoadSceneFileNow(scene) : scenes->LoadSceneNow(scene))) {
    std::fprintf(stderr, "yulefire: the scene '%s' does not load\n", scene.c_str());
    if (scenes) {
      for (const auto& e : scenes->lastErrors()) std::fprintf(stderr, "  %s\n", e.ToString().c_str());
    }
    return 3;
  }
  // --record: every frame's delta and device events, from the first frame on.
  if (!options.recordFile.empty()) run->recorder = std::make_unique<SessionRecorder>(world, scene, options.seed, options.recordFile);
  if (options.bot) run->bot = StartBot(world, options.seed, options.botSkill);

  if (!options.screenshotFile.empty() && options.seconds < 0) {
    // Repeatable pictures: a fixed delta, the shot taken of the last frame. An input script
    // sets the moment up (clicks and operation calls; the window has no scripted devices).
    InputScript script;
    std::vector<std::string> problems;
    if (!options.inputScript.empty() && !script.LoadFile(options.inputScript, problems)) {
      for (const auto& p : problems) std::fprintf(stderr, "input: %s\n", p.c_str());
      return 4;
    }
    constexpr float kDt = 1.0f / 60.0f;
    const long frames = std::max(1L, options.frames);
    auto* renderer = world.Service<engine::Renderer>();
    for (long f = 1; f <= frames && !world.quitRequested(); ++f) {
      if (!options.inputScript.empty()) script.ApplyDue(world, f, double(f - 1) * double(kDt), problems);
      if (f == frames && renderer) renderer->RequestScreenshot(options.screenshotFile);
      // A playing ad takes the frame as it does in play, so its overlay can be pictured.
      run->Step(kDt);
    }
    for (const auto& p : problems) std::fprintf(stderr, "input: %s\n", p.c_str());
    std::printf("wrote %s after %ld frames\n", options.screenshotFile.c_str(), world.time().frameCount);
    run->Finish();
    return run->exitCode;
  }

  WatchFromPage(&world);
  engine::RunFrameLoop([run](float dt) {
    engine::World& world = run->world;
    const AppOptions& options = run->options;
    // --frames N; --seconds counts real time in the window: the game runs at the display's pace.
    const bool framesLeft = options.frames < 0 || world.time().frameCount < options.frames;
    const bool timeLeft = options.seconds < 0 || world.time().realTime < options.seconds;
    if (world.quitRequested() || !framesLeft || !timeLeft) {
      // A timed session in the window can end with a picture of its last frame.
      if (!options.screenshotFile.empty()) {
        if (auto* renderer = world.Service<engine::Renderer>()) renderer->RequestScreenshot(options.screenshotFile);
        run->Step(1.0f / 60.0f);
        std::printf("wrote %s after %ld frames\n", options.screenshotFile.c_str(), world.time().frameCount);
      }
      WatchFromPage(nullptr);
      run->Finish();
      return false;
    }
    // While a full-screen ad plays the game's frames stand still; the window still hears its
    // events (closing it quits).
    if (!run->Step(dt)) {
      engine::PumpSdlEventsWithoutGame(world);
      if (engine::SdlQuitRequested(world)) world.Quit();
    }
    return true;
  });
  // In a browser the frames have not run yet: the page keeps the game and ends with it.
  return run->exitCode;
}

}  // namespace yf
