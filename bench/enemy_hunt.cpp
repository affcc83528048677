// The whole headless frame of the snow arena (the test level with its generators) while enemy
// units hunt the player. Two kinds of unit:
//   - the game's own units, made from the shipped unit templates (snow brutes, ice drones and
//     icicle turrets in turn, as the generators make them), every one a seeker that hunts,
//     holds off, turns and attacks with its projectiles or strikes;
//   - a simple hunter (a capsule with a hat, a health bar and a navigation agent) that heads for
//     the player and looks for the player with a ray every frame, the same work in any version
//     of the game, so figures of older builds can be set beside it.
// Also the heap allocations of a steady-state frame (counted as bench_core_frame counts them).
//
//   bench_enemy_hunt --benchmark_filter=RealUnits     50 and 500 of the game's units
//   bench_enemy_hunt --benchmark_filter=HuntingFrame  50 and 500 simple hunters
//   bench_enemy_hunt --benchmark_filter=SameFrames    50 and 500 of each over a fixed run of frames
//   bench_enemy_hunt --benchmark_filter=TestLevel     the level alone: time and allocations
//   bench_enemy_hunt --benchmark_filter=Fight         500 of the game's units fighting: allocations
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
#include "engine/physics/bullet_blocks.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "combat/destroyable.h"
#include "combat/shot.h"
#include "enemies/ai_unit.h"
#include "player/custom_player.h"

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

// The simple hunter's body: a capsule with a hat and a floating health bar.
engine::GameObject* MakeSimpleHunter(engine::Scene& s) {
  engine::GameObject* elf = s.CreateTemplate("SimpleHunter");
  elf->tag = "AIUnit";
  auto* d = elf->AddComponent<yf::Destroyable>();
  d->health = 20;
  d->team = 2;
  d->score = 5;
  d->displayHealthBar = true;
  auto* capsule = elf->AddComponent<engine::CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.6f;
  capsule->center = {0, 0.8f, 0};
  auto* body = elf->AddComponent<engine::MeshRenderer>();
  body->mesh = "capsule";
  body->color = {0.2f, 0.55f, 0.25f, 1};
  body->offset = {0, 0.8f, 0};
  body->scale = {0.8f, 0.8f, 0.8f};
  engine::GameObject* hat = s.CreateTemplate("Hat", elf);
  hat->transform().SetLocalPosition({0, 1.75f, 0});
  auto* cone = hat->AddComponent<engine::MeshRenderer>();
  cone->mesh = "cone";
  cone->color = {0.8f, 0.1f, 0.12f, 1};
  cone->scale = {0.45f, 0.5f, 0.45f};
  return elf;
}

enum class Units { kSimpleHunters, kGameUnits };

struct Level {
  engine::World world;

  Level(int units, int warmUpFrames, Units kind = Units::kSimpleHunters) {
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
    if (auto* p = player ? player->GetComponent<yf::CustomPlayer>() : nullptr) p->health = 1e30f;  // never falls
    const engine::GameObject* hunter = kind == Units::kSimpleHunters ? MakeSimpleHunter(s) : nullptr;
    const engine::GameObject* gameUnits[] = {s.FindTemplate("SnowBrute"), s.FindTemplate("IceDrone"),
                                             s.FindTemplate("IcicleTurret")};
    for (int i = 0; i < units && player; ++i) {
      // A ring of units 20 to 60 from the middle, all around.
      const float a = float(i) * 2.39996f, r = 20 + float(i % 41);
      const engine::Vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
      if (hunter) {
        engine::GameObject* u = s.Instantiate(*hunter, at, engine::IdentityRotation());
        u->AddComponent<engine::NavAgent>();
        u->AddComponent<Hunter>()->player = player;
        continue;
      }
      const engine::GameObject* unit = gameUnits[i % 3];
      if (!unit) continue;
      engine::GameObject* u = s.Instantiate(*unit, at, engine::IdentityRotation());
      if (auto* ai = u->GetComponent<yf::AIUnit>()) {
        ai->gaurdMode = false;
        ai->gaurdProbability = -1;  // every unit a seeker
      }
      // The level's hazards and the units' own shots do not thin the pack.
      if (auto* d = u->GetComponent<yf::Destroyable>()) d->health = 1e30f;
    }
    for (int i = 0; i < warmUpFrames; ++i) world.Step(kDt);
  }
};

