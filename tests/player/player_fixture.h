#pragma once
// A small level for player and weapon tests: every game type registered, physics, scripted
// input, the HUD object with its widgets, and builders for the player, its weapons, shot and
// effect templates and targets.
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "combat/destroyable.h"
#include "combat/shot.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/storage/preferences.h"
#include "engine/ui/widgets.h"
#include "hud/health_bar.h"
#include "hud/user_interface.h"
#include "input/configured_joystick.h"
#include "player/custom_player.h"
#include "player/weapon.h"
#include "support/test_hud.h"
#include "support/world_fixture.h"

namespace yftest {

// The objects created, by name and game time (shots that meet cancel out, so live counts fall
// short).
class CreationLog {
 public:
  void ObjectCreated(engine::World& w, engine::GameObject& o) {
    entries.push_back({o.name, w.time().gameTime});
  }
  size_t Count(const std::string& name) const { return Times(name).size(); }
  std::vector<double> Times(const std::string& name) const {
    std::vector<double> out;
    for (const auto& e : entries) {
      if (e.name == name) out.push_back(e.time);
    }
    return out;
  }
  struct Entry {
    std::string name;
    double time;
  };
  std::vector<Entry> entries;
};

class PlayerFixture : public WorldFixture {
 protected:
  // Controller button 0 serves "Fire", 1 "SwitchWeapons" and 2 "Pause" once BindController runs.
  static constexpr int kFireKey = engine::kJoystickButton0;
  static constexpr int kSwitchKey = engine::kJoystickButton0 + 1;
  static constexpr int kPauseKey = engine::kJoystickButton0 + 2;

  PlayerFixture()
      : physics(world.AddService(std::make_unique<engine::Physics>())),
        input(engine::ScriptedInput::Install(world)) {
    yf::RegisterAllTypes();
    prefs = &world.AddService(std::make_unique<engine::Preferences>(nullptr));
    prefs->SetInt("Difficulty", 0);  // template health as it is
    physics.SetGravity({0, 0, 0});
    mixer = &world.AddService(std::make_unique<engine::AudioMixer>());
    mixer->UseDummyDriver();
    world.OnObjectCreated.Subscribe(observing, [this](engine::World& w, engine::GameObject& o) { created.ObjectCreated(w, o); });
  }

  // The HUD object tagged "UserInterface" with the widgets the player and weapons write.
  yf::UserInterface* MakeHud() {
    hud = BuildTestHud(scene());
    healthBar = hud->healthBar.Get();
    return hud;
  }
  std::string WeaponLine() const { return hud->weaponText->text; }
  std::string Message() const { return hud->messageText->text; }

  // The player object tagged "Player" with its controller bindings and a forward-looking eye.
  yf::CustomPlayer* MakePlayer(float health = 2000) {
    playerObject = Create("Player");
    playerObject->tag = "Player";
    pad = playerObject->AddComponent<yf::ConfiguredJoystick>();
    player = playerObject->AddComponent<yf::CustomPlayer>();
    player->health = health;
    eye = Create("Eye", playerObject);
    player->raycastPoint = eye;
    return player;
  }

  // A weapon on its own object with a muzzle, a sound (unless `silent`) and a beam line, owned
  // by the player.
  yf::Weapon* MakeWeapon(const std::string& name, engine::GameObject* owner = nullptr, bool silent = false) {
    engine::GameObject* o = Create(name);
    auto* w = o->AddComponent<yf::Weapon>();
    w->weaponName = name;
    w->parent = owner ? owner : playerObject;
    engine::GameObject* muzzle = Create("FirePoint", o);
    w->firePoint = muzzle;
    if (!silent) {
      auto* audio = o->AddComponent<engine::AudioSource>();
      audio->clip = "laserBeam";
      audio->loop = true;
    }
    w->line = o->AddComponent<engine::LineRenderer>();
    return w;
  }
  yf::Weapon* ProjectileGun(const std::string& name, float speed = 30) {
    yf::Weapon* w = MakeWeapon(name);
    w->randomShots = {ShotTemplate("Ornament", speed)};
    return w;
  }
  yf::Weapon* HitScanGun(const std::string& name) {
    yf::Weapon* w = MakeWeapon(name);
    w->isRaycastGun = true;
    w->hitEffect = Effect("Spark");
    return w;
  }
  yf::Weapon* Beam(const std::string& name, bool silent = false) {
    yf::Weapon* w = MakeWeapon(name, nullptr, silent);
    w->isLaser = true;
    w->hitEffect = Effect("Spark");
    return w;
  }

