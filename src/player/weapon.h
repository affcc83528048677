#pragma once
// One of the player's weapons. While the fire control is held the active weapon fires in the
// mode its flags choose: projectiles, three-shot bursts, an instant hit-scan ray or a
// continuous beam that pushes, cuts, ignites or freezes what it passes through. It counts its
// rounds and writes them to the HUD's weapon line.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"

namespace yf {

class PlayerDisplay;

class Weapon : public engine::Component {
 public:
  static void Register();

  // Level data.
  engine::ComponentHandle<engine::LineRenderer> line;  // the beam: point 0 muzzle, 1 far end
  std::string weaponName = "Unknown";    // shown on the HUD; pickups and rewards find it by this
  engine::ObjectHandle firePoint;        // muzzle: origin of shots and rays
  std::vector<engine::TemplateRef> randomShots;  // each projectile takes one of these at random
  float rateOfFire = 0.3f;               // seconds between shots; the pause after a burst
  int defaultAmmo = 1000;                // the current count
  int pickupAmmo = 25;                   // rounds an ammunition pickup adds
  float laserForce = 10;                 // push of the beam on each body it passes
  float laserDamage = 5;                 // per beam step, cutting and freezing beams only
  bool isLaser = false;
  bool isRaycastGun = false;
  bool cuttingLaser = false;             // damages health and sets fireable objects alight
  bool freezeBeam = false;               // damages freeze health
  engine::TemplateRef hitEffect;         // at hits; the hit-scan gun's muzzle flash too
  engine::TemplateRef waterEffect;       // optional, where a ray meets "Water"
  engine::ObjectHandle parent;           // the player: asked for "Fire", credited for kills
  bool burstMode = false;
  bool weaponInfAmmo = false;            // firing never lowers the count

  // Seconds between the shots of a burst, and shots in one burst.
  static constexpr float kBurstInterval = 0.05f;
  static constexpr int kBurstSteps = 2;  // after the shot that starts the burst
  static constexpr float kHitScanRange = 9999;
  static constexpr float kBeamRange = 2000;
  static constexpr float kBeamJitter = 0.01f;        // random x offset of the beam's origin
  static constexpr float kBeamEffectInterval = 0.1f; // hit and water effects
  static constexpr float kBeamAmmoInterval = 0.3f;   // one round per this much beam time
  static constexpr int kWeaponRayMask = (1 << 0) | (1 << 3);  // layers 0 and 3

  void Start();
  void Update();
  void OnDisable();

  void AddAmmo(int ammo);  // a reward
  void Reload();           // an ammunition pickup: adds pickupAmmo

  // The HUD weapon line for this weapon: "{name}: {count}".
  std::string HudText() const;
  // The fire control: the virtual button "Fire", or the parent's controller "Fire".
  bool FireHeld() const;

  // Run-time state, read by tests and the player.
  bool isBursting() const { return bursting; }
  bool beamRunning() const { return beamActive; }
  bool laserResetSet() const { return laserReset; }

 private:
  void UpdateAmmo(int amount);
  bool FireLaser();  // the per-frame routine "FireLaser"; false ends it
  void BurstStep();
  void FireProjectile();
  void FireHitScan();
  void EndBeam();
  bool TimeHasCome(double t) const;
  // The fire point's placement, or the weapon's own without one.
  const engine::Transform& Muzzle() const;
  // A copy of an effect at `at` with the template's own rotation.
  engine::GameObject* SpawnAsTemplate(const engine::TemplateRef& effect, engine::Vec3 at);
  PlayerDisplay* Hud();

  double nextFireTime = 0;
  engine::ObjectHandle userInterface;
  bool laserReset = true;
  double nextVfxTime = 0;
  double ammoCoolDown = 0;
  double nextWaterHit = 0;
  int burstIndex = 0;
  bool bursting = false;
  bool beamActive = false;  // the routine runs and its first step has been taken
};

}  // namespace yf