// The timed frame, apart so instruction counts can be taken of it alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*' bench_enemy_hunt ...
__attribute__((noinline)) void TimedFrame(engine::World& world) { world.Step(kDt); }

void RunFrames(benchmark::State& state, int units, int warmUpFrames, Units kind = Units::kSimpleHunters) {
  Level level(units, warmUpFrames, kind);
  const auto& objects = level.world.scene().objects();
  const long before = g_allocations.load();
  long quietAllocs = 0, quietFrames = 0;
  bool createdLastFrame = true;
  for (auto _ : state) {
    const long start = g_allocations.load();
    const engine::GameObject* newest = objects.empty() ? nullptr : objects.back().get();
    TimedFrame(level.world);
    // A frame whose newest object is the same created nothing (objects only join at the end);
    // what the last frame created starts in this one, so that frame is left out too.
    const bool created = objects.empty() || objects.back().get() != newest;
    if (!created && !createdLastFrame) {
      quietAllocs += g_allocations.load() - start;
      ++quietFrames;
    }
    createdLastFrame = created;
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

// The same 600 frames (2 to 12 seconds in) in every run, so builds can be set side by side by
// time: a timed run's length otherwise follows the build's speed, and later frames cost more.
void BM_HuntingFrameSameFrames(benchmark::State& state) { RunFrames(state, int(state.range(0)), 120); }
BENCHMARK(BM_HuntingFrameSameFrames)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Ten seconds in: the game's units have come near and attack the player.
void BM_RealUnitsHuntingFrame(benchmark::State& state) {
  RunFrames(state, int(state.range(0)), 600, Units::kGameUnits);
}
BENCHMARK(BM_RealUnitsHuntingFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(2);

// The same 300 frames (10 to 15 seconds in) in every run, for instruction counts of builds side
// by side.
void BM_RealUnitsSameFrames(benchmark::State& state) { RunFrames(state, int(state.range(0)), 600, Units::kGameUnits); }
BENCHMARK(BM_RealUnitsSameFrames)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The same 300 frames 30 to 35 seconds in: the units stand packed round the player and fight.
void BM_RealUnitsLaterSameFrames(benchmark::State& state) {
  RunFrames(state, int(state.range(0)), 1800, Units::kGameUnits);
}
BENCHMARK(BM_RealUnitsLaterSameFrames)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A fight: the game's units firing at the player, the shots flying, hitting and going, and the
// level's props shot to pieces and put back, over 3,000 frames (50 seconds) after a minute of
// it; every frame's heap allocations counted, with the worst frame and how many frames
// allocated at all. The first minute is the warm-up: kept copies and records grow until they
// hold as many as are ever alive at once (a new peak of shots in flight, the first time a prop
// is shot down and put back).
void BM_FightAllocations(benchmark::State& state) {
  Level level(int(state.range(0)), 0, Units::kGameUnits);
  // Counting shots from the start, so the warm-up has seen every list at its size.
  long shots = 0;
  engine::Lifetime listening;
  level.world.OnObjectCreated.Subscribe(listening, [&shots](engine::World&, engine::GameObject& object) {
    if (object.GetComponent<yf::Shot>()) ++shots;
  });
  for (int i = 0; i < 60 * 60; ++i) level.world.Step(kDt);
  shots = 0;
  const long before = g_allocations.load();
  const long bulletBefore = engine::BulletHeapBlocks();
  long framesAllocating = 0, most = 0;
  for (auto _ : state) {
    const long start = g_allocations.load();
    TimedFrame(level.world);
    const long made = g_allocations.load() - start;
    if (made > 0) ++framesAllocating;
    most = std::max(most, made);
  }
  state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(state.iterations());
  state.counters["frames_allocating"] = double(framesAllocating);
  // Bullet's own blocks come from malloc, not operator new: counted apart.
  state.counters["bullet_heap_blocks_per_frame"] =
      double(engine::BulletHeapBlocks() - bulletBefore) / double(state.iterations());
  state.counters["most_allocs_in_a_frame"] = double(most);
  state.counters["frames"] = double(state.iterations());
  state.counters["shots_per_frame"] = double(shots) / double(state.iterations());
  state.counters["units"] = double(level.world.CountWithTag("AIUnit"));
}
BENCHMARK(BM_FightAllocations)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Three minutes in: the generators have filled the arena up to the enemy cap.
void BM_TestLevelFrame(benchmark::State& state) { RunFrames(state, 0, 3 * 60 * 60); }
BENCHMARK(BM_TestLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
