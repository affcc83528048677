#include "enemies/unit_generator.h"

#include "combat/object_groups.h"
#include "combat/spawn.h"
#include "enemies/wander.h"
#include "engine/navigation/nav_agent.h"
#include "settings/game_settings.h"

namespace yf {
namespace {

constexpr float kFirstPhaseMin = 2;   // the first phase runs 2 to 5 s after start
constexpr float kFirstPhaseMax = 5;
constexpr float kPhaseSeconds = 2;    // parts shown, then the unit, then parts hidden
constexpr float kGoalReached = 15;    // nearer than this to its goal, a generator picks another

}  // namespace

WaitRange DifficultyWait(int difficulty) {
  switch (difficulty) {
    case 1: return {10, 15};
    case 2: return {5, 10};
    case 3: return {5, 8};
    default: return {15, 20};  // 0 "Easy", and anything outside the menu's range
  }
}

void UnitGenerator::Start() {
  difficulty = Stored(world(), kDifficultySetting);
  agent = GetComponent<engine::NavAgent>();
  nextCreateTime = time().gameTime + engine::GameRandom().Range(kFirstPhaseMin, kFirstPhaseMax);
  SetActiveAll(activateObjects, false);
  RandomMove();
}

void UnitGenerator::Update() {
  if (frozen) return;
  HandleSteering();
  if (nextCreateTime < time().gameTime) RunPhase();
}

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

void UnitGenerator::HandleSteering() {
  engine::NavAgent* a = agent.Get();
  if (!a) return;
  if (engine::Distance(transform().position(), randomLocation) < kGoalReached) {
    RandomMove();  // the new goal is given from the next frame on
    return;
  }
  a->SetDestination(randomLocation);
}

void UnitGenerator::RunPhase() {
  const double now = time().gameTime;
  switch (creationSeq) {
    case 0:
      SetActiveAll(activateObjects, true);
      creationSeq = 1;
      nextCreateTime = now + kPhaseSeconds;
      break;
    case 1:
      CreationTurn();
      creationSeq = 2;
      nextCreateTime = now + kPhaseSeconds;
      break;
    default: {
      SetActiveAll(activateObjects, false);
      creationSeq = 0;
      const WaitRange wait = DifficultyWait(difficulty);
      nextCreateTime = now + engine::GameRandom().Range(wait.min, wait.max);
      RandomMove();
      break;
    }
  }
}

// The only place the units are counted: once per cycle, never per frame. The count covers every
// object tagged "AIUnit", whichever generator made it; at the cap this cycle makes nothing.
void UnitGenerator::CreationTurn() {
  engine::GameObject* drop = dropPosition.Get();
  if (unitsToMake.empty() || !drop) return;
  const size_t units = world().CountWithTag("AIUnit");
  const int cap = Stored(world(), kUnitCapSetting);
  if (static_cast<long long>(units) >= cap) return;
  const int i = engine::GameRandom().Range(0, static_cast<int>(unitsToMake.size()));
  Spawn(scene(), unitsToMake[size_t(i)], drop->transform().position(), drop->transform().rotation());
}

}  // namespace yf
