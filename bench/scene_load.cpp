// Loading and starting a level-sized scene: 5,000 objects with 3 components each, read from
// level-data text, validated, made the running scene and given its first frame (start steps).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/core/engine.h"
#include "engine/data/scene_loader.h"

namespace {

// Tuning values of every kind and a reference, so the loader does its real work per field.
class Crate : public engine::Component {
 public:
  int hits = 3;
  float weight = 1;
  std::string label;
  engine::Vec3 offset{0};
  engine::ObjectHandle anchor;
  void Start() { ++started; }
  int started = 0;
};

class Glow : public engine::Component {
 public:
  engine::Vec4 color{1};
  float radius = 1;
  bool on = true;
  void Update() {}
};

class Tally : public engine::Component {
 public:
  std::vector<int> counts;
  engine::TemplateRef drop;
};

void Register() {
  yf::RegisterAllTypes();
  engine::Reflect<Crate>("BenchCrate")
      .Field("hits", &Crate::hits).Field("weight", &Crate::weight).Field("label", &Crate::label)
      .Field("offset", &Crate::offset).Field("anchor", &Crate::anchor);
  engine::Reflect<Glow>("BenchGlow").Field("color", &Glow::color).Field("radius", &Glow::radius).Field("on", &Glow::on);
  engine::Reflect<Tally>("BenchTally").Field("counts", &Tally::counts).Field("drop", &Tally::drop);
}

std::string SceneText(int objects) {
  std::string s = R"({"templates": [{"name": "Drop", "components": [{"type": "BenchGlow"}]}], "objects": [)";
  for (int i = 0; i < objects; ++i) {
    const std::string n = std::to_string(i);
    if (i) s += ",";
    s += R"({"name": "Crate)" + n + R"(", "tag": "Prop", "layer": 3, "position": [)" + n + R"(, 0, 1], "rotation": [0, 45, 0],
      "components": [
        {"type": "BenchCrate", "hits": 5, "weight": 2.5, "label": "crate )" + n + R"(", "offset": [0, 1, 0], "anchor": "Crate0"},
        {"type": "BenchGlow", "color": [1, 0.5, 0.2, 1], "radius": 3},
        {"type": "BenchTally", "counts": [1, 2, 3], "drop": "Drop"}]})";
  }
  return s + "]}";
}

void BM_LoadAndStartScene(benchmark::State& state) {
  Register();
  engine::Log::SetEcho(false);
  const std::string text = SceneText(int(state.range(0)));
  for (auto _ : state) {
    auto world = std::make_unique<engine::World>();
    engine::LoadResult r = engine::LoadSceneText(text, "bench.json", {});
    if (!r.ok()) {
      state.SkipWithError("the bench scene did not load");
      return;
    }
    world->SetScene(std::move(r.scene));
    world->Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(world->scene().objects().size());
    state.PauseTiming();  // tearing the world down is not part of loading
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadAndStartScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
