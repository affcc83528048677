/*
 * Ties colliders to the physics world as they are enabled and disabled, and describes their
 * geometry as a ColliderShape in local space, which is the one form other code needs to read
 * whatever the kind.
 */
#include "engine/physics/collider.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void Collider::OnEnable() {
  if (PhysicsWorld* w = BackendOf(*this)) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = BackendOf(*this)) w->RemoveCollider(*this);
  else record_ = nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
  // A controller moves itself, so it never joins a body, even below one.
  if (Is<CharacterController>()) return nullptr;
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* rb = c->As<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Box;
  s.center = center;
  s.size = size;
  return s;
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Mesh;
  // Points into this collider rather than copying, so the shape must not outlive it or a change to
  // its vectors.
  s.vertices = &vertices;
  s.indices = &indices;
  return s;
}

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = 1;
  return s;
}

}  // namespace engine
