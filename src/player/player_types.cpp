#include "player/player_types.h"

#include "player/custom_player.h"
#include "player/weapon.h"

namespace yf {

void RegisterPlayerTypes() {
  Weapon::Register();
  CustomPlayer::Register();
}

}  // namespace yf
