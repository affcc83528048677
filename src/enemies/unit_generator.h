#pragma once
// An enemy generator: it releases enemy units one at a time in a repeating three-phase cycle
// (parts shown; a unit created at the drop point unless the arena holds as many units as the
// enemy cap allows; parts hidden again and a wait set by the difficulty), and, with a
// navigation agent, keeps travelling between random spots of the arena. The damage model on
// the same object freezes it.
#include <vector>

#include "combat/freezable.h"
#include "engine/core/engine.h"

namespace engine {
class NavAgent;
}

namespace yf {

class UnitGenerator : public Freezable {
 public:
  std::vector<engine::TemplateRef> unitsToMake;       // unit templates, one drawn per creation turn
  std::vector<engine::ObjectHandle> activateObjects;  // parts shown during the creation phases
  engine::ObjectHandle dropPosition;                  // where new units appear, facing its way

  void Start();
  void Update();

  // false stops the generator where it stands; true thaws it and sends it to a new spot.
  void Freeze(bool unfreeze) override;

  // Read-only views of the run-time state, for tests and the state dump.
  bool isFrozen() const { return frozen; }
  engine::Vec3 wanderGoal() const { return randomLocation; }
  int creationPhase() const { return creationSeq; }
  double nextPhaseTime() const { return nextCreateTime; }
  int startDifficulty() const { return difficulty; }

 private:
  void RandomMove();
  void HandleSteering();
  void RunPhase();
  void CreationTurn();

  engine::ComponentHandle<engine::NavAgent> agent;
  engine::Vec3 randomLocation{0};
  int creationSeq = 0;
  double nextCreateTime = 0;  // game clock; the phase runs once this time has passed (strictly)
  bool frozen = false;
  int difficulty = 0;
};

// The range of the wait after a cycle, in seconds, for a difficulty (0 "Easy" .. 3 "Insane";
// any other value waits as long as "Easy").
struct WaitRange {
  float min;
  float max;
};
WaitRange DifficultyWait(int difficulty);

}  // namespace yf
