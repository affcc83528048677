#pragma once
// Colliders: box, sphere, capsule and static triangle mesh. A collider whose object (or a
// parent) carries a rigid body is part of that body; otherwise it is static. A trigger reports
// entries but does not push. The object's layer is the collider's layer.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
struct ColliderRecord;  // the physics world's side of a collider

// A collider's geometry in its object's local space (before the object's scale).
struct ColliderShape {
  enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
  Vec3 center{0};
  Vec3 size{1};            // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2;        // capsule, end to end
  int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* indices = nullptr;    // mesh, three per triangle
};

class Collider : public Component {
 public:
  // GetComponent<Collider>() and Collider references find every kind of collider.
  using LookupBase = Collider;

  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;
  // The rigid body this collider belongs to: the nearest enabled one on its object or a parent.
  Rigidbody* attachedRigidbody() const;
  // Appends the collider's surface in world space as triangles (for the navigation mesh).
  void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

  void OnEnable();
  void OnDisable();

 private:
  friend class PhysicsWorld;
  ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 center{0};
  Vec3 size{1};
  ColliderShape shape() const override;
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  ColliderShape shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 x, 1 y, 2 z
  ColliderShape shape() const override;
};

// Level geometry: a static triangle mesh. On a rigid body it is refused with a warning.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  ColliderShape shape() const override;
};

}  // namespace engine
