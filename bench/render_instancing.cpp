// A scene of 500 enemy units built from repeated meshes: how many draw calls a frame takes
// (instancing keeps it far below one per mesh) and how long planning and drawing it lasts.
// The GL case needs a display (run under `xvfb-run -a`); without one it reports an error.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gui.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/window.h"

namespace {

using namespace engine;

// Five meshes per unit in two material patterns, a beam on every tenth unit, a snowy floor.
void BuildArena(World& world) {
  world.SetScene(std::make_unique<Scene>("Arena"));
  Scene& s = world.scene();
  GameObject* cam = s.CreateObject("Camera");
  cam->transform().SetPosition({25, 18, -20});
  cam->transform().SetEulerAngles({35, 0, 0});
  cam->AddComponent<Camera>();
  auto* floor = s.CreateObject("Floor")->AddComponent<MeshRenderer>();
  floor->mesh = "plane";
  floor->texture = "snow";
  floor->gameObject().transform().SetLocalScale({8, 1, 8});
  const char* parts[] = {"capsule", "sphere", "box", "box", "cone"};
  for (int i = 0; i < 500; ++i) {
    GameObject* unit = s.CreateObject("Unit" + std::to_string(i));
    unit->transform().SetPosition({float(i % 25) * 2, 1, float(i / 25) * 2});
    float y = 0;
    for (const char* part : parts) {
      GameObject* p = s.CreateObject(part, unit);
      p->transform().SetLocalPosition({0, y, 0});
      p->transform().SetLocalScale(Vec3(0.6f));
      y += 0.4f;
      auto* r = p->AddComponent<MeshRenderer>();
      r->mesh = part;
      r->color = Color(0.3f + float(i % 5) * 0.1f, 0.4f, 0.8f, 1);
      r->texture = i % 2 ? "ice" : "wrappingPaper";
    }
    if (i % 10 == 0) {
      auto* beam = unit->AddComponent<LineRenderer>();
      beam->SetPositions({unit->transform().position(), unit->transform().position() + Vec3(0, 0, 3)});
    }
  }
}

void Report(benchmark::State& state, const Renderer& r) {
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["instances"] = r.stats().instances;
  state.counters["triangles"] = double(r.stats().triangles);
  if (r.stats().drawCalls > 100) state.SkipWithError("more than 100 draw calls for 500 units");
}

void BM_PlanFrameOf500Units(benchmark::State& state) {
  World world;
  world.AddService(std::make_unique<Screen>(1280, 720));
  world.AddService(std::make_unique<GuiPass>());
  auto& r = world.AddService<Renderer>(CreateNullRenderer());
  BuildArena(world);
  // The null renderer plans a frame only when its statistics are read: each timed frame reads
  // them, so the plan is part of what is timed.
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(r.stats().drawCalls);
  }
  Report(state, r);
}
BENCHMARK(BM_PlanFrameOf500Units)->Unit(benchmark::kMillisecond);

void BM_GlFrameOf500Units(benchmark::State& state) {
  WindowOptions wo;
  wo.vsync = false;
  wo.shaderDir = std::string(YF_ASSETS_DIR) + "/shaders";
  std::string error;
  auto window = Window::Open(wo, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    World world;
    world.AddService(std::make_unique<Screen>(1280, 720));
    world.AddService(std::make_unique<GuiPass>());
    auto renderer = CreateGlRenderer(*window, &error);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto& r = world.AddService<Renderer>(std::move(renderer));
    BuildArena(world);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    Report(state, r);
  }
}
BENCHMARK(BM_GlFrameOf500Units)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
