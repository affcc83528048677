/*
 * Shields the player, then pushes back strikers around the spot where he stands at the call.
 */
#include "hud/continue_grace.h"

#include "enemies/strike_push_back.h"
#include "player/custom_player.h"

namespace yf {

void GiveBreathingSpace(engine::World& world, CustomPlayer& player) {
  player.Shield(kContinueShieldSeconds);
  PushBackStrikers(world, player.transform().position(), kContinueClearance);
}

}  // namespace yf
