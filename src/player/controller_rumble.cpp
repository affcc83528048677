/*
 * Passes a rumble's two strengths and its length to the input service, unless the stored setting
 * is 0.
 */
#include "player/controller_rumble.h"

#include "engine/input/input.h"
#include "settings/game_settings.h"

namespace yf {

void Rumble(engine::World& world, const RumbleStrength& strength) {
  if (Stored(world, kRumbleSetting) == 0) return;
  if (auto* input = world.Service<engine::Input>()) input->Rumble(strength.low, strength.high, strength.seconds);
}

}  // namespace yf
