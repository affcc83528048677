#pragma once
// Draws a mesh at its object's transform with a lit material.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  static void Register();

  // "box", "sphere", "smallSphere", "capsule", "cylinder", "cone", "plane", or "custom" for the level mesh
  // given in `vertices` / `indices` (triangles, object space).
  std::string mesh = "box";
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};
  // "" (plain), "snow", "ice", "bark", "wrappingPaper", "checker", "stone" (blocks under a snow
  // cap), "iceBlocks" (the same in ice), "wood" (planks).
  std::string texture;
  float textureScale = 1;  // repeats per world unit of the texture pattern
  // A colour laid over the mesh's silhouette (where its surface turns away from the eye), by
  // the alpha's share: a dark rim outlines a unit against snow and sky. Alpha 0: none.
  Color rimLight{0, 0, 0, 0};
  bool isVisible = true;
  Vec3 offset{0};          // object-space offset of the mesh
  Vec3 scale{1, 1, 1};     // mesh scale on top of the transform's
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  void SetVisible(bool shown) { isVisible = shown; }
  bool visible() const { return isVisible; }
  void SetColor(Color c) { color = c; }
  MeshRenderer();
  // Bumped when `vertices` or `indices` change, so the back end rebuilds a custom mesh.
  void MarkMeshChanged() { ++meshVersion_; }
  int meshVersion() const { return meshVersion_; }
  // Unique in its world for the world's lifetime (given at first use): GPU copies of level
  // meshes are kept under it.
  unsigned long meshKey() const;
  // Which instanced draw this renderer joins: the interned ids of its mesh (unknown names draw
  // as a box) and texture, or its own for a custom mesh. Names are looked up again only after
  // game code changed them.
  uint64_t batchKey() const;

 private:
  int meshVersion_ = 0;
  mutable unsigned long meshKey_ = 0;
  mutable std::string keyedMesh_, keyedTexture_;  // the names batchKey_ was made from
  mutable uint64_t batchKey_ = 0;
};

}  // namespace engine
