// What the snow arena asks of the renderer in the view from the player's start: the draw
// calls, meshes and triangles of a frame, and how long a headless frame with its draw list
// planned takes (the list the GL renderer would draw, built by the null renderer from the
// same scene). Under software GL the triangles are much of a frame's cost.
//
//   bench_render_arena       counters: drawCalls, instances, triangles
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/app_options.h"
#include "app/register_types.h"
#include "app/services.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/scene_manager.h"
#include "engine/render/renderer.h"

namespace {

void BM_PlanArenaFrameFromTheStart(benchmark::State& state) {
  engine::Log::SetEcho(false);
  yf::RegisterAllTypes();
  engine::GameRandom().Seed(1);
  engine::World world;
  yf::AppOptions options;
  options.headless = true;
  options.dataDir = (std::filesystem::temp_directory_path() / "yulefire-bench").string();
  yf::InstallServices(world, options);
  world.Service<engine::SceneManager>()->LoadSceneNow("SnowArena");
  world.Step(1.0f / 60);
  auto* renderer = world.Service<engine::Renderer>();
  for (auto _ : state) {
    world.Step(1.0f / 60);
    // The null renderer plans the last frame's draw list when its counts are read.
    benchmark::DoNotOptimize(renderer->stats().triangles);
  }
  const engine::RenderStats& s = renderer->stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = double(s.triangles);
}
BENCHMARK(BM_PlanArenaFrameFromTheStart)->Unit(benchmark::kMillisecond);

}  // namespace
