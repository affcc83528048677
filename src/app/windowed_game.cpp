#include "app/windowed_game.h"

#include <algorithm>
#include <chrono>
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
#include "engine/ads/ad_frame.h"
#include "engine/core/engine.h"
#include "engine/data/field_json.h"
#include "engine/data/scene_manager.h"
#include "engine/input/sdl_events.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "input/keyboard_bindings.h"
#include "menu/desktop_settings.h"
#include "menu/screen_settings.h"

namespace yf {

int RunWindowedGame(const AppOptions& options) {
  RegisterAllTypes();

  engine::WindowOptions wo;
  wo.width = options.windowWidth;
  wo.height = options.windowHeight;
  wo.fullScreen = options.fullScreen;
  wo.gles = options.gles;
  wo.dpi = options.dpi;
  wo.vsync = options.vsync && options.screenshotFile.empty();
  wo.shaderDir = AssetsDirFor(options) + "/shaders";
  std::string error;
  auto window = engine::Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "yulefire: %s\n", error.c_str());
    return 6;
  }

  int code = 0;
  {
    engine::World world;
    world.random().Seed(options.seed);
    InstallServices(world, options);
    // The window mode and resolution chosen in the settings, unless the command line names one.
    if (!options.windowGiven) ApplyStoredScreenSettings(world);
    // The player's sound and mouse settings.
    ApplyStoredDesktopSettings(world);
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
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.recordFile.empty()) recorder = std::make_unique<SessionRecorder>(world, scene, options.seed, options.recordFile);
    std::shared_ptr<PlayerBot> bot;
    if (options.bot) bot = StartBot(world, options.seed);
    const auto step = [&](float dt) {
      if (recorder) recorder->BeginFrame(dt);
      const bool stepped = engine::StepWorldOrAd(world, dt);
      StoreFullScreenShortcut(world);  // Alt+Enter or F11 in this frame
      if (recorder) recorder->EndFrame();
      return stepped;
    };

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
        step(kDt);
      }
      for (const auto& p : problems) std::fprintf(stderr, "input: %s\n", p.c_str());
      std::printf("wrote %s after %ld frames\n", options.screenshotFile.c_str(), world.time().frameCount);
    } else {
      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      const long frames = options.frames >= 0 ? options.frames : -1;
      // --seconds counts real time in the window: the game runs at the display's pace.
      const auto timeLeft = [&] { return options.seconds < 0 || world.time().realTime < options.seconds; };
      while (!world.quitRequested() && (frames < 0 || world.time().frameCount < frames) && timeLeft()) {
        const auto now = Clock::now();
        // A long stall (dragging the window, a breakpoint) counts as one slow frame.
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0005f, 0.1f);
        last = now;
        // While a full-screen ad plays the game's frames stand still; the window still hears
        // its events (closing it quits).
        if (!step(dt)) {
          engine::PumpSdlEventsWithoutGame();
          if (engine::SdlQuitRequested()) world.Quit();
        }
      }
      // A timed session in the window can end with a picture of its last frame.
      if (!options.screenshotFile.empty()) {
        if (auto* renderer = world.Service<engine::Renderer>()) renderer->RequestScreenshot(options.screenshotFile);
        step(1.0f / 60.0f);
        std::printf("wrote %s after %ld frames\n", options.screenshotFile.c_str(), world.time().frameCount);
      }
    }
    if (recorder && !recorder->Write()) {
      std::fprintf(stderr, "yulefire: cannot write the recorded session to '%s'\n", options.recordFile.c_str());
      code = 5;
    }
    recorder.reset();
    if (bot) StopBot(world);
    // The windowed run's dump also says what it drew with, and what the bot played.
    auto dumped = [&] {
      nlohmann::json state = DumpState(world);
      state["window"] = {{"glVersion", window->glVersion()}, {"gles", window->gles()}, {"fullScreen", window->fullScreenNow()}};
      if (bot) state["bot"] = BotRecord(*bot);
      return engine::JsonText(state, 2) + "\n";
    };
    if (!options.dumpFile.empty() && !WriteTextFile(options.dumpFile, dumped())) {
      std::fprintf(stderr, "yulefire: cannot write the dump to '%s'\n", options.dumpFile.c_str());
      code = 5;
    }
  }
  return code;
}

}  // namespace yf
