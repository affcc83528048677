#include "fireworks/firework_launcher.h"

#include "combat/object_groups.h"
#include "combat/shot.h"
#include "combat/spawn.h"
#include "fireworks/firework.h"
#include "fireworks/named_children.h"

namespace yf {

void FireworkLauncher::Start() {
  if (!partsFound) FindParts();
}

void FireworkLauncher::FindParts() {
  partsFound = true;
  for (engine::GameObject* child : gameObject().children()) {
    if (NameContains(*child, "Launcher")) fireworkPoints.emplace_back(child);
    if (NameContains(*child, "Engine")) {
      engineEffects.emplace_back(child);
      child->SetActive(false);
    }
  }
}

void FireworkLauncher::LightByShot(engine::GameObject& other) {
  if (other.GetComponent<Shot>()) IgniteFuse();
}

void FireworkLauncher::IgniteFuse() {
  if (numberOfShots <= 0) LaunchFirework();
}

void FireworkLauncher::LaunchFirework() {
  // Lit before its start step (level data calling IgniteFuse as the scene comes in), it finds
  // its launch points now, so the first launch is not lost; the start step then leaves them.
  if (!partsFound) FindParts();
  SetActiveAll(engineEffects, true);
  engine::Random& random = engine::GameRandom();
  const int pointIndex = random.Range(0, int(fireworkPoints.size()));
  const int fireworkIndex = random.Range(0, int(fireworks.size()));
  // The loader makes sure of a point and a template; one removed while the game runs is skipped.
  engine::GameObject* point =
      pointIndex < int(fireworkPoints.size()) ? fireworkPoints[size_t(pointIndex)].Get() : nullptr;
  if (point && fireworkIndex < int(fireworks.size())) {
    engine::GameObject* copy = Spawn(scene(), fireworks[size_t(fireworkIndex)], point->transform().position(),
                                     point->transform().rotation());
    // Lit at once, before the copy's own start step.
    if (Firework* firework = copy ? copy->GetComponent<Firework>() : nullptr) firework->IgniteFuse();
  }
  ++numberOfShots;
  if (numberOfShots < numShots) {
    Invoke("LaunchFirework", random.Range(0.4f, 0.6f));
  } else {
    Spawn(scene(), finalExplosion, transform().position(), transform().rotation());
    DestroyOwnObject(*this);
  }
}

}  // namespace yf
