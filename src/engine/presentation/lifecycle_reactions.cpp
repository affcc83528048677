#include "engine/presentation/lifecycle_reactions.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/input/app_lifecycle.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"

namespace engine {
namespace {

void SavePreferences(World& world) {
  auto* prefs = world.Service<Preferences>();
  if (prefs && !prefs->Save()) Log::Warning("the preferences could not be saved before the app was set aside");
}

void React(World& world, LifecycleEvent event) {
  auto* mixer = world.Service<AudioMixer>();
  switch (event) {
    case LifecycleEvent::EnteredBackground:
      if (mixer) mixer->SetBackgroundMuted(true);
      // Only a game being played pauses (its clock runs and the player says it is played, the
      // rule the desktop captures the mouse by): a paused game, a game-over screen, a standing
      // dialog and the menus are left as they are.
      if (auto* input = world.Service<Input>(); input && input->play().playing() && world.timeScale() > 0) {
        input->virtualInput().SetButton("Pause", true);
        input->virtualInput().SetButton("Pause", false);
      }
      SavePreferences(world);
      break;
    case LifecycleEvent::EnteredForeground:
      if (mixer) mixer->SetBackgroundMuted(false);
      break;
    case LifecycleEvent::LowMemory:
    case LifecycleEvent::Terminating:
      SavePreferences(world);
      break;
  }
}

}  // namespace

void InstallLifecycleReactions(World& world) {
  auto* lifecycle = world.Service<AppLifecycle>();
  if (!lifecycle) return;
  World* w = &world;
  lifecycle->OnEvent.Subscribe(world.life(), [w](LifecycleEvent e) { React(*w, e); });
}

}  // namespace engine
