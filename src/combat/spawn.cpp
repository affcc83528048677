/*
 * Instantiates a template, or returns null when it cannot.
 */
#include "combat/spawn.h"

namespace yf {

engine::GameObject* Spawn(engine::Scene& scene, const engine::TemplateRef& original, engine::Vec3 position,
                          engine::Quat rotation, engine::GameObject* parent) {
  engine::GameObject* source = original.Get();
  if (!source) return nullptr;
  // OnDestroy hooks spawn too, so an unloading world must gain no objects.
  if (engine::World* w = scene.world(); !w || w->unloading()) return nullptr;
  return scene.Instantiate(*source, position, rotation, parent);
}

}  // namespace yf
