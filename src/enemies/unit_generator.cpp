#include "enemies/unit_generator.h"

#include "enemies/wander.h"
#include "engine/navigation/nav_agent.h"

namespace yf {

void UnitGenerator::Start() { agent = GetComponent<engine::NavAgent>(); }

void UnitGenerator::Freeze(bool unfreeze) {
  if (!unfreeze) {
    frozen = true;
    if (agent) agent->SetDestination(transform().position());
    return;
  }
  frozen = false;
  RandomMove();
}

void UnitGenerator::RandomMove() { randomLocation = RandomWanderGoal(transform().position().y, bool(agent)); }

}  // namespace yf
