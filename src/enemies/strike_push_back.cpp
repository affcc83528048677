#include "enemies/strike_push_back.h"

#include <cmath>

#include "enemies/ai_unit.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"

namespace yf {

namespace {

// Directions tried in turn when the way straight back is off the walkable ground.
constexpr int kTries = 8;

engine::Vec3 Flat(engine::Vec3 v) { return engine::Vec3(v.x, 0, v.z); }

// Sets the unit down at `place`; true when it stands there afterwards, out of reach.
bool SetDown(engine::GameObject& unit, engine::Vec3 place, engine::Vec3 centre, float reach) {
  if (auto* agent = unit.GetComponent<engine::NavAgent>()) {
    if (!agent->Warp(place)) return false;
  } else if (auto* body = unit.GetComponent<engine::Rigidbody>()) {
    body->MovePosition(place);
  } else {
    unit.transform().SetPosition(place);
  }
  return glm::length(Flat(unit.transform().position() - centre)) >= reach;
}

}  // namespace

int PushBackStrikers(engine::World& world, engine::Vec3 centre, float clearance) {
  int moved = 0;
  for (engine::GameObject* unit : world.FindAllWithTag("AIUnit")) {
    const AIUnit* ai = unit->GetComponent<AIUnit>();
    if (!ai || !ai->physicalAttack) continue;
    const engine::Vec3 from = unit->transform().position();
    const engine::Vec3 away = Flat(from - centre);
    if (glm::length(away) >= ai->firingRange) continue;
    const float base = glm::length(away) > 1e-3f ? std::atan2(away.z, away.x) : 0.0f;
    const float distance = ai->firingRange + clearance;
    for (int i = 0; i < kTries; ++i) {
      // Straight back first, then turning further to either side.
      const float turn = float((i + 1) / 2) * (i % 2 ? 1.0f : -1.0f) * (2.0f * 3.14159265f / float(kTries));
      const float a = base + turn;
      const engine::Vec3 place = centre + engine::Vec3(std::cos(a), 0, std::sin(a)) * distance;
      if (SetDown(*unit, engine::Vec3(place.x, from.y, place.z), centre, ai->firingRange)) {
        ++moved;
        break;
      }
    }
  }
  return moved;
}

}  // namespace yf
