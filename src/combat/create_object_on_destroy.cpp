#include "combat/create_object_on_destroy.h"

#include "combat/spawn.h"

namespace yf {

void CreateObjectOnDestroy::Start() {
  // Independent of whatever carried it in, so it no longer moves with its old parent.
  gameObject().DetachFromParent();
  nextDestroyTime = time().gameTime + destroyTime;
}

void CreateObjectOnDestroy::Update() {
  if (!frozen && nextDestroyTime < time().gameTime) DestroyOwnObject(*this);
}

void CreateObjectOnDestroy::OnDestroy() {
  if (noSpawn) return;
  const engine::GameObject* original = createObject.Get();
  if (!original) return;
  // Ground-level replacement: our x and z, the template's own height and rotation.
  const engine::Vec3 here = transform().position();
  const engine::Transform& t = original->transform();
  Spawn(scene(), createObject, {here.x, t.position().y, here.z}, t.rotation());
}

}  // namespace yf
