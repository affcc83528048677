#pragma once
// An enemy generator. This holds what the damage model drives (freezing, and the wander goal a
// thaw picks); the creation cycle builds on it.
#include "engine/core/engine.h"

namespace engine {
class NavAgent;
}

namespace yf {

class UnitGenerator : public engine::Component {
 public:
  void Start();

  // false stops the generator where it stands; true thaws it and sends it to a new spot.
  void Freeze(bool unfreeze);

  bool isFrozen() const { return frozen; }
  engine::Vec3 wanderGoal() const { return randomLocation; }

 private:
  void RandomMove();

  engine::ComponentHandle<engine::NavAgent> agent;
  engine::Vec3 randomLocation{0};
  bool frozen = false;
};

}  // namespace yf
