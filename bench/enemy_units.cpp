// Enemy units hunting the player in an open arena: half walk on navigation agents, half fly on
// rigid bodies; the player circles the middle, so walkers get a new meeting point every frame.
// Flyers fire led icicles, walkers strike. Targets (one core):
//   the AI steps' own cost per unit per frame   <= 1 µs       (BM_AISteps)
//   the whole frame with 500 units              <= 2.08 ms    (BM_Frame/500: 8 × real time at 60 Hz)
//   growth from 50 to 500 units                 <= 12 ×       (BM_Frame/50 against /500)
//   heap allocations per frame, steady state    0 apart from the projectiles created
//                                                             (BM_FrameHoldingFire, allocs_per_shot)
//
//   build/bench/bench_enemy_units [--benchmark_repetitions=3]   (pin it: taskset -c 3 ...)
//
// Measured on one pinned core of a busy 15-core machine (median of 3): BM_AISteps 690 ns per
// unit at 500 (670 at 50); BM_Frame/500 1.80 ms, BM_Frame/50 0.169 ms, so 10.6 × for 10 × the
// units; firing, 24.4 allocations per shot created (the copy of the shot template) and nothing
// else of the game's. Holding fire, 0.19 allocations a frame in a short run, 0.032 over 6000
// frames (500 units) and 0.0013 (50): all of them Bullet's solver growing its pools to a new
// largest island, which ends once the pack has settled. Before kinematic bodies with an
// off-centre collider stopped using compound shapes, walkers touched by flyers cost 1.5
// allocations a frame over the same 6000 frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/register_types.h"
#include "combat/destroyable.h"
#include "combat/shot.h"
#include "enemies/ai_unit.h"
#include "engine/core/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/storage/preferences.h"
#include "player/custom_player.h"

// Every heap allocation of the process, the physics and navigation libraries' included: they
// all end in malloc.
namespace {
std::atomic<long> g_allocations{0};
}  // namespace
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* malloc(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  *out = __libc_memalign(alignment, n);
  return *out ? 0 : 12;  // ENOMEM
}
void* aligned_alloc(size_t alignment, size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n);
}
}

namespace {

using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;  // one physics step per frame
constexpr float kHalfArena = 100;
constexpr float kPlayerCircle = 20;
constexpr float kPlayerSpeed = 4;
// 10 s: every unit past its first attack checks, flyers at full speed, the pack around the
// player and the engine's contact lists at their working size.
constexpr int kWarmUpFrames = 600;

// Moves the player round the middle of the arena on its kinematic body.
class PlayerPath : public engine::Component {
 public:
  void Update() {
    angle += kPlayerSpeed / kPlayerCircle * time().deltaTime;
    transform().SetPosition({kPlayerCircle * std::cos(angle), 1, kPlayerCircle * std::sin(angle)});
  }
  float angle = 0;
};

class ShotCounter {
 public:
  void ObjectCreated(engine::World&, engine::GameObject& o) {
    if (o.name == "Icicle") ++shots;
  }
  long shots = 0;
};

struct Arena {
  engine::World world;
  std::vector<yf::AIUnit*> units;
  PlayerPath* path = nullptr;
  ShotCounter counter;
  engine::Lifetime counting;  // the counter hears the world as long as the arena stands

