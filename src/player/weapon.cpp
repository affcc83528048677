#include "player/weapon.h"

#include "hud/user_interface.h"
#include "input/configured_joystick.h"

namespace yf {

void Weapon::Start() {}
void Weapon::Update() {}
void Weapon::OnDisable() {}
bool Weapon::FireLaser() { return false; }

void Weapon::AddAmmo(int ammo) { UpdateAmmo(ammo); }
void Weapon::Reload() { UpdateAmmo(pickupAmmo); }

std::string Weapon::HudText() const { return weaponName + ": " + std::to_string(defaultAmmo); }

UserInterface* Weapon::Hud() {
  if (!userInterface) userInterface = world().FindWithTag("UserInterface");
  engine::GameObject* hud = userInterface.Get();
  return hud ? hud->GetComponent<UserInterface>() : nullptr;
}

void Weapon::UpdateAmmo(int amount) {
  if (amount <= 0 && weaponInfAmmo) return;
  defaultAmmo += amount;
  if (UserInterface* hud = Hud()) hud->SetWeaponText(HudText());
}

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
      .Routine("FireLaser", &Weapon::FireLaser);
}

}  // namespace yf
