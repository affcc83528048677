#pragma once
// The one damage model of the game: health scaled by difficulty, a separate freeze health for
// freezing beams, burning, the floating health bar and, at zero health, the death sequence
// (score, item drop, explosions, dependent objects, removal). It also drives the enemy unit,
// generator and timed spawner that share its object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/status_bar.h"
#include "engine/core/engine.h"

namespace yf {

class Destroyable : public engine::Component {
 public:
  engine::TemplateRef explosion;                  // created where the object dies
  engine::TemplateRef grenadeExplosion;           // 40 % of kills by a grenade blast add this
  engine::TemplateRef fireEffect;                 // attached to the object while it burns
  std::vector<engine::ObjectHandle> frozenParts;  // shown only while frozen
  std::vector<engine::TemplateRef> pickups;       // candidates for the item drop
  int dropProb = 5;                               // percent
  float health = 10;                              // scaled by difficulty at start
  float frozenHealth = 10;                        // consumed by freezing beams only; not scaled
  int score = 3;                                  // credited to the player for the kill
  int team = 0;
  bool explosionImmune = false;  // blasts cannot hurt it (they may still ignite it)
  bool isFireable = false;       // blasts and cutting beams set it on fire
  bool displayHealthBar = false;
  bool freezable = false;                   // cleared for good once it burns
  engine::ObjectHandle parent;              // an owner that removes our bleeder when it dies
  engine::ObjectHandle fireEffectLocation;  // where fire sits; without it fire shots hurt
  engine::ObjectHandle bleeder;             // hidden until death
  std::string freezeSound;                  // clip played once on freezing
  std::string hitSound;                     // clip played whenever a shot lands on it
  bool adoptShotVel = false;                // the death explosion flies on with the killing shot
  std::string displayName;                  // what the HUD calls it; empty: read from its name

  void Start();
  void Update();
  void OnGui();
  void OnTriggerEnter(engine::GameObject& other) { HandleHit(other); }
  void OnCollisionEnter(engine::GameObject& other) { HandleHit(other); }

  void TakeDamage(float damageAmount, engine::GameObject* attacker, engine::GameObject* shot,
                  bool isGrenadeExplode, bool freezeBeam);
  // The reaction to an object touching this one; only shots do anything.
  void HandleHit(engine::GameObject& attacker);
  void LightOnFire();
  void ShowHealth();
  void DestroyAfterTime();
  void AddItemToDestroy(engine::GameObject* inObject);

  // Read-only views of the run-time state, for the look ray, the HUD and tests.
  bool isFrozen() const { return frozen; }
  bool isBurning() const { return burning; }
  bool isShowingHealth() const { return showingHealth; }
  bool isDead() const { return deathRun; }
  float fullHealth() const { return originalHealth; }
  // `displayName`, or the object's name made readable ("SnowBrute 3" reads "Snow Brute").
  std::string DisplayName() const;
  const StatusBar* statusBar() const { return healthBar ? &*healthBar : nullptr; }

 private:
  void SetClearFrozen(bool set);
  void Freeze();
  void Die(engine::GameObject* attacker, engine::GameObject* shot, bool isGrenadeExplode);

  bool showingHealth = false;
  double stopHealthTime = 0;
  bool dropDeployed = false;
  std::optional<StatusBar> healthBar;  // made at the start step, in place
  float originalHealth = 0;
  bool frozen = false;
  bool burning = false;  // lit once; later lights change nothing
  int difficulty = 0;
  std::vector<engine::ObjectHandle> objectsToDestroy;
  // The death sequence has run: the object is on its way out, and later hits in the same frame
  // must not credit the kill or create the explosions again.
  bool deathRun = false;
};

}  // namespace yf
