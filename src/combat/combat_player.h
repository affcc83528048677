#pragma once
// The player as the damage rules see it: credited with every hit and kill it deals, hurt by
// blasts. The player's component derives from it, so combat finds the player through the
// engine's lookup by base type without knowing the player's folder.
#include <string>

#include "engine/core/engine.h"

namespace yf {

class CombatPlayer : public engine::Component {
 public:
  using LookupBase = CombatPlayer;

  // Its own damage landed on `what`; a kill also brings the target's points.
  virtual void DealtDamage(const std::string& what, int points, bool kill) = 0;
  virtual void UpdateScore(int scoreValue) = 0;
  // Hurt by something at `source` (a blast, a strike).
  virtual void TakeDamageFrom(float damageAmount, engine::Vec3 source) = 0;
};

}  // namespace yf
