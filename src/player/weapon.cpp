#include "player/weapon.h"

#include "combat/destroyable.h"
#include "combat/shot.h"
#include "combat/spawn.h"
#include "engine/audio/audio_source.h"
#include "engine/data/validation.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "input/configured_joystick.h"
#include "player/controller_rumble.h"
#include "player/custom_player.h"
#include "player/player_display.h"

namespace yf {

void Weapon::Start() {
  if (engine::LineRenderer* l = line.Get()) l->SetVisible(false);
}

bool Weapon::TimeHasCome(double t) const { return t < time().gameTime; }

const engine::Transform& Weapon::Muzzle() const {
  engine::GameObject* point = firePoint.Get();
  return point ? point->transform() : transform();
}

bool Weapon::FireHeld() const {
  if (const auto* input = world().Service<engine::Input>()) {
    if (input->virtualInput().GetButton("Fire")) return true;
  }
  engine::GameObject* owner = parent.Get();
  const auto* pad = owner ? owner->GetComponent<ConfiguredJoystick>() : nullptr;
  return pad && pad->ButtonValid("Fire") && pad->GetButton("Fire");
}

// The order of the tests decides between flags that are set together: a running burst, then
// the beam, the hit-scan gun and last the projectile gun.
void Weapon::Update() {
  if (time().timeScale == 0) return;
  if (bursting) {
    BurstStep();
    return;
  }
  if (!FireHeld() || !gameObject().activeInHierarchy()) return;
  if (isLaser && !(line && line->visible())) {
    // A running beam keeps its line shown, so holding the control does not restart it.
    StopRoutine("FireLaser");
    beamActive = false;
    StartRoutine("FireLaser");
    return;
  }
  if (isRaycastGun && TimeHasCome(nextFireTime)) {
    // Out of rounds the gun stays silent rather than counting below zero.
    if (defaultAmmo > 0 || weaponInfAmmo) {
      FireHitScan();
      nextFireTime = time().gameTime + rateOfFire;
    }
    return;
  }
  if (isLaser) return;
  if (!TimeHasCome(nextFireTime) || defaultAmmo <= 0) return;
  FireProjectile();
  if (burstMode) {
    bursting = true;
    burstIndex = 0;
    nextFireTime = time().gameTime + kBurstInterval;
  } else {
    nextFireTime = time().gameTime + rateOfFire;
  }
}

// Once started a burst runs to its end, held or not; a step without rounds still takes its time.
void Weapon::BurstStep() {
  if (!TimeHasCome(nextFireTime)) return;
  if (defaultAmmo > 0) FireProjectile();
  ++burstIndex;
  if (burstIndex == kBurstSteps) {
    bursting = false;
    nextFireTime = time().gameTime + rateOfFire;
  } else {
    nextFireTime = time().gameTime + kBurstInterval;
  }
}

void Weapon::FireProjectile() {
  if (randomShots.empty()) return;
  const int pick = random().Range(0, int(randomShots.size()));
  UpdateAmmo(-1);
  const engine::Transform& muzzle = Muzzle();
  engine::GameObject* copy = Spawn(scene(), randomShots[size_t(pick)], muzzle.position(), muzzle.rotation());
  if (!copy) return;
  auto* shot = copy->GetComponent<Shot>();
  if (shot) shot->parent = parent;
  if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(copy->transform().forward() * (shot ? shot->shotSpeed : 0.0f));
  }
}

