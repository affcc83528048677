#include "app/services.h"

#include <memory>

#include "app/assets_location.h"
#include "engine/ads/local_ad_network.h"
#include "engine/data/scene_manager.h"
#include "engine/input/app_lifecycle.h"
#include "engine/input/scripted_input.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_input.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "engine/presentation/presentation.h"
#include "settings/game_settings.h"

namespace yf {

void StoreHighScoreAtExit(engine::World& world) {
  if (auto* prefs = world.Service<engine::Preferences>()) {
    prefs->MergeHighestAtExit({kHighScoreSetting.key}, kExitStoreWaitSeconds);
  }
}

void InstallServices(engine::World& world, const AppOptions& options) {
  // The frame hooks step the services in their named phases (each service's phase()), not in
  // this order; here the order matters only where one service is built on another.
  // options.headless picks the scripted input devices and the null render and audio back ends.

  // Screen first: the window (when there is one) hooks into it; input reads its size.
  world.AddService(std::make_unique<engine::Screen>());
  // --data-dir, else YULEFIRE_DATA_DIR, else SDL's per-user path.
  auto& data = world.AddService(
      std::make_unique<engine::DataDirectory>(engine::DataDirectory::ResolvePath(options.dataDir)));
  world.AddService(std::make_unique<engine::Preferences>(&data));
  // Background, foreground, low memory, terminating: the input back end reports them, the
  // presentation layer reacts (pause, mute, save).
  world.AddService(std::make_unique<engine::AppLifecycle>());
  if (options.headless) {
    engine::ScriptedInput::Install(world);
  } else {
    auto& input = world.AddService<engine::Input>(engine::CreateSdlInput());
    // A known controller's B backs out of a panel or dialog: it presses the buttons that the
    // virtual button "Back" presses (A presses the focused widget).
    input.BindControllerButton(engine::ControllerButton::East, "Back");
  }
  // Its events are raised at the input step; while an ad plays the app loop lets it take the frame.
  world.AddService<engine::RewardedAdService>(
      std::make_unique<engine::LocalAdNetwork>(engine::LocalAdNetworkSettings::Load(&data)));

  // Both step in the physics phase: the agents first, so bodies on them follow.
  world.AddService(std::make_unique<engine::Navigation>());
  world.AddService(std::make_unique<engine::Physics>());

  world.AddService(std::make_unique<engine::SceneManager>(world, AssetsDirFor(options)));
  // GUI pass, renderer, widgets and audio (null back ends and the dummy audio driver headless).
  engine::InstallPresentation(world, options.headless);
}

}  // namespace yf
