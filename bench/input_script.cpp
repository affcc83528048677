// A long input script costs a frame only the events it applies: 100,000 events over 60,000
// frames (one run of 1000 s at 60 frames a second).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "engine/core/engine.h"

namespace {

void BM_InputScriptRun(benchmark::State& state) {
  const long events = state.range(0), frames = 60000;
  nlohmann::json list = nlohmann::json::array();
  for (long i = 0; i < events; ++i) {
    // Frame events and timed events, spread over the run; each is a virtual button change.
    nlohmann::json e = {{"type", i % 2 ? "virtualButtonDown" : "virtualButtonUp"}, {"name", "Fire"}};
    if (i % 3) e["frame"] = 1 + i * frames / events;
    else e["time"] = double(i * frames / events) / 60.0;
    list.push_back(e);
  }
  yf::InputScript script;
  std::vector<std::string> errors;
  if (!script.Parse(list, errors)) state.SkipWithError("the script does not parse");
  engine::World world;  // no input service: each event reports a problem, which is cheap
  for (auto _ : state) {
    script.Rewind();
    size_t problems = 0;
    for (long frame = 1; frame <= frames; ++frame) {
      errors.clear();
      script.ApplyDue(world, frame, double(frame - 1) / 60.0, errors);
      problems += errors.size();
    }
    benchmark::DoNotOptimize(problems);
  }
}
BENCHMARK(BM_InputScriptRun)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
