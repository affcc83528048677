// Bullet shapes from collider descriptions, scaled by the collider object's scale.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

bool Finite(const ColliderShape& s) {
  return IsFinite(s.center) && IsFinite(s.size) && std::isfinite(s.radius) && std::isfinite(s.height);
}

}  // namespace

// Compares the collider's present description and world scale with what BuildShape last recorded.
// Kind, centre and scale count for each kind of shape; the switch then looks just at the fields
// that kind uses, so a new radius on a box changes nothing. A record whose object is gone reports
// no change.
bool PhysicsWorld::ShapeChanged(const ColliderRecord& r) const {
  const ColliderShape s = r.collider->shape();
  const GameObject* o = r.object.Get();
  if (!o) return false;
  const ColliderShape& b = r.built;
  if (s.kind != b.kind || s.center != b.center || o->transform().lossyScale() != r.builtScale) return true;
  switch (s.kind) {
    case ColliderShape::Box: return s.size != b.size;
    case ColliderShape::Sphere: return s.radius != b.radius;
    case ColliderShape::Capsule: return s.radius != b.radius || s.height != b.height || s.direction != b.direction;
    case ColliderShape::Mesh:
      // Meshes are compared by count, not by value: the built copy holds three numbers per vertex,
      // so 4 vertices match 12 entries.
      return s.vertices->size() * 3 != r.meshVertices.size() || s.indices->size() != r.meshIndices.size();
  }
  return false;
}

// Rebuilds the record's shape from nothing. A false return leaves r.shape null, since the old
// shape is dropped before any check.
bool PhysicsWorld::BuildShape(ColliderRecord& r) {
  // The shape goes first because a mesh shape keeps a raw pointer to meshData.
  r.shape.reset();
  r.meshData.reset();
  GameObject* o = r.object.Get();
  if (!o) return false;
  ColliderShape s = r.collider->shape();
  const Vec3 scale = o->transform().lossyScale();
  // Recorded before the checks below, so ShapeChanged compares against a refused description too.
  // The list pointers are cleared because the lists belong to the collider; meshVertices and
  // meshIndices stand in for them.
  r.built = s;
  r.built.vertices = nullptr;
  r.built.indices = nullptr;
  r.builtScale = scale;
  if (!Finite(s) || !IsFinite(scale)) {
    Log::Warning("collider on '" + o->name + "' has a size that is not a finite number; it is left out");
    return false;
  }
  const float kMin = 0.001f;
  switch (s.kind) {
    case ColliderShape::Box: {
      // Bullet takes half extents: size 2 at scale -3 gives 3, and a flat side of size 0 becomes
      // 0.001.
      const Vec3 half = glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(kMin));
      r.shape = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case ColliderShape::Sphere: {
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, -3) gives
      // 1.5.
      const float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      r.shape = std::make_unique<btSphereShape>(std::max(s.radius * k, kMin));
      break;
    }
    case ColliderShape::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float along = std::fabs(scale[axis]);
      const float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z)
                                                                            : MaxAbs(scale.x, scale.y);
      const float radius = std::max(s.radius * across, kMin);
      // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 gives a cylinder
      // of 1, while height 1 with radius 1 gives 0, a plain ball.
      const float cylinder = std::max(s.height * along - 2 * radius, 0.0f);
      if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      else r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& verts = *s.vertices;
      const auto& idx = *s.indices;
      r.meshVertices.clear();
      r.meshIndices.clear();
      for (const Vec3& v : verts) {
        const Vec3 p = v * scale;
        r.meshVertices.insert(r.meshVertices.end(), {p.x, p.y, p.z});
      }
      // One or two indices left over at the end are ignored, and a triangle that names a vertex
      // outside the list is dropped whole.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        const int n = int(verts.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        r.meshIndices.insert(r.meshIndices.end(), {a, b, c});
      }
      if (r.meshIndices.empty()) {
        Log::Warning("MeshCollider on '" + o->name + "' has no valid triangle; it is left out");
        return false;
      }
      // Bullet reads these arrays in place, so meshVertices and meshIndices must stay alive and
      // unresized for as long as the shape does.
      btIndexedMesh mesh;
      mesh.m_numTriangles = int(r.meshIndices.size() / 3);
      mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(r.meshIndices.data());
      mesh.m_triangleIndexStride = 3 * sizeof(int);
      mesh.m_numVertices = int(verts.size());
      mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(r.meshVertices.data());
      mesh.m_vertexStride = 3 * sizeof(btScalar);
      mesh.m_indexType = PHY_INTEGER;
      mesh.m_vertexType = sizeof(btScalar) == sizeof(float) ? PHY_FLOAT : PHY_DOUBLE;
      r.meshData = std::make_unique<btTriangleIndexVertexArray>();
      r.meshData->addIndexedMesh(mesh, PHY_INTEGER);
      r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
      break;
    }
  }
  return r.shape != nullptr;
}

}  // namespace engine
