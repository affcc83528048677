#include "engine/render/null_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/render/gui.h"

namespace engine {
namespace {

// Plans nothing while nobody looks: the draw list of the last rendered frame is built and
// counted when its statistics are read, from the scene as it then stands.
class NullRenderer : public Renderer {
 public:
  void Render(World& world) override {
    world_ = &world;
    rendered_ = true;
    guiRects_ = 0;
  }
  void DrawGui(World& world) override {
    if (auto* pass = world.Service<GuiPass>()) guiRects_ = int(pass->commands().size());
  }
  // The last frame of a scene is counted before its objects go.
  void SceneUnloading(World&, Scene&) override { CountIfAsked(); }

 private:
  void CountIfAsked() const override {
    if (!rendered_) return;
    rendered_ = false;
    stats_ = {};
    if (Camera* camera = Camera::Main(*world_)) {
      BuildDrawList(*world_, *camera, list_);
      CountDrawList(list_, stats_);
    }
    stats_.guiRects = guiRects_;
    stats_.drawCalls += guiRects_ > 0 ? 1 : 0;
  }

  World* world_ = nullptr;
  int guiRects_ = 0;
  mutable DrawList list_;
  mutable bool rendered_ = false;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace engine
