/*
 * Turns trigger contacts, button presses and direct calls into changes of the player's health,
 * shield and weapon in hand, and reports them to the HUD. Shots go from OnTriggerEnter through
 * HandleHit and TakeDamageFrom to TakeDamage, where health is lowered; pickups and rewards end in
 * GiveAmmo unless they are a health pickup. Start must run first, because it records the starting
 * health that healing and the health bar are measured against. The HUD is looked up at each use
 * and may be absent, so callers test it.
 */
#include "player/custom_player.h"

#include <algorithm>

#include "combat/destroyable.h"
#include "combat/pickup.h"
#include "combat/shot.h"
#include "engine/audio/audio_source.h"
#include "engine/data/validation.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "input/configured_joystick.h"
#include "player/controller_rumble.h"
#include "player/player_display.h"

namespace yf {

Weapon* CustomPlayer::currentWeapon() const {
  // An empty list or an index outside it gives null, as does an entry whose handle no longer leads
  // to a weapon.
  if (weaponIndex < 0 || weaponIndex >= int(weapons.size())) return nullptr;
  return weapons[weaponIndex].Get();
}

PlayerDisplay* CustomPlayer::Hud() const { return PlayerDisplay::On(userInterface); }

void CustomPlayer::OnEnable() {
  if (auto* input = world().Service<engine::Input>()) input->play().SetPlaying(true);
}

void CustomPlayer::OnDisable() {
  if (auto* input = world().Service<engine::Input>()) input->play().SetPlaying(false);
}

void CustomPlayer::Start() {
  // Taken before any damage; later it is the ceiling for healing and the divisor for the health
  // bar.
  startHealth = health;
  gamePad = GetComponent<ConfiguredJoystick>();
  userInterface = world().FindWithTag("UserInterface");
  // Level data may leave several weapons active, so all are switched off before the current one is
  // switched on.
  for (const auto& w : weapons) {
    if (w) w->gameObject().SetActive(false);
  }
  if (Weapon* w = currentWeapon()) w->gameObject().SetActive(true);
  ShowWeaponText();
}

void CustomPlayer::Update() {
  // With the clock stopped, neither the look ray nor the buttons are handled, so a Pause press
  // does nothing here.
  if (time().timeScale == 0) return;
  CastLookRay();
  ConfiguredJoystick* pad = gamePad.Get();
  // Tested after the look ray, which therefore works without a joystick component.
  if (!pad) return;
  if (pad->ButtonValid("SwitchWeapons") && pad->GetButtonDown("SwitchWeapons")) SwitchWeapons();
  if (pad->ButtonValid("Pause") && pad->GetButtonDown("Pause")) {
    if (PlayerDisplay* hud = Hud()) hud->PauseButtonClick();
  }
}

// The look ray: whatever damageable object the player looks at shows its health bar.
void CustomPlayer::CastLookRay() {
  engine::GameObject* eye = raycastPoint.Get();
  engine::Physics* physics = world().Service<engine::Physics>();
  if (!eye || !physics) return;
  engine::RaycastHit hit;
  if (!physics->Raycast(eye->transform().position(), eye->transform().forward(), hit,
                        engine::Physics::kMaxRayDistance, engine::kDefaultRaycastLayers)) {
    return;
  }
  if (!hit.object) return;
  if (auto* target = hit.object->GetComponent<Destroyable>()) target->ShowHealth();
}

void CustomPlayer::UpdateScore(int scoreValue) {
  if (PlayerDisplay* hud = Hud()) hud->UpdateScore(scoreValue);
}

void CustomPlayer::SwitchWeapons() {
  if (weapons.empty()) return;
  // The old weapon must be put away before the index moves, because currentWeapon follows the
  // index. With three weapons the index runs 0, 1, 2 and back to 0.
  if (Weapon* w = currentWeapon()) w->gameObject().SetActive(false);
  ++weaponIndex;
  if (weaponIndex >= int(weapons.size())) weaponIndex = 0;
  ShowWeaponText();
  if (Weapon* w = currentWeapon()) w->gameObject().SetActive(true);
}

void CustomPlayer::ShowWeaponText() {
  Weapon* w = currentWeapon();
  PlayerDisplay* hud = Hud();
  if (w && hud) hud->SetWeaponText(w->HudText());
}

// A new call replaces the end time instead of adding to it: 3 seconds asked for at time 10 end at
// 13, and 1 second asked for at time 11 then moves the end to 12.
void CustomPlayer::Shield(float seconds) { shieldedUntil = float(time().gameTime) + seconds; }

float CustomPlayer::shieldSecondsLeft() const { return std::max(0.0f, shieldedUntil - float(time().gameTime)); }

// Health stops at 0 and the bar gets a share of the starting health: 500 left of 2000 shows 0.25.
// A starting health of 0 shows an empty bar instead of dividing by zero.
void CustomPlayer::TakeDamage(float damageAmount) {
  if (shieldSecondsLeft() > 0) return;
  health -= damageAmount;
  if (damageAmount > 0) Rumble(world(), kDamageRumble);
  PlayerDisplay* hud = Hud();
  if (health <= 0) {
    health = 0;
    if (hud) hud->HandleGameOverPause(false);
  }
  if (hud) hud->UpdateHealth(startHealth > 0 ? health / startHealth : 0);
}

void CustomPlayer::TakeDamageFrom(float damageAmount, engine::Vec3 source) {
  if (shieldSecondsLeft() > 0) return;  // a shielded player is not hurt, so nothing points at it
  if (PlayerDisplay* hud = Hud()) hud->ShowDamageFrom(source);
  // TakeDamage tests the shield again because it can also be called without a source, for instance
  // as a registered operation.
  TakeDamage(damageAmount);
}

void CustomPlayer::DealtDamage(const std::string& what, int points, bool kill) {
  if (PlayerDisplay* hud = Hud()) hud->ShowDamageDealt(what, points, kill);
}

namespace {

// Where a shot came from: its shooter while there is one, else a little back along its flight.
engine::Vec3 SourceOf(const engine::GameObject& shotObject, const Shot& shot) {
  if (const engine::GameObject* shooter = shot.parent.Get()) return shooter->transform().position();
  const engine::Vec3 at = shotObject.transform().position();
  // Steps back a quarter second of flight: at a speed of 40 the source lies 10 units behind the
  // shot, so the HUD has a direction to point in.
  if (const auto* body = shotObject.GetComponent<engine::Rigidbody>()) return at - body->velocity() * 0.25f;
  return at;
}

}  // namespace

void CustomPlayer::HandleHit(engine::GameObject& attacker) {
  // A shot hurts once: one that another target (or another of our colliders) consumed does
  // nothing more, and the extra damage of an "Explosion" shot comes with its first touch only.
  auto* shot = attacker.GetComponent<Shot>();
  // Must be read before Consume is called below, or the shot's own first touch would look like a
  // later one. An opposing "Explosion" shot with damage 10 costs an unshielded player 10 + 40 = 50
  // in one touch.
  const bool firstTouch = !shot || !shot->consumed();
  if (shot && shot->shotTeam != team && shot->Consume()) {
    TakeDamageFrom(shot->damage, SourceOf(attacker, *shot));
    world().Destroy(&attacker);
  }
  if (attacker.CompareTag("Explosion") && firstTouch) {
    TakeDamageFrom(kExplosionDamage, attacker.transform().position());
  }
}

void CustomPlayer::OnTriggerEnter(engine::GameObject& other) {
  // A pickup already being destroyed is skipped, so touching it with a second collider does not
  // give its contents twice.
  if (auto* pickup = other.GetComponent<Pickup>(); pickup && !other.isDestroying()) {
    if (pickup->selectedItem == "Health") {
      // With a starting health of 2000 a pickup heals 500: 900 becomes 1400, while 1800 stops at
      // 2000.
      health = std::min(health + kHealthPickupShare * startHealth, startHealth);
      if (PlayerDisplay* hud = Hud()) hud->UpdateHealth(startHealth > 0 ? health / startHealth : 0);
    } else {
      // Here selectedItem is the name of a weapon, matched against weaponName in GiveAmmo. The
      // pickup is used up even if no weapon matches.
      AddAmmo(pickup->selectedItem);
    }
    // Heard on the player's own source, beside its footsteps.
    if (auto* source = GetComponent<engine::AudioSource>()) {
      source->PlayOneShot(pickup->selectedItem == "Health" ? "healthPickup" : "pickup");
    }
    world().Destroy(&other);
  }
  if (other.GetComponent<Shot>()) HandleHit(other);
}

void CustomPlayer::AddAmmo(std::string targetWeapon, int inputAmmo) {
  GiveAmmo(targetWeapon, true, inputAmmo);
}

void CustomPlayer::AddAmmo(std::string targetWeapon) { GiveAmmo(targetWeapon, false, 0); }

// Serves both AddAmmo forms: a reward adds the given number of rounds, a pickup adds the weapon's
// own pickupAmmo through Reload. A "Health" reward restores full health, unlike the quarter share
// of a health pickup.
void CustomPlayer::GiveAmmo(const std::string& targetWeapon, bool isReward, int inputAmmo) {
  PlayerDisplay* hud = Hud();
  if (isReward && targetWeapon == "Health") {
    health = startHealth;
    if (hud) hud->UpdateHealth(startHealth > 0 ? health / startHealth : 0);
    return;
  }
  Weapon* target = nullptr;
  for (const auto& w : weapons) {
    // The first weapon of that name gets the rounds; a second one with the same name is never
    // reached.
    if (w && w->weaponName == targetWeapon) {
      target = w.Get();
      break;
    }
  }
  if (!target) return;
  if (hud) hud->SetMessage("Picked up " + targetWeapon + " ammo", kAmmoMessageSeconds);
  // The weapon takes its rounds while active; that also winds up a beam it may be running.
  target->gameObject().SetActive(true);
  if (isReward) {
    target->AddAmmo(inputAmmo);
  } else {
    target->Reload();
  }
  // The target may be the weapon in hand, so it is put away first and the current weapon is
  // activated last. Reversing the two would leave the player without an active weapon in that
  // case.
  target->gameObject().SetActive(false);
  // Adding rounds wrote the target's line to the HUD, so the line of the weapon in hand is put
  // back.
  ShowWeaponText();
  if (Weapon* current = currentWeapon()) current->gameObject().SetActive(true);
}

namespace {

// Level-data limits of the player object.
void CheckPlayer(const CustomPlayer& p, engine::ValidationContext& ctx) {
  // The run-time code quietly skips an empty weapon list, an empty entry, a missing look-ray
  // origin and a missing joystick, so these checks are where such level data gets reported.
  if (p.weapons.empty()) ctx.Error("weapons", "the player needs at least one weapon");
  for (const auto& w : p.weapons) {
    if (!w) ctx.Error("weapons", "every entry must name a Weapon");
  }
  if (!p.raycastPoint) ctx.Error("raycastPoint", "the player needs a look-ray origin");
  if (!ctx.object().GetComponent<ConfiguredJoystick>()) {
    ctx.Error("", "the player object needs a ConfiguredJoystick");
  }
}

}  // namespace

// AddAmmo has two overloads, so the cast picks the one that takes only a weapon name. The starting
// health is not a field, because Start derives it from health.
void CustomPlayer::Register() {
  engine::Reflect<CustomPlayer>("CustomPlayer")
      .Field("health", &CustomPlayer::health)
      .Field("weapons", &CustomPlayer::weapons)
      .Field("userInterface", &CustomPlayer::userInterface)
      .Field("raycastPoint", &CustomPlayer::raycastPoint)
      .Field("team", &CustomPlayer::team)
      .Field("shieldedUntil", &CustomPlayer::shieldedUntil)
      .Operation("UpdateScore", &CustomPlayer::UpdateScore)
      .Operation("SwitchWeapons", &CustomPlayer::SwitchWeapons)
      .Operation("TakeDamage", &CustomPlayer::TakeDamage)
      .Operation("AddAmmo", static_cast<void (CustomPlayer::*)(std::string)>(&CustomPlayer::AddAmmo))
      .Validate(CheckPlayer);
}

}  // namespace yf
