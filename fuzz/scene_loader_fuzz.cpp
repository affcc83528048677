// Any bytes as a scene file: the loader must report problems, never crash, hang or leak. A
// scene that loads is also run for a frame, dumped and traced, so what it builds is sound too.
#include "engine/data/scene_loader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yffuzz::SetUpOnce();
  yffuzz::Outputs out;
  // The shipped assets, so "include" reaches real template (and scene) files.
  engine::LoadOptions options;
  options.assetsDir = YF_ASSETS_DIR;
  engine::LoadResult r = engine::LoadSceneText(yffuzz::Text(data, size), "fuzz.json", options);
  if (r.ok()) {
    out.world().SetScene(std::move(r.scene));
    out.world().Step(1.0f / 60.0f);
  } else {
    for (const auto& e : r.errors) engine::Log::Warning(e.ToString());  // error texts reach the writers too
  }
  out.Write();
  return 0;
}
