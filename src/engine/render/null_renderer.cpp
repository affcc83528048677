#include "engine/render/null_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/render/gui.h"

namespace engine {
namespace {

class NullRenderer : public Renderer {
 public:
  void Render(World& world) override {
    stats_ = {};
    if (Camera* camera = Camera::Main(world)) {
      BuildDrawList(world, *camera, list_);
      CountDrawList(list_, stats_);
    }
  }
  void DrawGui(World& world) override {
    if (auto* pass = world.Service<GuiPass>()) {
      stats_.guiRects = int(pass->commands().size());
      stats_.drawCalls += stats_.guiRects > 0 ? 1 : 0;
    }
  }

 private:
  DrawList list_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace engine
