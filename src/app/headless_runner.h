#pragma once
// The headless runner: a scene (by name or file) run for a fixed number of frames of a fixed
// delta, with scripted input, seeded randomness, and a final dump and an event trace.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "app/input_script.h"

namespace yf {

struct HeadlessResult {
  bool sceneLoaded = false;
  std::vector<std::string> loadErrors;    // the scene's level-data problems
  std::vector<std::string> scriptErrors;  // input-script problems (parse and run time)
  long framesRun = 0;
  nlohmann::json dump;
  // The trace, when kept (see RunHeadless); --trace FILE is written as the run goes.
  std::vector<nlohmann::json> trace;
  std::string traceText;
  bool traceWritten = true;  // false: options.traceFile could not be written
};

// The most frames one run may have (over 19 days of 1/60 s frames).
inline constexpr long kMaxRunFrames = 100'000'000;

// The number of frames a run of these options lasts (--frames, else --seconds / --dt, else 10 s),
// at most kMaxRunFrames.
long RunLength(const AppOptions& options);
// "" when the run length and frame delta of `options` make a run, else what is wrong with them:
// a frame delta that is not above 0 and at most 1 as the float it is used as, or more frames
// than kMaxRunFrames.
std::string RunLengthProblem(const AppOptions& options);

// A shipped scene name, or a file: anything with a path separator or ending in ".json".
bool IsSceneFile(const std::string& scene);

// Runs `options` headless. `script` (may be null) is the input script; when null and
// options.inputScript is set, that file is read. `preferences` (may be null): values written
// to the preferences store before the scene loads, as a JSON object of ints, floats, strings.
// The trace goes to options.traceFile as it happens (when set); it is held in memory, in
// `trace` and `traceText`, only when `keepTrace` asks for it, so a long run costs no memory.
HeadlessResult RunHeadless(const AppOptions& options, InputScript* script = nullptr,
                           const nlohmann::json* preferences = nullptr, bool keepTrace = false);

// --headless from the command line: runs, writes --dump and --trace, returns the exit code
// (0 ran, 3 the scene did not load, 4 the input script is invalid, 5 an output cannot be written).
int RunHeadlessCommand(const AppOptions& options);

bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace yf
