// Costs of the platform services on the frame: the input step with touches and controllers, and
// a preferences save (the HUD saves at once whenever a new high score is reached).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"

namespace {

void BM_InputStepFiveTouchesTwoControllers(benchmark::State& state) {
  engine::World world;
  auto& input = engine::ScriptedInput::Install(world);
  input.ControllerConnected("Pad A");
  input.ControllerConnected("Pad B");
  for (int f = 0; f < 5; ++f) input.TouchDown(f, engine::Vec2(100.0f * f, 200));
  float x = 0;
  for (auto _ : state) {
    x += 1;
    for (int f = 0; f < 5; ++f) input.TouchMove(f, engine::Vec2(100.0f * f + x, 200));
    input.SetAxis("JoystickX", 0.5f, 0);
    input.PollInput(world);
    benchmark::DoNotOptimize(input.GetTouch(4).deltaPosition);
  }
}
BENCHMARK(BM_InputStepFiveTouchesTwoControllers);

void BM_PreferencesSaveTenKeys(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "yf-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  {
    engine::DataDirectory data(dir);
    engine::Preferences prefs(&data);
    for (int i = 0; i < 10; ++i) prefs.SetInt("Key" + std::to_string(i), i);
    int score = 0;
    for (auto _ : state) {
      prefs.SetInt("HighScore", ++score);
      benchmark::DoNotOptimize(prefs.Save());
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferencesSaveTenKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
