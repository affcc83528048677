#include "app/services.h"

#include <memory>

#include "engine/data/scene_manager.h"
#include "engine/render/presentation.h"

namespace yf {

void InstallServices(engine::World& world, const AppOptions& options) {
  // Order matters only for the frame hooks: services are polled and stepped in this order.
  // Input first (step 1 reads devices), then physics and navigation, then render, GUI and audio.
  // options.headless picks the scripted input devices and the null render and audio back ends.

  world.AddService(std::make_unique<engine::SceneManager>(world, options.assetsDir));
  // GUI pass, renderer, widgets and audio (null back ends and the dummy audio driver headless).
  engine::InstallPresentation(world, options.headless);
}

}  // namespace yf
