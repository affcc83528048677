#pragma once
// Triangle meshes on the CPU: the procedural shapes and level meshes, before any GPU sees them.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Triangles whose front side (cross(b - a, c - a)) faces outwards.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<unsigned> indices;
  size_t triangleCount() const { return indices.size() / 3; }
};

// The unit shapes: "box" (1 × 1 × 1), "sphere" (diameter 1), "smallSphere" (the same sphere
// with under a quarter of the triangles (168, not 720), for small things a level repeats hundreds of times, such
// as the snow on every tree), "capsule" (height 2, radius 0.5), "cylinder" (height 2, radius
// 0.5), "cone" (height 1, base radius 0.5), "plane" (10 × 10, facing up), all centred on the
// origin. Unknown names give the box.
const MeshData& ProceduralMesh(const std::string& name);
bool IsProceduralMesh(const std::string& name);

// A level mesh from points and triangle indices; normals are computed (flat per face), and
// bad indices or incomplete triangles are dropped.
MeshData BuildCustomMesh(const std::vector<Vec3>& points, const std::vector<int>& indices);

}  // namespace engine
