#pragma once
// A firework launcher: once lit, it fires a salvo of randomly chosen fireworks from randomly
// chosen launch points, one about every half second, and ends in a final explosion. A shot
// touching it lights it; level data may bind IgniteFuse to other events too.
#include <vector>

#include "engine/core/engine.h"

namespace yf {

class FireworkLauncher : public engine::Component {
 public:
  engine::TemplateRef finalExplosion;           // created where the launcher stood, after the last launch
  std::vector<engine::TemplateRef> fireworks;   // what it launches; each carries a Firework
  int numShots = 10;                            // launches in the salvo (1 or less: one)

  void Start();
  void OnCollisionEnter(engine::GameObject& other) { LightByShot(other); }
  void OnTriggerEnter(engine::GameObject& other) { LightByShot(other); }

  void IgniteFuse();  // starts the salvo; does nothing once it has started
  void LaunchFirework();

  // Read-only views of the run-time state, for tests.
  int launchesDone() const { return numberOfShots; }
  const std::vector<engine::ObjectHandle>& launchPoints() const { return fireworkPoints; }
  const std::vector<engine::ObjectHandle>& engineObjects() const { return engineEffects; }

 private:
  void LightByShot(engine::GameObject& other);
  void FindParts();  // launch points and engines (hidden), once

  std::vector<engine::ObjectHandle> engineEffects;   // hidden until the first launch
  std::vector<engine::ObjectHandle> fireworkPoints;  // the launch points
  int numberOfShots = 0;                             // launches done
  bool partsFound = false;
};

}  // namespace yf
