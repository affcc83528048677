#include "combat/mine_explosion.h"

#include <cmath>

#include "combat/combat_player.h"
#include "combat/destroyable.h"
#include "engine/physics/physics.h"

namespace yf {

void MineExplosion::FixedUpdate() {
  auto* physics = world().Service<engine::Physics>();
  if (!physics) return;
  // Destructibles take whole points; the player takes the exact figure.
  const float wholeDamage = std::trunc(damage);
  engine::GameObject* credit = parent.Get();
  // Every overlapping collider counts, so an object with two colliders inside is hit twice.
  physics->OverlapSphere(transform().position(), size, hits_);
  for (engine::Collider* collider : hits_) {
    engine::GameObject& hit = collider->gameObject();
    if (isEvil) {
      if (auto* player = hit.GetComponent<CombatPlayer>()) player->TakeDamageFrom(damage, transform().position());
      continue;
    }
    auto* target = hit.GetComponent<Destroyable>();
    if (!target) continue;
    if (!target->explosionImmune) {
      target->TakeDamage(wholeDamage, credit, nullptr, isGrenadeExplosion, false);
    }
    if (target->isFireable) target->LightOnFire();
  }
}

}  // namespace yf
