#include "combat/difficulty_gate.h"

#include "settings/game_settings.h"

namespace yf {

// Read once, like the generators' pace and the health scaling: a difficulty chosen while the
// level runs counts from its next start.
void DifficultyGate::Start() {
  if (!Keeps(Stored(world(), kDifficultySetting))) world().Destroy(&gameObject());
}

}  // namespace yf