void Weapon::FireHitScan() {
  const engine::Vec3 origin = Muzzle().position();
  std::vector<engine::RaycastHit> hits;
  if (engine::Physics* physics = engine::PhysicsOf(*this)) {
    hits = physics->RaycastAll(origin, transform().forward(), kHitScanRange, kWeaponRayMask);
  }
  Spawn(scene(), hitEffect, origin, Muzzle().rotation(), &gameObject());  // muzzle flash
  UpdateAmmo(-1);
  if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
  // In the order the query reports them; a platform ends the ray.
  bool marked = false;
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.object) continue;
    if (hit.object->CompareTag("Platform")) break;
    if (waterEffect && hit.object->CompareTag("Water")) SpawnAsTemplate(waterEffect, hit.point);
    Spawn(scene(), hitEffect, hit.point, hit.object->transform().rotation());
    // The ray's effect does the damage (and credits nobody); the shooter still sees that the
    // ray landed on something it can hurt, once a shot.
    const auto* target = hit.object->GetComponent<Destroyable>();
    if (!marked && target && !target->explosionImmune && !target->isDead()) {
      marked = true;
      engine::GameObject* owner = parent.Get();
      if (auto* shooter = owner ? owner->GetComponent<CustomPlayer>() : nullptr) {
        shooter->DealtDamage(target->DisplayName(), 0, false);
      }
    }
  }
}

engine::GameObject* Weapon::SpawnAsTemplate(const engine::TemplateRef& effect, engine::Vec3 at) {
  engine::GameObject* original = effect.Get();
  return original ? Spawn(scene(), effect, at, original->transform().rotation()) : nullptr;
}

// One step of the beam per rendered frame. It does not look at the time scale: with the clock
// standing still it goes on pushing and damaging, but takes no rounds and spawns no effects.
bool Weapon::FireLaser() {
  engine::LineRenderer* l = line.Get();
  if (!beamActive) {
    beamActive = true;
    if (l) l->SetVisible(true);
    auto* audio = GetComponent<engine::AudioSource>();
    if (laserReset && audio && !audio->isPlaying()) {
      audio->Play();
      laserReset = false;
    }
  }
  if (!FireHeld() || defaultAmmo <= 0) {
    EndBeam();
    return false;
  }

  const engine::Vec3 direction = transform().forward();
  engine::Vec3 origin = Muzzle().position();
  origin.x += random().Range(-kBeamJitter, kBeamJitter);
  if (l) l->SetPosition(0, origin);

  std::vector<engine::RaycastHit> hits;
  if (engine::Physics* physics = engine::PhysicsOf(*this)) {
    hits = physics->RaycastAll(origin, direction, kBeamRange, kWeaponRayMask);
  }
  const bool damages = cuttingLaser || freezeBeam;
  bool waterHit = false;
  engine::Vec3 waterPoint{0};
  for (const engine::RaycastHit& hit : hits) {
    if (l) l->SetPosition(1, hit.point);
    engine::GameObject* target = hit.object;
    if (target && target->CompareTag("Water") && TimeHasCome(nextWaterHit)) {
      if (waterEffect) {
        waterHit = true;
        waterPoint = hit.point;
      }
      nextWaterHit = time().gameTime + kBeamEffectInterval;
    }
    if (hit.rigidbody) hit.rigidbody->AddForceAtPosition(direction * laserForce, hit.point);
    auto* destroyable = target ? target->GetComponent<Destroyable>() : nullptr;
    if (destroyable && damages) {
      destroyable->TakeDamage(laserDamage, parent.Get(), nullptr, false, freezeBeam);
      if (cuttingLaser && destroyable->isFireable) destroyable->LightOnFire();
    }
    if (TimeHasCome(nextVfxTime)) {
      SpawnAsTemplate(hitEffect, hit.point);
      nextVfxTime = time().gameTime + kBeamEffectInterval;
    }
  }
  if (waterHit) SpawnAsTemplate(waterEffect, waterPoint);
  if (hits.empty() && l) l->SetPosition(1, origin + direction * kBeamRange);
  if (TimeHasCome(ammoCoolDown)) {
    UpdateAmmo(-1);
    ammoCoolDown = time().gameTime + kBeamAmmoInterval;
  }
  return true;
}

// The beam's end actions: silence, the sound may start again, the line is hidden.
void Weapon::EndBeam() {
  beamActive = false;
  if (auto* audio = GetComponent<engine::AudioSource>()) audio->Stop();
  laserReset = true;
  if (engine::LineRenderer* l = line.Get()) l->SetVisible(false);
}

