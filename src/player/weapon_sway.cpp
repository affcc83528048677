/*
 * Each frame this turns the bearer's movement into one animator flag. The animator is taken from
 * the weapon's own object, but the speed comes from the body of its `parent`, and without such a
 * body the gun rests.
 */
#include "player/weapon_sway.h"

#include <glm/geometric.hpp>

#include "engine/physics/character_controller.h"
#include "engine/render/animator.h"
#include "player/weapon.h"

namespace yf {

void WeaponSway::Register() {
  engine::Reflect<WeaponSway>("WeaponSway").Field("walkingSpeed", &WeaponSway::walkingSpeed);
}

void WeaponSway::Update() {
  const Weapon* weapon = GetComponent<Weapon>();
  auto* animator = GetComponent<engine::Animator>();
  if (!weapon || !animator) return;
  const engine::GameObject* bearer = weapon->parent.Get();
  const auto* body = bearer ? bearer->GetComponent<engine::CharacterController>() : nullptr;
  bool walking = false;
  if (body && body->isGrounded()) {
    const engine::Vec3 v = body->velocity();
    // Falling speed is left out: (0.3, -9, 0.4) gives 0.5, which is not above the default 0.5.
    walking = glm::length(engine::Vec2(v.x, v.z)) > walkingSpeed;
  }
  // The flag pauses the walk, hence the negation.
  animator->SetBool(animator->pauseWalkBool, !walking);
}

}  // namespace yf
