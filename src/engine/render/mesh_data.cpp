/*
 * Generates vertex and index lists for the named shapes and for level meshes. Make picks a builder
 * by name; the builders assemble quads, discs and surfaces of revolution without caring which way
 * their triangles wind, and FixWinding then turns the triangles to match the vertex normals.
 * ProceduralMesh keeps the finished shapes in a static map and hands out references to them.
 * BuildCustomMesh works the other way round: it takes the winding as given and derives the normals
 * from it.
 */
#include "engine/render/mesh_data.h"

#include <cmath>
#include <map>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Makes every triangle's winding agree with its vertices' normals.
void FixWinding(MeshData& m) {
  // The sum of the three vertex normals stands for the outward direction, so vertices need correct
  // normals before this runs. Writing the bound as i + 2 < size avoids unsigned underflow on an
  // empty list.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(n, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

// Corners go round the edge in order, and the quad is split along p0–p2: with 4 vertices already
// present it adds indices 4, 5, 6 and 4, 6, 7. All four corners share n, which gives a flat face.
void AddQuad(MeshData& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, float uvScale = 1) {
  const unsigned base = unsigned(m.vertices.size());
  m.vertices.push_back({p0, n, {0, 0}});
  m.vertices.push_back({p1, n, {uvScale, 0}});
  m.vertices.push_back({p2, n, {uvScale, uvScale}});
  m.vertices.push_back({p3, n, {0, uvScale}});
  for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      // u and v are half-edges along the other two axes in cyclic order, so u × v points along
      // +axis. The faces with s = -1 therefore come out wound inwards until FixWinding swaps them.
      Vec3 n(0), u(0), v(0);
      n[axis] = s;
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      const Vec3 c = n * h;
      AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
  return m;
}

MeshData Plane() {
  MeshData m;
  const int cells = 10;
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      const float x0 = float(x) - 5, z0 = float(z) - 5;
      AddQuad(m, {x0, 0, z0}, {x0 + 1, 0, z0}, {x0 + 1, 0, z0 + 1}, {x0, 0, z0 + 1}, {0, 1, 0});
      for (int i = 0; i < 4; ++i) {
        auto& vtx = m.vertices[m.vertices.size() - 4 + size_t(i)];
        // Replaces the per-cell coordinates from AddQuad with ones that run 0..1 over the whole
        // plane: x = -5 gives 0, x = 0 gives 0.5 and x = 5 gives 1.
        vtx.uv = {(vtx.position.x + 5) / 10, (vtx.position.z + 5) / 10};
      }
    }
  }
  return m;
}

// A surface of revolution about y from a profile of (radius, height, profile normal) points.
MeshData Revolve(const std::vector<std::pair<Vec2, Vec2>>& profile, int segments) {
  MeshData m;
  const int rings = int(profile.size());
  for (int r = 0; r < rings; ++r) {
    // One column more than `segments`: the last lies on the first in space but carries u = 1
    // instead of 0, so the texture does not run backwards across the seam. The profile needs at
    // least two points, as v divides by rings - 1.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * float(s) / float(segments);
      const float ca = std::cos(a), sa = std::sin(a);
      const Vec2 p = profile[size_t(r)].first, n = profile[size_t(r)].second;
      m.vertices.push_back({{p.x * ca, p.y, p.x * sa},
                            SafeNormalize({n.x * ca, n.y, n.x * sa}),
                            {float(s) / float(segments), float(r) / float(rings - 1)}});
    }
  }
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const unsigned a = unsigned(r * (segments + 1) + s), b = a + 1;
      const unsigned c = a + unsigned(segments + 1), d = c + 1;
      // A ring of radius 0 is a pole where neighbouring vertices coincide, so the triangle with
      // its edge on that ring would have no area and is left out. For 24 segments and 16 rings
      // this leaves 768 - 48 = 720 triangles.
      if (profile[size_t(r)].first.x > 1e-5f) { m.indices.insert(m.indices.end(), {a, b, d}); }
      if (profile[size_t(r + 1)].first.x > 1e-5f) { m.indices.insert(m.indices.end(), {a, d, c}); }
    }
  }
  return m;
}

