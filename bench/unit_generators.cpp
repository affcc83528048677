// The per-frame cost of enemy generators: 20 generators beside 500 units tagged "AIUnit", with
// the enemy cap reached, so every creation turn counts the units and creates nothing (the
// steady state of a full arena). The units are counted only at a creation turn, once per cycle;
// the last benchmark shows what counting in every frame would cost instead.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/register_types.h"
#include "enemies/ai_unit.h"
#include "enemies/unit_generator.h"
#include "engine/core/engine.h"
#include "engine/storage/preferences.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kGenerators = 20;
constexpr int kUnits = 500;

struct Arena {
  engine::World world;
  std::vector<yf::UnitGenerator*> generators;

  explicit Arena(int generatorCount) {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    engine::GameRandom().Seed(7);
    auto& prefs = world.AddService(std::make_unique<engine::Preferences>(nullptr));
    prefs.SetInt("Difficulty", 3);  // the shortest cycles: the most creation turns
    prefs.SetInt("UnitCap", kUnits);
    world.SetScene(std::make_unique<engine::Scene>("Bench"));
    engine::Scene& s = world.scene();
    engine::GameObject* unit = s.CreateTemplate("Elf");
    unit->tag = "AIUnit";
    unit->AddComponent<yf::AIUnit>();
    for (int i = 0; i < kUnits; ++i) {
      engine::GameObject* u = s.CreateObject("Unit");
      u->tag = "AIUnit";
      u->AddComponent<yf::AIUnit>();
    }
    for (int i = 0; i < generatorCount; ++i) {
      engine::GameObject* o = s.CreateObject("Generator");
      o->transform().SetPosition({float(i) * 5, 0, 0});
      engine::GameObject* drop = s.CreateObject("Drop", o);
      engine::GameObject* part = s.CreateObject("Portal", o);
      auto* g = o->AddComponent<yf::UnitGenerator>();
      g->unitsToMake = {unit};
      g->activateObjects = {part};
      g->dropPosition = drop;
      generators.push_back(g);
    }
    for (int i = 0; i < 3; ++i) world.Step(kDt);
  }
};

// One frame of the whole arena, with and without the generators: the difference is theirs.
void RunFrames(benchmark::State& state, int generatorCount) {
  Arena a(generatorCount);
  long turns = 0;
  std::vector<int> phase(a.generators.size());
  for (auto _ : state) {
    for (size_t i = 0; i < a.generators.size(); ++i) phase[i] = a.generators[i]->creationPhase();
    a.world.Step(kDt);
    for (size_t i = 0; i < a.generators.size(); ++i) turns += phase[i] == 1 && a.generators[i]->creationPhase() == 2;
  }
  state.counters["units"] = double(a.world.CountWithTag("AIUnit"));
  state.counters["creation_turns_per_1000_frames"] = 1000.0 * double(turns) / double(state.iterations());
  state.counters["game_seconds"] = a.world.time().gameTime;
}

void BM_FrameWith20Generators(benchmark::State& state) { RunFrames(state, kGenerators); }
BENCHMARK(BM_FrameWith20Generators)->MinTime(2.0);

void BM_FrameWithoutGenerators(benchmark::State& state) { RunFrames(state, 0); }
BENCHMARK(BM_FrameWithoutGenerators)->MinTime(2.0);

// One count of the units, as a creation turn makes it.
void BM_CreationTurnCount(benchmark::State& state) {
  Arena a(kGenerators);
  for (auto _ : state) benchmark::DoNotOptimize(a.world.CountWithTag("AIUnit"));
}
BENCHMARK(BM_CreationTurnCount);

// For comparison only: what 20 generators would pay if each counted the units every frame.
void BM_CountingEveryFrameWouldCost(benchmark::State& state) {
  Arena a(kGenerators);
  for (auto _ : state) {
    for (int i = 0; i < kGenerators; ++i) benchmark::DoNotOptimize(a.world.CountWithTag("AIUnit"));
  }
}
BENCHMARK(BM_CountingEveryFrameWouldCost);

}  // namespace
