#pragma once
// The behaviour of an enemy unit. This holds what the damage model drives: guarding and waking,
// wandering goals and freezing; the hunting, steering and attacks build on it.
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class NavAgent;
}

namespace yf {

class AIUnit : public engine::Component {
 public:
  std::vector<engine::ObjectHandle> activateObjects;  // parts hidden while the unit guards
  bool gaurdMode = true;                              // asleep until the player comes near or hurts it

  void Start();

  // Ends guarding: the unit shows its parts, switches its gravity off and rises, then hunts.
  void WakeUp();
  // Ends wandering, so the unit turns on the player who hurt it.
  void ClearRandomMove() { randomMove = false; }
  // false freezes the unit where it stands; true thaws it into wandering.
  void Freeze(bool unfreeze);

  bool isFrozen() const { return frozen; }
  bool isRandomMove() const { return randomMove; }
  bool isRiseMode() const { return riseMode; }
  engine::Vec3 wanderGoal() const { return randomLocation; }

 private:
  void RandomMove();

  engine::ComponentHandle<engine::NavAgent> agent;
  bool randomMove = false;
  engine::Vec3 randomLocation{0};
  bool riseMode = false;
  bool frozen = false;
};

}  // namespace yf
