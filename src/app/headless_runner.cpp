#include "app/headless_runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/bot_driver.h"
#include "app/register_types.h"
#include "app/services.h"
#include "app/state_dump.h"
#include "app/trace_recorder.h"
#include "engine/ads/ad_frame.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/stop_signal.h"
#include "engine/core/world.h"
#include "engine/data/field_json.h"
#include "engine/data/scene_manager.h"
#include "engine/input/scripted_input.h"
#include "engine/input/screen.h"
#include "engine/storage/preferences.h"
#include "menu/desktop_settings.h"
#include "menu/display_settings.h"
#include "menu/graphics_settings.h"

namespace yf {

namespace {

// The frame count in double, so no conversion can overflow.
double FramesAsked(const AppOptions& options) {
  // Frames win over seconds. As a double the float 0.02 is slightly too small, so 2 s gives about
  // 100.000002; taking off 0.001 before rounding up makes that 100. A real part of a frame still
  // counts: 1 s at 0.3 is 3.33 and runs 4 frames.
  if (options.frames >= 0) return double(options.frames);
  const double seconds = options.seconds >= 0 ? options.seconds : 10.0;
  // dt is a float: 2 s of 0.02 is 100 frames, not 101.
  return std::ceil(seconds / double(options.dt) - 1e-3);
}

}  // namespace

// Caps a run that is too long, where RunLengthProblem reports it. The comparison comes before the
// cast because converting a double beyond the range of long is undefined, and the negated tests
// turn NaN into 0 frames.
long RunLength(const AppOptions& options) {
  if (!(options.dt > 0)) return 0;
  const double frames = FramesAsked(options);
  if (!(frames > 0)) return 0;
  return frames >= double(kMaxRunFrames) ? kMaxRunFrames : long(frames);
}

std::string RunLengthProblem(const AppOptions& options) {
  if (!std::isfinite(options.dt) || !(options.dt > 0) || options.dt > 1) {
    return "the frame delta must be above 0 and at most 1 as a 32-bit float";
  }
  const double frames = FramesAsked(options);
  if (!(frames <= double(kMaxRunFrames))) {
    char text[160];
    // Every digit: "1e+08 frames, more than the 100000000" would read as no more at all.
    std::snprintf(text, sizeof text, frames < 1e15 ? "the run would be %.0f frames, more than the %ld a run may have"
                                                   : "the run would be %.4g frames, more than the %ld a run may have",
                  frames, kMaxRunFrames);
    return text;
  }
  return "";
}

// Either kind of slash or a ".json" ending makes it a file: "hud.json" is a path, "MainMenu" a
// name.
bool IsSceneFile(const std::string& scene) {
  return scene.find('/') != std::string::npos || scene.find('\\') != std::string::npos ||
         (scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0);
}

// Binary mode keeps "\n" as it is on every platform. The flush comes before the state is read, so
// a write that fails late still returns false, as does a file that did not open.
bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return bool(out);
}

namespace {

// A refused value adds a message and the others are still stored.
void PresetPreferences(engine::World& world, const nlohmann::json& values, std::vector<std::string>& errors) {
  auto* prefs = world.Service<engine::Preferences>();
  if (!prefs) {
    errors.push_back("preferences: this run has no preferences store");
    return;
  }
  for (const auto& [key, v] : values.items()) {
    std::string problem;
    if (!StorePreference(*prefs, key, v, problem)) errors.push_back("preferences: " + problem);
  }
  prefs->Save();
}

// The window a recorded session was played in: its screen size, and the keyboard and mouse
// standing in for touches from the first frame on.
void PrepareRecordedSession(engine::World& world, const RecordingHeader& recorded) {
  if (auto* screen = world.Service<engine::Screen>(); screen && recorded.screenWidth > 0)
    screen->ReportSize(recorded.screenWidth, recorded.screenHeight);
  if (auto* input = dynamic_cast<engine::ScriptedInput*>(world.Service<engine::Input>()); input && recorded.desktop)
    input->UseDesktop();
}

}  // namespace

