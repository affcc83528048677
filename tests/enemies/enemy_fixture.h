#pragma once
// A small open arena for enemy tests: every game type registered, physics and navigation over a
// floor, the player tagged "Player", and builders for flying and walking units and shots.
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "combat/destroyable.h"
#include "combat/shot.h"
#include "enemies/ai_unit.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/storage/preferences.h"
#include "player/custom_player.h"
#include "support/world_fixture.h"

namespace yftest {

class EnemyFixture : public WorldFixture {
 protected:
  EnemyFixture() {
    yf::RegisterAllTypes();
    world.AddService(std::make_unique<engine::Preferences>(nullptr)).SetInt("Difficulty", 0);
    nav = &world.AddService(std::make_unique<engine::Navigation>());
    physics = &world.AddService(std::make_unique<engine::Physics>());
  }

  // A 200 × 200 floor with its navigation mesh; 400 × 400 covers every wander goal.
  void Floor(float size = 200) {
    engine::GameObject* floor = Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {size, 1, size};
    auto* settings = Create("NavMesh")->AddComponent<engine::NavMeshSettings>();
    settings->cellSize = size > 200 ? 1.0f : 0.5f;
    ASSERT_TRUE(nav->BuildNavMesh(scene()));
  }

  // The player: a bare object tagged "Player" carrying a CustomPlayer (no HUD, no weapons).
  yf::CustomPlayer* Player(engine::Vec3 at, float health = 2000) {
    playerObject = Create("Player");
    playerObject->tag = "Player";
    playerObject->transform().SetPosition(at);
    auto* p = playerObject->AddComponent<yf::CustomPlayer>();
    p->health = health;
    return p;
  }

  // A flyer: a rigid body without gravity that turns freely under the unit's own steering.
  yf::AIUnit* Flyer(engine::Vec3 at, bool guarding = false, bool seeker = true) {
    engine::GameObject* o = Create("Flyer");
    o->tag = "AIUnit";
    o->transform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->useGravity = guarding;  // a guard falls once it wakes only if nothing switches gravity off
    body->constraints = engine::kFreezeRotation;
    return Unit(o, guarding, seeker);
  }

  // A walker: a kinematic capsule moved by its navigation agent, with an animator.
  yf::AIUnit* Walker(engine::Vec3 at, bool guarding = false, bool seeker = true) {
    engine::GameObject* o = Create("Walker");
    o->tag = "AIUnit";
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->center = {0, 1, 0};
    o->AddComponent<engine::Rigidbody>()->isKinematic = true;
    o->AddComponent<engine::NavAgent>();
    return Unit(o, guarding, seeker);
  }

  yf::AIUnit* Unit(engine::GameObject* o, bool guarding, bool seeker) {
    auto* u = o->AddComponent<yf::AIUnit>();
    u->gaurdMode = guarding;
    // The seek roll draws 0..99: above -1 always seeks, above 99 never does.
    u->gaurdProbability = seeker ? -1 : 99;
    u->animator = o->AddComponent<engine::Animator>();
    return u;
  }

  engine::GameObject* ShotTemplate(float speed, int team = 0) {
    engine::GameObject* t = scene().CreateTemplate("Icicle");
    auto* s = t->AddComponent<yf::Shot>();
    s->shotSpeed = speed;
    s->shotTeam = team;
    s->damage = 7;
    t->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    t->AddComponent<engine::Rigidbody>()->useGravity = false;
    return t;
  }

  static engine::Rigidbody* Body(yf::AIUnit* u) { return u->GetComponent<engine::Rigidbody>(); }
  static engine::NavAgent* Agent(yf::AIUnit* u) { return u->GetComponent<engine::NavAgent>(); }
  static bool Bool(yf::AIUnit* u, const char* name) { return u->animator->GetBool(name); }
  static engine::Vec3 Position(yf::AIUnit* u) { return u->transform().position(); }

  // Live scene objects of that name, not marked for removal.
  std::vector<engine::GameObject*> Live(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (const auto& o : scene().objects()) {
      if (o->name == name && o->life() && !o->isDestroying()) out.push_back(o.get());
    }
    return out;
  }

  engine::Navigation* nav = nullptr;
  engine::Physics* physics = nullptr;
  engine::GameObject* playerObject = nullptr;
};

}  // namespace yftest
