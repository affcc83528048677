#include "player/weapon_kick.h"

#include "engine/render/animator.h"
#include "player/weapon.h"

namespace yf {

void WeaponKick::Register() {
  engine::Reflect<WeaponKick>("WeaponKick").Field("kickSeconds", &WeaponKick::kickSeconds);
}

void WeaponKick::Start() {
  if (const Weapon* weapon = GetComponent<Weapon>()) lastAmmo = weapon->defaultAmmo;
}

void WeaponKick::Update() {
  const Weapon* weapon = GetComponent<Weapon>();
  auto* animator = GetComponent<engine::Animator>();
  if (!weapon || !animator) return;
  // A round spent since the last frame is a shot; pickups and rewards only raise the count.
  if (weapon->defaultAmmo < lastAmmo) kickEnds = time().gameTime + kickSeconds;
  lastAmmo = weapon->defaultAmmo;
  animator->SetBool(animator->attackBool, time().gameTime < kickEnds);
}

}  // namespace yf
