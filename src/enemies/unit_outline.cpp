/*
 * Walks a unit's object tree and gives the shared outline to each mesh whose own rim strength (w)
 * is zero or less.
 */
#include "enemies/unit_outline.h"

#include "engine/render/mesh_renderer.h"

namespace yf {

void OutlineUnit(engine::GameObject& unit) {
  for (const auto& c : unit.components()) {
    if (&c->type() != &engine::TypeOf<engine::MeshRenderer>()) continue;
    auto& mesh = static_cast<engine::MeshRenderer&>(*c);
    if (mesh.rimLight.w <= 0) mesh.rimLight = kUnitOutline;
  }
  for (engine::GameObject* child : unit.children()) OutlineUnit(*child);
}

}  // namespace yf
