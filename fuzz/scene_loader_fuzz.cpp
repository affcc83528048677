// Any bytes as a scene file: the loader must report problems, never crash, hang or leak. A
// scene that loads is also run for a frame and dumped, so what it builds is sound too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/register_types.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/data/field_json.h"
#include "engine/data/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    yf::RegisterAllTypes();
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)ready;
  engine::Log::Clear();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The shipped assets, so "include" reaches real template (and scene) files.
  engine::LoadOptions options;
  options.assetsDir = YF_ASSETS_DIR;
  engine::LoadResult r = engine::LoadSceneText(text, "fuzz.json", options);
  if (r.ok()) {
    engine::World world;
    world.SetScene(std::move(r.scene));
    world.Step(1.0f / 60.0f);
    (void)engine::JsonText(yf::DumpState(world), 2);
  }
  return 0;
}
