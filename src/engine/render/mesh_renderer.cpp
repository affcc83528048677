#include "engine/render/mesh_renderer.h"

#include "engine/core/validation.h"

namespace engine {

MeshRenderer::MeshRenderer() {
  static unsigned long next = 0;
  meshKey_ = ++next;
}

void MeshRenderer::Register() {
  Reflect<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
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
