// The blast step: 100 blast areas, each overlapping 50 destructible props. Target: the blasts'
// physics-step work stays at or under 2 ms per physics step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/register_types.h"
#include "combat/destroyable.h"
#include "combat/mine_explosion.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/storage/preferences.h"

namespace {

constexpr int kBlasts = 100;
constexpr int kPropsPerBlast = 50;
constexpr float kClusterSpacing = 40;  // blasts of radius 10 never reach a neighbour's props
constexpr float kPropHealth = 1e6f;

struct Arena {
  engine::World world;
  std::vector<yf::MineExplosion*> blasts;
  std::vector<yf::Destroyable*> props;

  explicit Arena(bool withBlasts = true) {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    world.AddService(std::make_unique<engine::Preferences>(nullptr)).SetInt("Difficulty", 0);
    world.AddService(std::make_unique<engine::Physics>());
    world.SetFixedDeltaTime(1.0f / 60.0f);
    world.SetScene(std::make_unique<engine::Scene>("Blasts"));
    engine::Scene& scene = world.scene();
    for (int b = 0; b < kBlasts; ++b) {
      const engine::Vec3 centre{float(b % 10) * kClusterSpacing, 0, float(b / 10) * kClusterSpacing};
      for (int i = 0; i < kPropsPerBlast; ++i) {
        // Props on a small spiral inside the blast sphere, static colliders on the ground.
        const float angle = float(i) * 2.4f;
        const float r = 1 + 7 * float(i) / kPropsPerBlast;
        engine::GameObject* o = scene.CreateObject("Prop");
        o->transform().SetPosition(centre + engine::Vec3{r * std::cos(angle), 0.5f, r * std::sin(angle)});
        o->AddComponent<engine::SphereCollider>();
        auto* d = o->AddComponent<yf::Destroyable>();
        d->health = kPropHealth;  // they outlive the benchmark: every step is a full damage pass
        props.push_back(d);
      }
      if (!withBlasts) continue;
      engine::GameObject* blast = scene.CreateObject("Blast");
      blast->transform().SetPosition(centre);
      auto* area = blast->AddComponent<yf::MineExplosion>();
      area->damage = 1;
      blasts.push_back(area);
    }
    world.Step(1.0f / 60.0f);  // start steps; colliders reach the physics world
  }

  std::vector<float> Health() const {
    std::vector<float> h;
    for (const yf::Destroyable* d : props) h.push_back(d->health);
    return h;
  }
  // 1 when every prop was found once per step.
  double HitsPerProp(const std::vector<float>& before, benchmark::IterationCount steps) const {
    double hits = 0;
    for (size_t i = 0; i < props.size(); ++i) hits += double(before[i] - props[i]->health);
    return hits / (double(props.size()) * double(steps));
  }
};

// The blasts' own work of one physics step: 100 sphere queries and 5000 damage calls.
void BM_BlastStep(benchmark::State& state) {
  Arena arena;
  const std::vector<float> before = arena.Health();
  for (auto _ : state) {
    for (yf::MineExplosion* b : arena.blasts) b->FixedUpdate();
  }
  state.counters["hits_per_prop_step"] = arena.HitsPerProp(before, state.iterations());
}
BENCHMARK(BM_BlastStep)->Unit(benchmark::kMillisecond);

// The sphere queries alone, to tell the physics share of the blast step from the damage model's.
void BM_BlastQueriesOnly(benchmark::State& state) {
  Arena arena;
  auto* physics = arena.world.Service<engine::Physics>();
  for (auto _ : state) {
    for (yf::MineExplosion* b : arena.blasts) {
      benchmark::DoNotOptimize(physics->OverlapSphere(b->transform().position(), b->size));
    }
  }
}
BENCHMARK(BM_BlastQueriesOnly)->Unit(benchmark::kMillisecond);

// One whole frame with one physics step over the same arena, for context.
void BM_FrameWithBlasts(benchmark::State& state) {
  Arena arena;
  const std::vector<float> before = arena.Health();
  for (auto _ : state) arena.world.Step(1.0f / 60.0f);
  state.counters["hits_per_prop_step"] = arena.HitsPerProp(before, state.iterations());
}
BENCHMARK(BM_FrameWithBlasts)->Unit(benchmark::kMillisecond);

// The same frame over the props alone: the difference to the frame above is what the blasts
// cost inside the game's own physics step.
void BM_FrameWithoutBlasts(benchmark::State& state) {
  Arena arena(false);
  for (auto _ : state) arena.world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithoutBlasts)->Unit(benchmark::kMillisecond);

}  // namespace