HeadlessResult RunHeadless(const AppOptions& given, InputScript* script, const nlohmann::json* preferences,
                           bool keepTrace) {
  AppOptions options = given;
  options.headless = true;
  HeadlessResult result;

  InputScript fromFile;
  if (!script && !options.inputScript.empty()) {
    if (!fromFile.LoadFile(options.inputScript, result.scriptErrors)) return result;
    script = &fromFile;
  }

  if (script) script->Rewind();
  // A recorded session brings its scene and seed; the command line's win.
  const RecordingHeader* recorded = script && script->recording().present ? &script->recording() : nullptr;
  // The scene a recording names is only ever a shipped scene's name, never a path from the file.
  const bool sceneFromRecording = recorded && options.scene.empty() && !recorded->scene.empty();
  if (sceneFromRecording) options.scene = recorded->scene;
  if (recorded && recorded->hasSeed && !options.seedGiven) options.seed = recorded->seed;
  RegisterAllTypes();
  // The run's world has a log of its own, empty; it echoes as its caller's log does (a test
  // that runs the game quietly keeps it quiet).
  const bool echo = engine::Log::echo();
  engine::World world;
  engine::Log::SetEcho(echo);
  world.random().Seed(options.seed);
  TraceRecorder trace(world, TraceOptions{options.traceFile, keepTrace});
  InstallServices(world, options);
  if (recorded) PrepareRecordedSession(world, *recorded);
  std::shared_ptr<PlayerBot> bot;
  engine::Lifetime countingRounds;
  if (options.bot) bot = StartBot(world, options.seed, options.botSkill);
  if (bot && (options.botTellsRounds || options.botRounds > 0)) {
    bot->OnRound.Subscribe(countingRounds, [&world, &options, n = 0L](const BotRound& r) mutable {
      ++n;
      if (options.botTellsRounds) {
        std::printf("bot round %ld: %s, score %d, %d kills, %.1f s, at %.1f s of the run\n", n,
                    r.victory ? "victory" : "defeat", r.score, r.kills, r.gameSeconds, world.time().realTime);
        std::fflush(stdout);
      }
      if (n == options.botRounds) world.Quit();
    });
  }
  auto* scenes = world.Service<engine::SceneManager>();
  if (preferences) PresetPreferences(world, *preferences, result.scriptErrors);
  // The player's stored sound and mouse settings, read as the game starts.
  ApplyStoredDesktopSettings(world);
  ApplyStoredGraphicsSettings(world);
  ApplyStoredDisplaySettings(world);

  const std::string scene = options.scene.empty() ? std::string("MainMenu") : options.scene;
  result.sceneLoaded = IsSceneFile(scene) && !sceneFromRecording ? scenes->LoadSceneFileNow(scene) : scenes->LoadSceneNow(scene);
  if (!result.sceneLoaded) {
    for (const auto& e : scenes->lastErrors()) result.loadErrors.push_back(e.ToString());
    if (result.loadErrors.empty()) result.loadErrors.push_back("'" + scene + "' is not a scene of the game");
  } else {
    // A recorded session runs each frame with the delta the window measured for it, and is as
    // long as it was, unless the run is given a length.
    static const std::vector<float> kNone;
    const std::vector<float>& deltas = script ? script->deltas() : kNone;
    const bool lengthGiven = options.frames >= 0 || options.seconds >= 0;
    const long frames = !deltas.empty() && !lengthGiven ? long(deltas.size()) : RunLength(options);
    double frameStart = 0;
    for (long f = 1; f <= frames && !world.quitRequested() && !engine::StopSignalled(); ++f) {
      const float dt = size_t(f) <= deltas.size() ? deltas[size_t(f - 1)] : options.dt;
      if (script) script->ApplyDue(world, f, frameStart, result.scriptErrors);
      // A playing full-screen ad holds the game's frames, as it does in the window.
      engine::StepWorldOrAd(world, dt);
      frameStart += double(dt);
      result.framesRun = f;
      if (options.statusEvery > 0 && f % options.statusEvery == 0) {
        std::printf("status: frame %ld, game time %.1f s, %zu objects\n", f, world.time().gameTime,
                    world.scene().objects().size());
        std::fflush(stdout);
      }
    }
  }
  StoreHighScoreAtExit(world);
  engine::Log::Summarize();  // warnings past the log's limit: one line saying how many
  result.dump = DumpState(world);
  if (bot) {
    result.dump["bot"] = BotRecord(*bot);
    StopBot(world);
  }
  result.traceWritten = trace.Finish();
  result.trace = trace.events();
  result.traceText = trace.Text();
  return result;
}

int RunHeadlessCommand(const AppOptions& given) {
  AppOptions options = given;
  options.botTellsRounds = true;
  engine::CatchStopSignals();
  HeadlessResult r = RunHeadless(options);
  int code = 0;
  for (const auto& e : r.scriptErrors) std::fprintf(stderr, "input: %s\n", e.c_str());
  for (const auto& e : r.loadErrors) std::fprintf(stderr, "error: %s\n", e.c_str());
  if (!r.loadErrors.empty()) code = 3;
  else if (!r.scriptErrors.empty() && r.framesRun == 0) code = 4;
  if (!options.dumpFile.empty() && !WriteTextFile(options.dumpFile, engine::JsonText(r.dump, 2) + "\n")) {
    std::fprintf(stderr, "error: cannot write the dump to '%s'\n", options.dumpFile.c_str());
    code = code ? code : 5;
  }
  if (!r.traceWritten) {
    std::fprintf(stderr, "error: cannot write the trace to '%s'\n", options.traceFile.c_str());
    code = code ? code : 5;
  }
  if (code == 0) {
    std::printf("ran %ld frames of '%s', game time %.3f s\n", r.framesRun, r.dump["scene"].get<std::string>().c_str(),
                r.dump["time"]["gameTime"].get<double>());
    if (r.dump.contains("bot")) {
      const auto& b = r.dump["bot"];
      std::printf("bot: %d rounds, %d victories, %d defeats, %d kills\n", b["rounds"].get<int>(),
                  b["victories"].get<int>(), b["defeats"].get<int>(), b["kills"].get<int>());
    }
  }
  return code;
}

}  // namespace yf
