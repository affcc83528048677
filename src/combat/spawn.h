#pragma once
// Creating copies of templates for combat effects (explosions, drops, fire, spawned props).
#include "engine/core/engine.h"

namespace yf {

// A copy of `original` at `position`/`rotation` (optionally attached to `parent`), or nullptr
// when the template is unset or gone, or while the scene unloads (a dying scene spawns nothing).
engine::GameObject* Spawn(engine::Scene& scene, const engine::TemplateRef& original, engine::Vec3 position,
                          engine::Quat rotation, engine::GameObject* parent = nullptr);

// The object `c` belongs to, marked for destruction at the end of the frame.
inline void DestroyOwnObject(engine::Component& c) { c.world().Destroy(&c.gameObject()); }

}  // namespace yf
