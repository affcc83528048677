#pragma once
// Switching a part (a panel, a dialog) or a listed group of parts (frozen parts, parts shown
// while a unit is awake or while a generator works, a firework's engines) on or off.
#include <vector>

#include "engine/core/engine.h"

namespace yf {

// Activates or deactivates the object if it still exists.
inline void Show(const engine::ObjectHandle& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Whether the object exists and is shown (active with all its parents).
inline bool Shown(const engine::ObjectHandle& object) {
  const engine::GameObject* o = object.Get();
  return o && o->activeInHierarchy();
}

// Activates or deactivates every listed object that still exists.
inline void SetActiveAll(const std::vector<engine::ObjectHandle>& objects, bool active) {
  for (const engine::ObjectHandle& h : objects) {
    if (engine::GameObject* o = h.Get()) o->SetActive(active);
  }
}

}  // namespace yf
