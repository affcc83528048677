/*
 * Gathers the registration of the player's components; a new one needs its own line here.
 */
#include "player/player_types.h"

#include "player/custom_player.h"
#include "player/weapon.h"
#include "player/weapon_kick.h"
#include "player/weapon_sway.h"

namespace yf {

void RegisterPlayerTypes() {
  Weapon::Register();
  CustomPlayer::Register();
  WeaponKick::Register();
  WeaponSway::Register();
}

}  // namespace yf
