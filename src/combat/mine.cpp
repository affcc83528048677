#include "combat/mine.h"

#include "combat/combat_unit.h"
#include "combat/mine_explosion.h"
#include "combat/spawn.h"

namespace yf {

void Mine::OnTriggerEnter(engine::GameObject& other) {
  // Only enemy units set mines off; the player walks over them safely.
  if (detonating || !other.GetComponent<CombatUnit>()) return;
  detonating = true;
  Invoke("Detonate", fuse);
}

void Mine::Detonate() {
  engine::GameObject* blast = Spawn(scene(), explosion, transform().position(), transform().rotation());
  if (blast) {
    if (auto* area = blast->GetComponent<MineExplosion>()) area->parent = parent;
  }
  DestroyOwnObject(*this);
}

}  // namespace yf
