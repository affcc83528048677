#pragma once
// An enemy unit as the damage rules see it: a hit wakes or steadies it, the freeze beam stills
// it, and it is what sets a mine off. The enemies' unit derives from it, so combat reaches the
// unit through the engine's lookup by base type without including the enemies' folder.
#include "engine/core/engine.h"

namespace yf {

class CombatUnit : public engine::Component {
 public:
  using LookupBase = CombatUnit;

  // Its object was hit; `byPlayer` when the player dealt it.
  virtual void TookHit(bool byPlayer) = 0;
  virtual void Freeze(bool unfreeze) = 0;
};

}  // namespace yf
