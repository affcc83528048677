#include "combat/shot.h"

#include "combat/spawn.h"

namespace yf {

void Shot::Start() {
  if (destroyByTime) world().Destroy(&gameObject(), destroyTime);
}

void Shot::OnDestroy() {
  if (explodeOnDestroy) Explode();
}

void Shot::HandleContact(engine::GameObject& other) {
  if (destroyOnWall && other.CompareTag("Wall")) {
    Explode();
    DestroyOwnObject(*this);
  }
  // Two shots that meet cancel each other out, whatever their teams.
  if (other.GetComponent<Shot>()) {
    DestroyOwnObject(*this);
    world().Destroy(&other);
  }
}

void Shot::Explode() { Spawn(scene(), shotExplosion, transform().position(), transform().rotation()); }

}  // namespace yf
