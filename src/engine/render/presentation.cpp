#include "engine/render/presentation.h"

#include "engine/audio/audio_mixer.h"
#include "engine/render/gui.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InstallPresentation(World& world, bool headless) {
  (void)headless;
  // The GUI pass before the renderer, so the renderer's GUI hook draws this frame's rectangles;
  // the widgets after both, on top.
  world.AddService(std::make_unique<GuiPass>());
  world.AddService<Renderer>(CreateNullRenderer());
  world.AddService(std::make_unique<UiSystem>());
  auto mixer = std::make_unique<AudioMixer>();
  mixer->UseDummyDriver();
  world.AddService(std::move(mixer));
}

}  // namespace engine
