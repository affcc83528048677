#include "combat/difficulty_gate.h"

#include "settings/game_settings.h"

namespace yf {

// Read once, like the generators' pace and the health scaling: a difficulty chosen while the
// level runs counts from its next start. The object is switched off before it goes, so what
// stands under it never starts: no unit or generator it removes draws from the game's
// generator, acts or is counted.
void DifficultyGate::Start() {
  if (Keeps(Stored(world(), kDifficultySetting))) return;
  gameObject().SetActive(false);
  world().Destroy(&gameObject());
}

}  // namespace yf
