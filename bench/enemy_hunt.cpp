// The whole headless frame of the snow arena (the test level with its generators) while enemy
// units hunt the player: every unit walks on its navigation agent towards the player and looks
// for the player with a ray each frame, as a hunting unit does. Also the heap allocations of a
// steady-state frame (counted as bench_core_frame counts them).
//
//   bench_enemy_hunt --benchmark_filter=Hunting       50 and 500 units
//   bench_enemy_hunt --benchmark_filter=TestLevel     the level alone: time and allocations
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "allocation_counter.h"
#include "app/app_options.h"
#include "app/register_types.h"
#include "app/services.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/scene_manager.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWeaponMask = 1 | 2 | 4;  // the layers a unit's line of sight stops at

// Hunts the player: heads for where the player stands (a new order once the player has gone
// a metre from the last one) and casts a ray at the player every frame.
class Hunter : public engine::Component {
 public:
  engine::ObjectHandle player;
  engine::Vec3 ordered{1e9f};
  long seen = 0;

  void Update() {
    GameObject* p = player.Get();
    if (!p) return;
    const engine::Vec3 target = p->transform().position();
    if (engine::Distance(target, ordered) > 1) {
      if (auto* agent = GetComponent<engine::NavAgent>()) agent->SetDestination(target);
      ordered = target;
    }
    const engine::Vec3 eye = transform().position() + engine::Vec3(0, 1.5f, 0);
    engine::RaycastHit hit;
    if (physics && physics->Raycast(eye, target - eye, hit, 200, kWeaponMask) && hit.object == p) ++seen;
  }
  void Start() { physics = world().Service<engine::Physics>(); }

 private:
  using GameObject = engine::GameObject;
  engine::Physics* physics = nullptr;
};

struct Level {
  engine::World world;

  Level(int units, int warmUpFrames) {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    static bool registered = false;
    if (!registered) engine::Reflect<Hunter>("BenchHunter");
    registered = true;
    engine::GameRandom().Seed(11);
    yf::AppOptions options;
    options.headless = true;
    options.dataDir = (std::filesystem::temp_directory_path() / "yulefire-bench").string();
    yf::InstallServices(world, options);
    world.Service<engine::SceneManager>()->LoadSceneNow("SnowArena");
    engine::Scene& s = world.scene();
    engine::GameObject* player = world.FindWithTag("Player");
    const engine::GameObject* elf = s.FindTemplate("StandInElf");
    for (int i = 0; i < units && elf && player; ++i) {
      // A ring of units 20 to 60 from the player, all around.
      const float a = float(i) * 2.39996f, r = 20 + float(i % 41);
      const engine::Vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
      engine::GameObject* u = s.Instantiate(*elf, at, engine::IdentityRotation());
      u->AddComponent<engine::NavAgent>();
      u->AddComponent<Hunter>()->player = player;
    }
    for (int i = 0; i < warmUpFrames; ++i) world.Step(kDt);
  }
};

// The timed frame, apart so instruction counts can be taken of it alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*' bench_enemy_hunt ...
__attribute__((noinline)) void TimedFrame(engine::World& world) { world.Step(kDt); }

void RunFrames(benchmark::State& state, int units, int warmUpFrames) {
  Level level(units, warmUpFrames);
  const auto& objects = level.world.scene().objects();
  const long before = g_allocations.load();
  long quietAllocs = 0, quietFrames = 0;
  for (auto _ : state) {
    const long start = g_allocations.load();
    const engine::GameObject* newest = objects.empty() ? nullptr : objects.back().get();
    TimedFrame(level.world);
    // A frame whose newest object is the same created nothing (objects only join at the end).
    if (!objects.empty() && objects.back().get() == newest) {
      quietAllocs += g_allocations.load() - start;
      ++quietFrames;
    }
  }
  state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
  state.counters["allocs_per_frame_creating_nothing"] = double(quietAllocs) / double(std::max(quietFrames, 1L));
  state.counters["frames_creating_nothing"] = double(quietFrames);
  state.counters["units"] = double(level.world.CountWithTag("AIUnit"));
  state.counters["objects"] = double(level.world.scene().objects().size());
}

// Two seconds in: loaded, started, every unit on its way.
void BM_HuntingFrame(benchmark::State& state) { RunFrames(state, int(state.range(0)), 120); }
BENCHMARK(BM_HuntingFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(2);

// Three minutes in: the generators have filled the arena up to the enemy cap.
void BM_TestLevelFrame(benchmark::State& state) { RunFrames(state, 0, 3 * 60 * 60); }
BENCHMARK(BM_TestLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
