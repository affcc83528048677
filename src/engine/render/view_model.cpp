/*
 * Gives held objects a projection of their own and finds which view model governs an object.
 */
#include "engine/render/view_model.h"

#include "engine/render/camera.h"

namespace engine {

void ViewModel::Register() {
  Reflect<ViewModel>("ViewModel")
      .Field("fieldOfView", &ViewModel::fieldOfView)
      .Field("nearClip", &ViewModel::nearClip)
      .Field("farClip", &ViewModel::farClip);
}

Mat4 ViewModel::ProjectionMatrix(float aspect) const { return PerspectiveMatrix(fieldOfView, aspect, nearClip, farClip); }

const ViewModel* HeldBy(const GameObject& object) {
  // The search starts at the object itself and passes over disabled view models, so an enabled one
  // higher up still counts.
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (auto* v = o->GetComponent<ViewModel>(); v && v->isActiveAndEnabled()) return v;
  }
  return nullptr;
}

}  // namespace engine