// Deactivation (a weapon switch, or rounds given to this weapon) ends the beam with its end
// actions too, so the next hold starts a fresh beam with its sound.
void Weapon::OnDisable() {
  if (beamActive) EndBeam();
}

void Weapon::AddAmmo(int ammo) { UpdateAmmo(ammo); }
void Weapon::Reload() { UpdateAmmo(pickupAmmo); }

std::string Weapon::HudText() const { return weaponName + ": " + std::to_string(defaultAmmo); }

PlayerDisplay* Weapon::Hud() {
  if (!userInterface) userInterface = world().FindWithTag("UserInterface");
  return PlayerDisplay::On(userInterface);
}

void Weapon::UpdateAmmo(int amount) {
  if (amount < 0) Rumble(world(), kShotRumble);  // a round fired
  if (amount <= 0 && weaponInfAmmo) return;
  defaultAmmo += amount;
  if (PlayerDisplay* hud = Hud()) hud->SetWeaponText(HudText());
}

namespace {

// Level-data limits of a weapon; which of them apply follows the order of the firing modes.
void CheckWeapon(const Weapon& w, engine::ValidationContext& ctx) {
  const bool firesProjectiles = !w.isLaser && !w.isRaycastGun;
  if (firesProjectiles && w.randomShots.empty()) {
    ctx.Error("randomShots", "a projectile or burst weapon needs at least one shot template");
  }
  for (const engine::TemplateRef& t : w.randomShots) {
    const engine::GameObject* shot = t.Get();
    if (!shot || !shot->GetComponent<Shot>() || !shot->GetComponent<engine::Rigidbody>()) {
      ctx.Error("randomShots", "every shot template needs a Shot and a Rigidbody");
    }
  }
  if (w.isLaser && !w.line) ctx.Error("line", "a beam weapon needs a line renderer");
  if ((w.isLaser || w.isRaycastGun) && !w.hitEffect) {
    ctx.Error("hitEffect", "hit-scan and beam weapons need a hit effect");
  }
  if (!w.firePoint) ctx.Error("firePoint", "a weapon needs a fire point");
  const engine::GameObject* owner = w.parent.Get();
  if (!owner || !owner->GetComponent<ConfiguredJoystick>()) {
    ctx.Error("parent", "a weapon's parent must be the player object with its ConfiguredJoystick");
  }
}

}  // namespace

void Weapon::Register() {
  engine::Reflect<Weapon>("Weapon")
      .Field("line", &Weapon::line)
      .Field("weaponName", &Weapon::weaponName)
      .Field("firePoint", &Weapon::firePoint)
      .Field("randomShots", &Weapon::randomShots)
      .Field("rateOfFire", &Weapon::rateOfFire)
      .Field("defaultAmmo", &Weapon::defaultAmmo)
      .Field("pickupAmmo", &Weapon::pickupAmmo)
      .Field("laserForce", &Weapon::laserForce)
      .Field("laserDamage", &Weapon::laserDamage)
      .Field("isLaser", &Weapon::isLaser)
      .Field("isRaycastGun", &Weapon::isRaycastGun)
      .Field("cuttingLaser", &Weapon::cuttingLaser)
      .Field("freezeBeam", &Weapon::freezeBeam)
      .Field("hitEffect", &Weapon::hitEffect)
      .Field("waterEffect", &Weapon::waterEffect)
      .Field("parent", &Weapon::parent)
      .Field("burstMode", &Weapon::burstMode)
      .Field("weaponInfAmmo", &Weapon::weaponInfAmmo)
      .Operation("AddAmmo", &Weapon::AddAmmo)
      .Operation("Reload", &Weapon::Reload)
      .Routine("FireLaser", &Weapon::FireLaser)
      .Validate(CheckWeapon);
}

}  // namespace yf
