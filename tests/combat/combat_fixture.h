#pragma once
// A small arena for combat tests: every game type registered, and helpers that make targets,
// shots and templates and count what the combat code created or removed.
#include <string>

#include "app/register_types.h"
#include "combat/destroyable.h"
#include "combat/shot.h"
#include "engine/storage/preferences.h"
#include "support/world_fixture.h"

namespace yftest {

class CombatFixture : public WorldFixture {
 protected:
  // Difficulty 0 ("Easy") leaves template health as it is.
  CombatFixture() {
    yf::RegisterAllTypes();
    prefs = &world.AddService(std::make_unique<engine::Preferences>(nullptr));
    prefs->SetInt("Difficulty", 0);
  }

  // Scene objects named `name` that are alive and not marked for removal.
  size_t Live(const std::string& name) {
    size_t n = 0;
    for (const auto& o : scene().objects()) {
      if (o->name == name && o->life() && !o->isDestroying()) ++n;
    }
    return n;
  }
  bool Gone(const engine::ObjectHandle& h) { return !h || h->isDestroying(); }

  engine::GameObject* Template(const std::string& name, engine::GameObject* parent = nullptr) {
    return scene().CreateTemplate(name, parent);
  }

  yf::Destroyable* Target(const std::string& name = "Target", float health = 10) {
    auto* d = Create(name)->AddComponent<yf::Destroyable>();
    d->health = health;
    return d;
  }

  yf::Shot* MakeShot(float damage = 5, int team = 0, engine::GameObject* shooter = nullptr,
                     const std::string& name = "Shot") {
    auto* s = Create(name)->AddComponent<yf::Shot>();
    s->damage = damage;
    s->shotTeam = team;
    s->parent = shooter;
    return s;
  }

  // A touch reaching both sides, as the physics step delivers it.
  void Touch(engine::GameObject& a, engine::GameObject& b) {
    world.SendTriggerEnter(a, b);
    world.SendTriggerEnter(b, a);
  }

  engine::Preferences* prefs = nullptr;
};

}  // namespace yftest
