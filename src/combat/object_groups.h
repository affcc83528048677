#pragma once
// Switching a listed group of parts (frozen parts, parts shown while a unit is awake or while a
// generator works) on or off.
#include <vector>

#include "engine/core/engine.h"

namespace yf {

// Activates or deactivates every listed object that still exists.
inline void SetActiveAll(const std::vector<engine::ObjectHandle>& objects, bool active) {
  for (const engine::ObjectHandle& h : objects) {
    if (engine::GameObject* o = h.Get()) o->SetActive(active);
  }
}

}  // namespace yf
