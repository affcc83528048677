#pragma once
// The behaviour of an enemy unit. A unit with a navigation agent walks on the navigation mesh; a
// unit without one flies, setting its rigid body's velocity along its own forward axis and
// turning itself. It starts guarding (asleep, parts hidden), wandering or hunting; hunting units
// head for the point where they meet the player, hold off at the standoff distance, turn their
// central part to the player and attack at a fixed rhythm with led projectiles or a strike.
#include <vector>

#include "combat/combat_unit.h"
#include "engine/core/engine.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
class Rigidbody;
}  // namespace engine

namespace yf {

class CustomPlayer;

class AIUnit : public CombatUnit {
 public:
  // Level data.
  engine::ObjectHandle centralRotator;                // turns on its own to face the target
  std::vector<engine::ObjectHandle> firePoints;       // muzzles, used in turn
  std::vector<engine::ObjectHandle> activateObjects;  // parts hidden while the unit guards
  engine::TemplateRef primaryWeapon;                  // projectile: a Shot and a rigid body
  float speed = 4;              // top speed of a flyer, and its travel speed when it steers
  float acceleration = 2;       // factor of the clock in the speed law
  float rotationSpeed = 2;      // turn rate of a flyer and of the central part
  float standoffDistance = 5;   // holds off when the target is this near
  float firingRange = 15;       // attacks only when the target is nearer than this
  float rateOfFire = 0.5f;      // seconds between two attack checks
  engine::ComponentHandle<engine::Animator> animator;  // "PauseWalk" and "Attack"
  float nonSeekDistance = 20;   // a unit that is not a seeker hunts only nearer than this
  bool physicalAttack = false;  // true: close-combat strike; false: projectiles
  float proximityDist = 10;     // a guard wakes when the target is nearer than this
  int gaurdProbability = 90;    // the seek roll (0..99) must exceed this to make a seeker
  bool gaurdMode = true;        // asleep until the player comes near or hurts it

  // A strike costs the player this much health.
  static constexpr float kStrikeDamage = 100;
  // How long the "Attack" state of a strike lasts.
  static constexpr float kStrikeSeconds = 0.2f;

  void Start();
  void Update();

  // Ends guarding: the unit shows its parts, switches its gravity off and rises, then hunts.
  void WakeUp();
  // Ends wandering, so the unit turns on the player who hurt it.
  void ClearRandomMove() { randomMove = false; }
  // false freezes the unit where it stands; true thaws it into wandering.
  void Freeze(bool unfreeze) override;
  // A guard wakes when hit; a wandering unit turns on the player who hit it.
  void TookHit(bool byPlayer) override;
  // The repeating attack check: wakes a guard when the target is near, else strikes or fires.
  void HandleFiring();
  // Ends the "Attack" state a strike set.
  void StopAttack();

  // Run-time state, read by tests and the state dump.
  bool isFrozen() const { return frozen; }
  bool isRandomMove() const { return randomMove; }
  bool isRiseMode() const { return riseMode; }
  bool isSeekMode() const { return seekMode; }
  int nextFirePoint() const { return firePointIndex; }
  engine::Vec3 wanderGoal() const { return randomLocation; }
  engine::GameObject* currentTarget() const { return target.Get(); }

 private:
  void RandomMove();
  void HandleVelocity();
  void HandleSteering();
  void HandleCentralRotator();
  void StandStill();
  void FireProjectile();
  void Strike();
  engine::Vec3 MyVelocity() const;
  float GetMySpeed() const;
  engine::Vec3 TargetVelocity() const;
  float SpeedLaw() const;
  void SetPauseWalk(bool paused);
  float DistanceToTarget() const;

  engine::ObjectHandle target;
  engine::Vec3 direction{0, 0, 1};
  engine::Quat lookRotation{1, 0, 0, 0};
  int firePointIndex = 0;
  engine::ComponentHandle<engine::NavAgent> agent;
  bool randomMove = false;
  engine::Vec3 randomLocation{0};
  bool seekMode = false;
  bool riseMode = false;
  bool frozen = false;

  // Found once when the unit starts, so the frame step looks nothing up.
  engine::ComponentHandle<engine::Rigidbody> body;
  engine::ComponentHandle<engine::AudioSource> audio;
  engine::ComponentHandle<CustomPlayer> targetPlayer;
  engine::ComponentHandle<engine::Rigidbody> targetBody;
  engine::ComponentHandle<engine::NavAgent> targetAgent;
};

}  // namespace yf