void AddDisc(MeshData& m, float y, float radius, float ny, int segments) {
  const unsigned centre = unsigned(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * float(s) / float(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  // The rim also has segments + 1 vertices, so the last triangle needs no wrap-around: with 24
  // segments it ends at centre + 25.
  for (int s = 0; s < segments; ++s) {
    m.indices.insert(m.indices.end(), {centre, centre + 1 + unsigned(s), centre + 2 + unsigned(s)});
  }
}

MeshData Sphere(float radius, float stretch, int segments, int rings) {
  // Capsule when `stretch` > 0: the two hemispheres are pushed apart by it.
  std::vector<std::pair<Vec2, Vec2>> profile;
  for (int r = 0; r <= rings; ++r) {
    const float t = kPi * float(r) / float(rings);  // from the bottom pole to the top
    const Vec2 n{std::sin(t), -std::cos(t)};
    const Vec2 p = n * radius;
    // This match needs an even `rings`; with an odd count no ring falls on the equator. For radius
    // 0.5 and stretch 0.5 the doubled ring lies at y = -0.5 and 0.5, and the poles at -1 and 1.
    if (stretch > 0 && r * 2 == rings) {  // the equator twice: the straight middle part
      profile.push_back({{p.x, p.y - stretch}, n});
      profile.push_back({{p.x, p.y + stretch}, n});
      continue;
    }
    const float shift = stretch > 0 ? (r * 2 < rings ? -stretch : stretch) : 0;
    profile.push_back({{p.x, p.y + shift}, n});
  }
  return Revolve(profile, segments);
}

MeshData Cylinder() {
  // The side normals are purely radial and the caps bring their own vertices, which keeps the rim
  // a hard edge in the lighting.
  MeshData m = Revolve({{{0.5f, -1}, {1, 0}}, {{0.5f, 1}, {1, 0}}}, 24);
  AddDisc(m, 1, 0.5f, 1, 24);
  AddDisc(m, -1, 0.5f, -1, 24);
  return m;
}

MeshData Cone() {
  // Perpendicular to the slope: the side runs along (-0.5, 1), and its dot product with (1, 0.5)
  // is 0.
  const Vec2 side = glm::normalize(Vec2(1, 0.5f));
  MeshData m = Revolve({{{0.5f, -0.5f}, side}, {{0.0f, 0.5f}, side}}, 24);
  AddDisc(m, -0.5f, 0.5f, -1, 24);
  return m;
}

MeshData Make(const std::string& name) {
  MeshData m;
  if (name == "sphere") m = Sphere(0.5f, 0, 24, 16);
  else if (name == "smallSphere") m = Sphere(0.5f, 0, 12, 8);
  else if (name == "capsule") m = Sphere(0.5f, 0.5f, 24, 16);
  else if (name == "cylinder") m = Cylinder();
  else if (name == "cone") m = Cone();
  else if (name == "plane") m = Plane();
  else m = Box();
  FixWinding(m);
  return m;
}

}  // namespace

bool IsProceduralMesh(const std::string& name) {
  return name == "box" || name == "sphere" || name == "smallSphere" || name == "capsule" || name == "cylinder" ||
         name == "cone" || name == "plane";
}

const MeshData& ProceduralMesh(const std::string& name) {
  // Constant geometry, made once for the whole process and never changed after: worlds share
  // it as they share type information.
  static const std::map<std::string, MeshData> kMeshes = [] {
    std::map<std::string, MeshData> all;
    // This list, IsProceduralMesh and Make must name the same shapes: a name missing here makes
    // at() below throw, and one missing in Make silently yields a box.
    for (const char* n : {"box", "sphere", "smallSphere", "capsule", "cylinder", "cone", "plane"}) all.emplace(n, Make(n));
    return all;
  }();
  return kMeshes.at(IsProceduralMesh(name) ? name : "box");
}

MeshData BuildCustomMesh(const std::vector<Vec3>& points, const std::vector<int>& indices) {
  MeshData m;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    bool ok = true;
    for (size_t k = 0; k < 3; ++k) ok = ok && indices[i + k] >= 0 && size_t(indices[i + k]) < points.size();
    if (!ok) continue;
    const Vec3 a = points[size_t(indices[i])], b = points[size_t(indices[i + 1])], c = points[size_t(indices[i + 2])];
    const Vec3 n = SafeNormalize(glm::cross(b - a, c - a));
    const unsigned base = unsigned(m.vertices.size());
    // Each triangle gets its own three vertices, since a shared vertex could not hold a different
    // flat normal for every face. The uv is the point's x and z, a projection straight down.
    for (Vec3 p : {a, b, c}) m.vertices.push_back({p, n, {p.x, p.z}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  }
  return m;
}

}  // namespace engine
