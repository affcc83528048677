#pragma once
// A small firework range: fireworks of each kind built as the level's templates build them
// (rigid body, own sound, flame and spark engines, a launch point), shots to hit them with, and
// a mixer that lists the sounds started.
#include <string>
#include <vector>

#include "combat/combat_fixture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "fireworks/firework.h"
#include "fireworks/firework_launcher.h"

namespace yftest {

enum class Kind { Rocket, Spinner, Exploder, Fountain, None };

inline const char* KindName(Kind k) {
  switch (k) {
    case Kind::Rocket: return "rocket";
    case Kind::Spinner: return "spinner";
    case Kind::Exploder: return "exploder";
    case Kind::Fountain: return "fountain";
    case Kind::None: break;
  }
  return "no kind";
}

class FireworkFixture : public CombatFixture {
 protected:
  FireworkFixture() {
    mixer = &world.AddService(std::make_unique<engine::AudioMixer>());
    mixer->UseDummyDriver();
    burst = Template("Burst");
    flash = Template("Flash");
    flash->transform().SetRotation(engine::FromEuler({0, 45, 0}));
  }

  // A firework in the scene, or a template when `asTemplate` is set. Its clip is named after
  // its kind: "whistle" for a rocket, "spinner", "fountain".
  yf::Firework* MakeFirework(Kind kind, const std::string& name = "Firework", const std::string& tag = "Firework",
                             bool asTemplate = false) {
    engine::GameObject* root = asTemplate ? Template(name) : Create(name);
    root->tag = tag;
    auto* f = root->AddComponent<yf::Firework>();
    f->isRocket = kind == Kind::Rocket;
    f->isSpinner = kind == Kind::Spinner;
    f->isExploder = kind == Kind::Exploder;
    f->isFountain = kind == Kind::Fountain;
    f->explosion = burst;
    f->launchEffect = flash;
    root->AddComponent<engine::Rigidbody>();
    if (kind != Kind::Exploder) {
      root->AddComponent<engine::AudioSource>()->clip = kind == Kind::Rocket ? "whistle" : KindName(kind);
    }
    const auto child = [&](const std::string& n) {
      engine::GameObject* c = asTemplate ? Template(n, root) : Create(n, root);
      c->transform().SetLocalPosition({0, -0.5f, 0});
      return c;
    };
    child("Cap");
    child("Engine Flame");
    child("Engine Sparks");
    child("LaunchPoint");
    return f;
  }

  // A shot touching `target`, as the physics step delivers a collision (or a trigger entry).
  void Hit(engine::GameObject& target, bool trigger = false) {
    engine::GameObject& shot = MakeShot()->gameObject();
    if (trigger) {
      Touch(target, shot);
    } else {
      Knock(target, shot);
    }
  }
  void Knock(engine::GameObject& a, engine::GameObject& b) {
    world.SendCollisionEnter(a, b);
    world.SendCollisionEnter(b, a);
  }

  // Steps until `object` is gone (at most `limit` seconds); the game time it took.
  double SecondsUntilGone(const engine::ObjectHandle& object, double limit = 12) {
    const double from = world.time().gameTime;
    while (object && world.time().gameTime - from < limit) Step();
    return world.time().gameTime - from;
  }

  static bool AllActive(const std::vector<engine::ObjectHandle>& objects, bool active) {
    for (const auto& h : objects) {
      if (!h || h->activeSelf() != active) return false;
    }
    return !objects.empty();
  }

  engine::Vec3 Velocity(const yf::Firework* f) { return f->GetComponent<engine::Rigidbody>()->velocity(); }
  std::vector<std::string> Sounds() { return mixer->history(); }

  engine::AudioMixer* mixer = nullptr;
  engine::GameObject* burst = nullptr;  // every firework's explosion
  engine::GameObject* flash = nullptr;  // every rocket's launch effect
};

}  // namespace yftest
