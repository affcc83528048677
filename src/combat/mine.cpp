#include "combat/mine.h"

#include "combat/mine_explosion.h"
#include "combat/spawn.h"
#include "enemies/ai_unit.h"

namespace yf {

void Mine::OnTriggerEnter(engine::GameObject& other) {
  // Only enemy units set mines off; the player walks over them safely.
  if (detonating || !other.GetComponent<AIUnit>()) return;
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
