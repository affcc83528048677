#include "engine/presentation/presentation.h"

#include "engine/ads/rewarded_ads.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/input/screen.h"
#include "engine/presentation/camera_listener.h"
#include "engine/presentation/lifecycle_reactions.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gui.h"
#include "engine/render/null_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/imgui_painter.h"
#include "engine/ui/ui_system.h"

namespace engine {
void InstallPresentation(World& world, bool headless) {
  Window* window = headless ? nullptr : WorldWindow(world);
  std::unique_ptr<Renderer> renderer;
  if (window) {
    std::string error;
    renderer = CreateGlRenderer(*window, &error);
    if (!renderer) {
      Log::Warning("the renderer cannot start (" + error + "); drawing nothing");
      window = nullptr;
    }
  }
  if (!renderer) renderer = CreateNullRenderer();

  if (window) {
    if (auto* screen = world.Service<Screen>()) {
      screen->SetResolutions(window->DisplayModes());
      window->ReportTo(*screen);
      screen->ReportMode(window->mode());
      screen->OnApply.Subscribe(world.life(), [window, screen](const ScreenRequest& request) {
        window->Apply(request);
        screen->ReportMode(window->mode());
        window->ReportTo(*screen);
      });
    }
  }

  // All three step in the render phase: the GUI pass's clear before the renderer, so the
  // renderer's GUI hook draws this frame's rectangles; the widgets after both, on top; the
  // renderer presents the frame at its end.
  world.AddService(std::make_unique<GuiPass>());
  Renderer& shown = world.AddService<Renderer>(std::move(renderer));
  auto ui = std::make_unique<UiSystem>();
  if (window) ui->SetPainter(CreateImGuiPainter(*window));
  UiSystem& widgets = world.AddService(std::move(ui));

  // A playing full-screen ad holds the game's frames; each frame it holds shows its countdown
  // over the whole screen instead.
  if (auto* ads = world.Service<RewardedAdService>()) {
    World* w = &world;
    ads->OnOverlay.Subscribe(world.life(), [w, &shown, &widgets](const AdOverlayState& state) {
      const ScreenTakeover takeover{"Your video is playing", "Watch to the end to earn your reward",
                                    state.secondsLeft, state.length};
      shown.PresentTakeover(*w, Color(0.05f, 0.09f, 0.2f, 1), [&] { widgets.PaintTakeover(*w, takeover); });
    });
  }

  world.AddService(std::make_unique<CameraListener>());
  auto& mixer = world.AddService(std::make_unique<AudioMixer>());
  std::unique_ptr<AudioOutput> output = window ? OpenSdlAudioOutput(mixer) : nullptr;
  if (output) mixer.AttachOutput(std::move(output));
  else mixer.UseDummyDriver();
  InstallLifecycleReactions(world);
}

}  // namespace engine
