/*
 * Gives each mesh renderer the key that groups it with others into one instanced draw, and
 * registers its fields for reflection. batchKey caches its result next to the names it came from;
 * for a level mesh it draws on meshKey, which takes a number from a counter held by the world. The
 * component must therefore belong to a world before a custom mesh's key is asked for.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/validation.h"
#include "engine/render/mesh_data.h"
#include "engine/render/name_id.h"

namespace engine {

namespace {
// A world's count of level meshes given a draw key so far.
struct LevelMeshKeys {
  unsigned long last = 0;
};
}  // namespace

MeshRenderer::MeshRenderer() = default;

unsigned long MeshRenderer::meshKey() const {
  // Counting up before use makes the first key 1, leaving 0 to mean "none yet".
  if (!meshKey_) meshKey_ = ++world().Local<LevelMeshKeys>().last;
  return meshKey_;
}

uint64_t MeshRenderer::batchKey() const {
  if (batchKey_ && mesh == keyedMesh_ && texture == keyedTexture_) return batchKey_;
  keyedMesh_ = mesh;
  keyedTexture_ = texture;
  if (mesh == "custom") {
    // The top bit marks level meshes: meshKey 3 gives 0x8000000000000003. The texture plays no
    // part in this key.
    batchKey_ = (uint64_t(1) << 63) | meshKey();  // a level mesh draws on its own
  } else {
    // Unknown names are interned as "box", so they share a batch with real boxes of the same
    // texture.
    const uint32_t meshId = InternName(IsProceduralMesh(mesh) ? std::string_view(mesh) : std::string_view("box"));
    batchKey_ = (uint64_t(meshId) << 32) | InternName(texture);
  }
  return batchKey_;
}

void MeshRenderer::Register() {
  Reflect<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("rimLight", &MeshRenderer::rimLight)
      .Field("emission", &MeshRenderer::emission)
      .Field("texture", &MeshRenderer::texture)
      .Field("textureScale", &MeshRenderer::textureScale)
      .Field("visible", &MeshRenderer::isVisible)
      .Field("offset", &MeshRenderer::offset)
      .Field("scale", &MeshRenderer::scale)
      .Field("vertices", &MeshRenderer::vertices)
      .Field("indices", &MeshRenderer::indices)
      .Operation("SetVisible", &MeshRenderer::SetVisible)
      .Validate([](const MeshRenderer& r, ValidationContext& ctx) {
        CheckCoordinates(ctx, "offset", r.offset);
        CheckCoordinates(ctx, "scale", r.scale);
        CheckCoordinateList(ctx, "vertices", r.vertices);
      });
}

}  // namespace engine
