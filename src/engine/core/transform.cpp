#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Transform::Changed() {
  ++version_;
  if (World* w = owner_.world()) w->NoteTransformChange();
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
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  if (GameObject* p = owner_.parent()) return p->transform().localToWorld() * local;
  return local;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  if (GameObject* p = owner_.parent()) return p->transform().TransformPoint(localPosition_);
  return localPosition_;
}

Quat Transform::rotation() const {
  if (GameObject* p = owner_.parent()) return glm::normalize(p->transform().rotation() * localRotation_);
  return localRotation_;
}

Vec3 Transform::lossyScale() const {
  if (GameObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
  return localScale_;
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
