// World-space surfaces of colliders, for building the navigation mesh. Round shapes are given
// as their bounding boxes: agents walk around them, which is what the mesh needs.
#include <algorithm>

#include "engine/physics/collider.h"

namespace engine {

namespace {

void AppendBox(const Mat4& toWorld, Vec3 center, Vec3 half, std::vector<Vec3>& v, std::vector<int>& idx) {
  const int base = int(v.size());
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    v.push_back(Vec3(toWorld * Vec4(center + corner, 1)));
  }
  // Faces wound so that their normals point outwards in a y-up frame.
  static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces) idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2]});
}

}  // namespace

void Collider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  const ColliderShape s = shape();
  const Mat4 toWorld = transform().localToWorld();
  switch (s.kind) {
    case ColliderShape::Box: AppendBox(toWorld, s.center, s.size * 0.5f, vertices, indices); break;
    case ColliderShape::Sphere: AppendBox(toWorld, s.center, Vec3(s.radius), vertices, indices); break;
    case ColliderShape::Capsule: {
      Vec3 half(s.radius);
      half[std::clamp(s.direction, 0, 2)] = std::max(s.height * 0.5f, s.radius);
      AppendBox(toWorld, s.center, half, vertices, indices);
      break;
    }
    case ColliderShape::Mesh: {
      const int base = int(vertices.size());
      const int n = int(s.vertices->size());
      for (const Vec3& p : *s.vertices) vertices.push_back(Vec3(toWorld * Vec4(p, 1)));
      const auto& idx = *s.indices;
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] < 0 || idx[i + 1] < 0 || idx[i + 2] < 0 || idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) continue;
        indices.insert(indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
      }
      break;
    }
  }
}

}  // namespace engine
