#pragma once
// The player's state: health and team, the weapon list and the current weapon, damage from
// shots, explosions, blasts and strikes, pickups and continue rewards, score passed on to the
// HUD, and the look ray that shows the health bar of what the player looks at.
#include <string>
#include <vector>

#include "combat/combat_player.h"
#include "engine/core/engine.h"
#include "player/weapon.h"

namespace yf {

class ConfiguredJoystick;
class PlayerDisplay;

class CustomPlayer : public CombatPlayer {
 public:
  static void Register();

  // Level data.
  float health = 2000;  // its value at start is the starting health
  std::vector<engine::ComponentHandle<Weapon>> weapons;  // in switching order
  engine::ObjectHandle userInterface;  // found by the tag "UserInterface" at start
  engine::ObjectHandle raycastPoint;   // origin and direction of the look ray
  int team = 0;                        // shots of this team never hurt the player

  // Touching an object tagged this way costs the player this much.
  static constexpr float kExplosionDamage = 40;
  // A "Health" pickup heals this share of the starting health.
  static constexpr float kHealthPickupShare = 0.25f;
  static constexpr float kAmmoMessageSeconds = 2;

  void Start();
  void Update();
  // While the player is in the scene, the game is being played (the desktop captures the mouse).
  void OnEnable();
  void OnDisable();
  void OnTriggerEnter(engine::GameObject& other);

  void UpdateScore(int scoreValue) override;
  void SwitchWeapons();
  void AddAmmo(std::string targetWeapon, int inputAmmo);  // a continue reward
  void AddAmmo(std::string targetWeapon);                 // an ammunition pickup
  void TakeDamage(float damageAmount);
  // Damage from a source with a place (a shot, a strike, a blast): the HUD points at it.
  void TakeDamageFrom(float damageAmount, engine::Vec3 source) override;
  void HandleHit(engine::GameObject& attacker);
  // The player's own shot, ray, beam or blast damaged `what` (and, with `kill`, destroyed it for
  // `points`): the HUD's hit marker and kill notice.
  void DealtDamage(const std::string& what, int points, bool kill) override;
  // Nothing hurts the player for the next `seconds` of game time (the continue's grace).
  void Shield(float seconds);
  // Game seconds of shield left; 0 when nothing shields the player.
  float shieldSecondsLeft() const;

  // Run-time state, read by the HUD and tests.
  int currentWeaponIndex() const { return weaponIndex; }
  Weapon* currentWeapon() const;
  float startingHealth() const { return startHealth; }

 private:
  void GiveAmmo(const std::string& targetWeapon, bool isReward, int inputAmmo);
  void ShowWeaponText();
  void CastLookRay();
  PlayerDisplay* Hud() const;

  float shieldedUntil = 0;  // game time at which the shield ends
  int weaponIndex = 0;
  float startHealth = 0;
  engine::ComponentHandle<ConfiguredJoystick> gamePad;
};

}  // namespace yf
