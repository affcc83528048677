#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Transform::Changed() {
  ++version_;
  PlacementChanged();
  if (World* w = owner_.world()) w->NoteTransformChange();
}

// Every descendant's placement follows this one: their caches go stale and their watchers hear.
// Below a placement that is stale already everything is stale too, its watchers told (a
// descendant is only ever refreshed through this one), so a second change before anyone reads
// it, as a unit that is moved and then turned, tells only this object's own watchers.
void Transform::PlacementChanged() {
  const bool stale = dirty_;
  dirty_ = true;
  for (TransformWatcher* w = watchers_; w; w = w->next_) w->PlacementChanged();
  if (stale) return;
  for (GameObject* child : owner_.children()) child->transform().PlacementChanged();
}

void Transform::Watch(TransformWatcher& w) {
  w.next_ = watchers_;
  watchers_ = &w;
}

void Transform::Unwatch(TransformWatcher& w) {
  for (TransformWatcher** p = &watchers_; *p; p = &(*p)->next_) {
    if (*p == &w) {
      *p = w.next_;
      w.next_ = nullptr;
      return;
    }
  }
}

// The same products as walking up the parents on every call, made once per change.
void Transform::Refresh() const {
  if (!dirty_) return;
  // Translation × rotation × scale, written out: the rotation's columns scaled, then the place.
  Mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vec4(localPosition_, 1);
  if (const GameObject* p = owner_.parent()) {
    const Transform& pt = p->transform();
    pt.Refresh();
    world_ = pt.world_ * local;
    worldRotation_ = glm::normalize(pt.worldRotation_ * localRotation_);
    worldScale_ = pt.worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; Changed(); }
void Transform::SetLocalRotation(Quat q) { localRotation_ = glm::normalize(q); Changed(); }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; Changed(); }
void Transform::RecordStepMove(Vec3 from, Vec3 to, long step) {
  if (stepMove_.step != step) stepMove_.from = from;
  stepMove_.to = to;
  stepMove_.step = step;
}

Mat4 Transform::localToWorld() const {
  Refresh();
  return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  Refresh();
  return Vec3(world_[3]);
}

Quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(Vec3 worldPosition) {
  if (GameObject* p = owner_.parent()) {
    SetLocalPosition(p->transform().InverseTransformPoint(worldPosition));
  } else {
    SetLocalPosition(worldPosition);
  }
}

void Transform::SetRotation(Quat worldRotation) {
  if (GameObject* p = owner_.parent()) {
    SetLocalRotation(glm::inverse(p->transform().rotation()) * worldRotation);
  } else {
    SetLocalRotation(worldRotation);
  }
}

void Transform::SetPositionAndRotation(Vec3 worldPosition, Quat worldRotation) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
Vec3 Transform::InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

}  // namespace engine
