// The procedural unit shapes: the small sphere is the sphere's size and shape with at most a
// quarter of its triangles, and a name the engine does not know is drawn as the box.
#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

float Reach(const MeshData& m) {
  float r = 0;
  for (const MeshVertex& v : m.vertices) r = std::max(r, glm::length(v.position));
  return r;
}

TEST(MeshDataTest, TheSmallSphereIsTheSphereWithAtMostAQuarterOfItsTriangles) {
  ASSERT_TRUE(IsProceduralMesh("smallSphere"));
  const MeshData& full = ProceduralMesh("sphere");
  const MeshData& small = ProceduralMesh("smallSphere");
  EXPECT_LE(small.triangleCount() * 4, full.triangleCount());
  EXPECT_GT(small.triangleCount(), 100u) << "still round";
  EXPECT_NEAR(Reach(small), 0.5f, 1e-5f);
  for (const MeshVertex& v : small.vertices) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
}

TEST(MeshDataTest, AnUnknownNameIsTheBox) {
  EXPECT_FALSE(IsProceduralMesh("smallsphere"));
  EXPECT_EQ(&ProceduralMesh("smallsphere"), &ProceduralMesh("box"));
}

}  // namespace