  Arena(int count, bool fire) {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    engine::Reflect<PlayerPath>("PlayerPath");
    engine::GameRandom().Seed(7);
    world.AddService(std::make_unique<engine::Preferences>(nullptr)).SetInt("Difficulty", 0);
    world.AddService(std::make_unique<engine::Navigation>());
    world.AddService(std::make_unique<engine::Physics>());
    world.SetFixedDeltaTime(kDt);
    world.SetScene(std::make_unique<engine::Scene>("Arena"));
    world.OnObjectCreated.Subscribe(counting, [this](engine::World& w, engine::GameObject& o) { counter.ObjectCreated(w, o); });
    engine::Scene& scene = world.scene();

    engine::GameObject* floor = scene.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {2 * kHalfArena, 1, 2 * kHalfArena};
    scene.CreateObject("NavMesh")->AddComponent<engine::NavMeshSettings>()->cellSize = 0.5f;
    world.Service<engine::Navigation>()->BuildNavMesh(scene);

    engine::GameObject* player = scene.CreateObject("Player");
    player->tag = "Player";
    player->SetLayer(2);
    player->transform().SetPosition({kPlayerCircle, 1, 0});
    player->AddComponent<engine::CapsuleCollider>()->isTrigger = true;
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    player->AddComponent<yf::CustomPlayer>()->health = 1e30f;  // it never falls
    path = player->AddComponent<PlayerPath>();

    engine::GameObject* icicle = scene.CreateTemplate("Icicle");
    auto* shot = icicle->AddComponent<yf::Shot>();
    shot->shotSpeed = 24;
    shot->damage = 1;
    shot->destroyByTime = true;
    shot->destroyTime = 1;
    icicle->AddComponent<engine::Rigidbody>()->useGravity = false;
    icicle->AddComponent<engine::SphereCollider>()->isTrigger = true;

    engine::Random placement(99);
    for (int i = 0; i < count; ++i) {
      const bool walker = i % 2 == 0;
      const Vec3 at{placement.Range(-kHalfArena + 5, kHalfArena - 5), walker ? 0.0f : placement.Range(3.0f, 12.0f),
                    placement.Range(-kHalfArena + 5, kHalfArena - 5)};
      engine::GameObject* o = scene.CreateObject(walker ? "Walker" : "Flyer");
      o->tag = "AIUnit";
      o->transform().SetPosition(at);
      auto* body = o->AddComponent<engine::Rigidbody>();
      if (walker) {
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        body->isKinematic = true;
        o->AddComponent<engine::NavAgent>()->speed = 3;
      } else {
        o->AddComponent<engine::SphereCollider>()->radius = 0.6f;
        body->useGravity = false;
        body->drag = 1;
        body->constraints = engine::kFreezeRotation;
      }
      auto* unit = o->AddComponent<yf::AIUnit>();
      unit->gaurdMode = false;
      unit->gaurdProbability = -1;  // every unit hunts
      unit->animator = o->AddComponent<engine::Animator>();
      // Each holds off at its own range, so the pack rings the player rather than piling up.
      unit->standoffDistance = 5 + float(i % 10) * 3;
      unit->firingRange = fire ? unit->standoffDistance + 10 : 0;
      unit->rateOfFire = 2;
      if (walker) {
        unit->physicalAttack = true;
      } else {
        unit->primaryWeapon = icicle;
        engine::GameObject* muzzle = scene.CreateObject("Muzzle", o);
        muzzle->transform().SetLocalPosition({0, 0, 0.8f});
        unit->firePoints.push_back(muzzle);
      }
      auto* d = o->AddComponent<yf::Destroyable>();
      d->team = 2;
      d->health = 1e30f;
      units.push_back(unit);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kDt);
  }
  ~Arena() { counting.End(); }
};

// The AI steps alone, each frame's worth: the player moves on, then every unit's frame step
// (velocity, steering with its meeting point, the central part). Physics does not run, so
// this is the units' own work, including the engine calls they make (agent destinations,
// body velocities, animator states).
void BM_AISteps(benchmark::State& state) {
  Arena arena(int(state.range(0)), true);
  double seconds = 0;
  for (auto _ : state) {
    arena.path->Update();
    const auto t0 = std::chrono::steady_clock::now();
    for (yf::AIUnit* u : arena.units) u->Update();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ns_per_unit"] = seconds * 1e9 / (double(state.iterations()) * double(arena.units.size()));
}
BENCHMARK(BM_AISteps)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Whole frames: input, starts, one physics step with navigation and contacts, frame steps,
// attack checks, end of frame. Flyers fire, walkers strike.
void BM_Frame(benchmark::State& state) {
  Arena arena(int(state.range(0)), true);
  const long shotsBefore = arena.counter.shots;
  const long allocsBefore = g_allocations.load();
  for (auto _ : state) arena.world.Step(kDt);
  const double frames = double(state.iterations());
  const double shots = double(arena.counter.shots - shotsBefore);
  const double allocs = double(g_allocations.load() - allocsBefore);
  state.counters["shots_per_frame"] = shots / frames;
  state.counters["allocs_per_frame"] = allocs / frames;
  state.counters["allocs_per_shot"] = shots > 0 ? allocs / shots : 0;
}
BENCHMARK(BM_Frame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same frames with every unit hunting but holding fire: nothing is created, so nothing
// may be allocated.
void BM_FrameHoldingFire(benchmark::State& state) {
  Arena arena(int(state.range(0)), false);
  const long allocsBefore = g_allocations.load();
  for (auto _ : state) arena.world.Step(kDt);
  state.counters["allocs_per_frame"] = double(g_allocations.load() - allocsBefore) / double(state.iterations());
}
BENCHMARK(BM_FrameHoldingFire)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
