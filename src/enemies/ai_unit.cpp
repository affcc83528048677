#include "enemies/ai_unit.h"

#include "combat/object_groups.h"
#include "enemies/wander.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"

namespace yf {

void AIUnit::Start() {
  if (gaurdMode) SetActiveAll(activateObjects, false);
  agent = GetComponent<engine::NavAgent>();
}

void AIUnit::WakeUp() {
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->WakeUp();
    body->SetUseGravity(false);
  }
  SetActiveAll(activateObjects, true);
  riseMode = true;
  gaurdMode = false;
  if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
}

void AIUnit::Freeze(bool unfreeze) {
  if (!unfreeze) {
    frozen = true;
    if (agent) agent->SetDestination(transform().position());
    return;
  }
  frozen = false;
  RandomMove();
}

void AIUnit::RandomMove() {
  if (gaurdMode) return;
  randomLocation = RandomWanderGoal(transform().position().y, bool(agent));
  randomMove = true;
}

}  // namespace yf
