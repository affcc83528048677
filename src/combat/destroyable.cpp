#include "combat/destroyable.h"

#include "combat/combat_player.h"
#include "combat/combat_unit.h"
#include "combat/create_object_on_destroy.h"
#include "combat/freezable.h"
#include "combat/object_groups.h"
#include "combat/readable_name.h"
#include "combat/shot.h"
#include "combat/spawn.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "settings/game_settings.h"

namespace yf {
namespace {

constexpr float kHealthBarOffset = 100;
constexpr engine::Color kHealthBarColor{0, 1, 0, 1};
constexpr engine::Color kHealthBarContrast{1, 0, 0, 1};
constexpr float kHealthShowSeconds = 0.5f;
constexpr float kBurnSeconds = 60;
constexpr int kGrenadeExplosionPercent = 40;

bool IsPlayer(const engine::GameObject* object) { return object && object->GetComponent<CombatPlayer>(); }

}  // namespace

void Destroyable::Start() {
  difficulty = Stored(world(), kDifficultySetting);
  // +10 % per difficulty step, computed in single precision.
  health = health + (health * float(difficulty)) * 0.1f;
  originalHealth = health;
  healthBar.emplace(gameObject(), kHealthBarOffset, kHealthBarColor, kHealthBarContrast);
  healthBar->UpdateStatus(100);
  if (engine::GameObject* b = bleeder.Get()) b->SetActive(false);
  SetClearFrozen(false);
}

void Destroyable::Update() {
  if (showingHealth && stopHealthTime < time().gameTime) showingHealth = false;
}

void Destroyable::OnGui() {
  if (showingHealth && displayHealthBar && healthBar) healthBar->Display();
}

void Destroyable::TakeDamage(float damageAmount, engine::GameObject* attacker, engine::GameObject* shot,
                             bool isGrenadeExplode, bool freezeBeam) {
  if (deathRun) return;  // already dying this frame: one kill, one credit, one set of explosions
  if (freezeBeam) {
    frozenHealth -= damageAmount;
  } else {
    health -= damageAmount;
  }
  if (health < 0) health = 0;
  if (healthBar && originalHealth > 0) healthBar->UpdateStatus(health / originalHealth * 100);

  if (auto* unit = GetComponent<CombatUnit>()) unit->TookHit(IsPlayer(attacker));

  if (!frozen && freezeBeam && frozenHealth <= 0 && freezable) Freeze();

  // The player hears and sees every hit of their own (shot, ray, beam or blast) and each kill.
  CombatPlayer* dealer = attacker ? attacker->GetComponent<CombatPlayer>() : nullptr;
  if (health > 0) {
    // A touch that takes nothing (a blast's damage rounds down to 0) is no hit.
    if (dealer && damageAmount > 0) dealer->DealtDamage(DisplayName(), 0, false);
    return;
  }
  Die(attacker, shot, isGrenadeExplode);
  if (dealer) dealer->DealtDamage(DisplayName(), score, true);
}

std::string Destroyable::DisplayName() const {
  return displayName.empty() ? ReadableName(gameObject().name) : displayName;
}

void Destroyable::Freeze() {
  SetClearFrozen(true);
  if (auto* unit = GetComponent<CombatUnit>()) unit->Freeze(false);
  if (auto* other = GetComponent<Freezable>()) other->Freeze(false);
  if (auto* spawner = GetComponent<CreateObjectOnDestroy>()) spawner->frozen = true;
  if (!freezeSound.empty()) {
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->PlayOneShot(freezeSound);
  }
  frozen = true;
}

void Destroyable::Die(engine::GameObject* attacker, engine::GameObject* shot, bool isGrenadeExplode) {
  deathRun = true;
  if (auto* player = attacker ? attacker->GetComponent<CombatPlayer>() : nullptr) {
    player->UpdateScore(score);
  }

  const engine::Vec3 here = transform().position();
  const engine::Quat facing = transform().rotation();
  engine::Random& dice = random();
  // Both rolls are always drawn, so the sequence of draws does not depend on the data.
  const int dropRoll = dice.Range(0, 100);
  if (!pickups.empty() && !dropDeployed && dropRoll < dropProb) {
    const int pick = dice.Range(0, int(pickups.size()));
    Spawn(scene(), pickups[size_t(pick)], here, facing);
    dropDeployed = true;
  }
  const int grenadeRoll = dice.Range(0, 100);
  if (grenadeRoll < kGrenadeExplosionPercent && isGrenadeExplode) {
    Spawn(scene(), grenadeExplosion, here, facing);
  }

  if (engine::GameObject* blast = Spawn(scene(), explosion, here, facing); blast && adoptShotVel && shot) {
    auto* from = shot->GetComponent<engine::Rigidbody>();
    auto* to = blast->GetComponent<engine::Rigidbody>();
    if (from && to) to->SetVelocity(from->velocity());
  }

  engine::GameObject* bleedObject = bleeder.Get();
  if (bleedObject) bleedObject->SetActive(true);
  if (engine::GameObject* owner = parent.Get()) {
    if (auto* ownerDamage = owner->GetComponent<Destroyable>()) ownerDamage->AddItemToDestroy(bleedObject);
  }
  for (const engine::ObjectHandle& dependent : objectsToDestroy) {
    if (engine::GameObject* o = dependent.Get()) world().Destroy(o);
  }
  if (auto* spawner = GetComponent<CreateObjectOnDestroy>()) spawner->noSpawn = true;
  DestroyOwnObject(*this);
}

void Destroyable::HandleHit(engine::GameObject& attacker) {
  auto* shot = attacker.GetComponent<Shot>();
  if (!shot) return;
  // Friendly fire and grenades pass: the shot is neither applied nor consumed here. A shot that
  // another target (or another of our colliders) consumed does nothing more.
  if (shot->shotTeam == team || shot->isGrenade) return;
  if (!shot->Consume()) return;
  if (shot->lightFire && fireEffectLocation) {
    LightOnFire();
  } else {
    TakeDamage(shot->damage, shot->parent.Get(), &attacker, false, false);
  }
  // The shooter hears that the shot landed (the object's own source, so it comes from there).
  if (!hitSound.empty()) {
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->PlayOneShot(hitSound);
  }
  world().Destroy(&attacker);
}

void Destroyable::LightOnFire() {
  // A burning object is not lit again: a beam or a blast touches it every step, and each light
  // would add another fire to it. It dies a minute after the first.
  if (burning) return;
  burning = true;
  SetClearFrozen(false);
  freezable = false;
  if (engine::GameObject* location = fireEffectLocation.Get()) {
    const engine::Transform& at = location->transform();
    Spawn(scene(), fireEffect, at.position(), at.rotation(), &gameObject());
  }
  Invoke("DestroyAfterTime", kBurnSeconds);
}

void Destroyable::ShowHealth() {
  if (!displayHealthBar) return;
  showingHealth = true;
  stopHealthTime = time().gameTime + kHealthShowSeconds;
}

void Destroyable::DestroyAfterTime() { TakeDamage(health, nullptr, nullptr, false, false); }

void Destroyable::AddItemToDestroy(engine::GameObject* inObject) { objectsToDestroy.emplace_back(inObject); }

void Destroyable::SetClearFrozen(bool set) { SetActiveAll(frozenParts, set); }

}  // namespace yf
