/*
 * Gathers the registration functions of the engine modules and the game modules into one call,
 * which fills the type registry that level data and the input script look names up in. The
 * engine's types are registered first, then the game's.
 */
#include "app/register_types.h"

#include "bot/bot_types.h"
#include "combat/combat_types.h"
#include "enemies/enemies_types.h"
#include "engine/ads/ads_types.h"
#include "engine/audio/audio_types.h"
#include "engine/input/input_types.h"
#include "engine/navigation/navigation_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/storage/storage_types.h"
#include "engine/ui/ui_types.h"
#include "fireworks/fireworks_types.h"
#include "hud/hud_types.h"
#include "input/input_types.h"
#include "menu/menu_types.h"
#include "player/player_types.h"

namespace yf {

void RegisterAllTypes() {
  // The initialiser of a function's static variable runs once, and a second thread arriving
  // meanwhile waits for it, so later calls do nothing. A new module needs its own call in this
  // list.
  static const bool once = [] {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    engine::RegisterInputTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterStorageTypes();
    engine::RegisterAdsTypes();
    RegisterCombatTypes();
    RegisterPlayerTypes();
    RegisterEnemiesTypes();
    RegisterFireworksTypes();
    RegisterHudTypes();
    RegisterInputTypes();
    RegisterMenuTypes();
    RegisterBotTypes();
    return true;
  }();
  (void)once;
}

}  // namespace yf