  engine::GameObject* ShotTemplate(const std::string& name, float speed, float damage = 5) {
    engine::GameObject* t = scene().CreateTemplate(name);
    auto* s = t->AddComponent<yf::Shot>();
    s->shotSpeed = speed;
    s->damage = damage;
    t->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    t->AddComponent<engine::Rigidbody>()->useGravity = false;
    return t;
  }
  engine::GameObject* Effect(const std::string& name) {
    if (engine::GameObject* existing = scene().FindTemplate(name)) return existing;
    engine::GameObject* t = scene().CreateTemplate(name);
    t->transform().SetRotation(engine::FromEuler({0, 45, 0}));
    return t;
  }

  // A box on the weapon rays' path; with a body it can be pushed.
  engine::GameObject* Box(const std::string& name, engine::Vec3 pos, bool withBody = false, int layer = 0) {
    engine::GameObject* o = Create(name);
    o->transform().SetPosition(pos);
    o->SetLayer(layer);
    o->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    if (withBody) {
      auto* body = o->AddComponent<engine::Rigidbody>();
      body->useGravity = false;
    }
    return o;
  }
  yf::Destroyable* Target(const std::string& name, engine::Vec3 pos, float health = 100,
                          bool withBody = false) {
    auto* d = Box(name, pos, withBody)->AddComponent<yf::Destroyable>();
    d->health = health;
    return d;
  }

  // Binds controller buttons to the player's actions (connect a controller to press them).
  void BindController() {
    using yf::ButtonAxis;
    pad->controls.Replace("Fire", yf::ButtonInfo(ButtonAxis::Button, kFireKey, "", false, 1));
    pad->controls.Replace("SwitchWeapons", yf::ButtonInfo(ButtonAxis::Button, kSwitchKey, "", false, 1));
    pad->controls.Replace("Pause", yf::ButtonInfo(ButtonAxis::Button, kPauseKey, "", false, 1));
  }
  void HoldFire(bool held) {
    if (held) {
      input.VirtualButtonDown("Fire");
    } else {
      input.VirtualButtonUp("Fire");
    }
  }

  // Scene objects named `name` that are alive and not marked for removal.
  size_t Live(const std::string& name) {
    size_t n = 0;
    for (const auto& o : world.scene().objects()) {
      if (o->name == name && o->life() && !o->isDestroying()) ++n;
    }
    return n;
  }
  engine::GameObject* FirstLive(const std::string& name) {
    for (const auto& o : world.scene().objects()) {
      if (o->name == name && o->life() && !o->isDestroying()) return o.get();
    }
    return nullptr;
  }
  bool Gone(const engine::ObjectHandle& h) const { return !h || h->isDestroying(); }
  double Now() const { return world.time().gameTime; }

  CreationLog created;
  engine::Lifetime observing;
  engine::Physics& physics;
  engine::ScriptedInput& input;
  engine::Preferences* prefs = nullptr;
  engine::AudioMixer* mixer = nullptr;
  yf::UserInterface* hud = nullptr;
  yf::HealthBar* healthBar = nullptr;
  engine::GameObject* playerObject = nullptr;
  engine::GameObject* eye = nullptr;
  yf::ConfiguredJoystick* pad = nullptr;
  yf::CustomPlayer* player = nullptr;
};

}  // namespace yftest
