// Frame dispatch to many idle components, and copying/destroying template trees.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "allocation_counter.h"
#include "engine/core/engine.h"

namespace {

class Idle : public engine::Component {
 public:
  int frames = 0;
  // DoNotOptimize keeps the increment alive, so the benchmark times a real call into each
  // component.
  void Update() { benchmark::DoNotOptimize(++frames); }
};

class Tuned : public engine::Component {
 public:
  float speed = 1;
  int count = 2;
  engine::ObjectHandle buddy;
  static void Register() {
    engine::Reflect<Tuned>("BenchTuned").Field("speed", &Tuned::speed).Field("count", &Tuned::count)
        .Field("buddy", &Tuned::buddy);
  }
};

void BM_FrameStepDispatch(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::World world;
  world.SetScene(std::make_unique<engine::Scene>("Bench"));
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) world.scene().CreateObject("idle")->AddComponent<Idle>();
  for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);  // start steps and list growth
  // Read after the three warm-up steps, so building the scene and the first frames' growth stay
  // out of allocs_per_frame.
  const long before = g_allocations.load();
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["allocs_per_frame"] =
      double(g_allocations.load() - before) / double(state.iterations());
  // The rate flag gives n times the iterations per second, and the inversion turns that into
  // seconds per component, printed with an SI prefix: a 0.3 ms frame over 30000 components reads
  // as 10 n.
  state.counters["ns_per_component"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStepDispatch)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_CopyAndDestroyTemplates(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Tuned::Register();
  engine::World world;
  world.SetScene(std::make_unique<engine::Scene>("Bench"));
  engine::Scene& scene = world.scene();
  engine::GameObject* root = scene.CreateTemplate("Unit");
  root->AddComponent<Tuned>();
  engine::GameObject* parent = root;
  for (int i = 1; i < 10; ++i) {
    // Parts 3, 6 and 9 hang from the root and the others from the part before them, which gives
    // the branches 1-2, 3-4-5, 6-7-8 and 9: ten objects per copy.
    engine::GameObject* child = scene.CreateTemplate("Part", i % 3 == 0 ? root : parent);
    child->AddComponent<Tuned>()->buddy = root;
    parent = child;
  }
  std::vector<engine::GameObject*> copies;
  copies.reserve(1000);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      copies.push_back(scene.Instantiate(*root, {float(i), 0, 0}, engine::IdentityRotation()));
    }
    for (engine::GameObject* c : copies) world.Destroy(c);
    // The pointers are dropped before the step that ends the copies' lives. That step is timed
    // too, so an iteration pays for removing its own 10000 objects.
    copies.clear();
    world.Step(1.0f / 60);  // destruction happens at the end of the frame
  }
}
BENCHMARK(BM_CopyAndDestroyTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
