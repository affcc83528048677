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

// A save of a store of `keys` ints and `textBytes` of one text, as the HUD makes on a new high score.
void SaveStore(benchmark::State& state, int keys, size_t textBytes) {
  std::string dir = (std::filesystem::temp_directory_path() / "yf-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  {
    engine::DataDirectory data(dir);
    engine::Preferences prefs(&data);
    for (int i = 0; i < keys; ++i) prefs.SetInt("Key" + std::to_string(i), i);
    if (textBytes > 0) prefs.SetString("Notes", std::string(textBytes, 'n'));
    int score = 0;
    for (auto _ : state) {
      prefs.SetInt("HighScore", ++score);
      if (!prefs.Save()) state.SkipWithError("the save was refused");
    }
  }
  std::filesystem::remove_all(dir);
}

void BM_PreferencesSaveTenKeys(benchmark::State& state) { SaveStore(state, 10, 0); }
BENCHMARK(BM_PreferencesSaveTenKeys)->Unit(benchmark::kMicrosecond);

// The largest store a save writes (just under its 1 MB limit): the most a save can cost.
void BM_PreferencesSaveFullStore(benchmark::State& state) { SaveStore(state, 10, (1u << 20) - 2048); }
BENCHMARK(BM_PreferencesSaveFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
