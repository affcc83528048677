/*
 * Exposes a beam's fields to reflection and lets one point be set by index.
 */
#include "engine/render/line_renderer.h"

namespace engine {

void LineRenderer::Register() {
  Reflect<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color)
      .Field("emission", &LineRenderer::emission)
      .Field("visible", &LineRenderer::isVisible)
      .Operation("SetVisible", &LineRenderer::SetVisible);
}

void LineRenderer::SetPosition(int index, Vec3 point) {
  if (index < 0) return;
  // New slots all take `point`: setting index 3 of an empty list gives four equal points.
  if (size_t(index) >= positions.size()) positions.resize(size_t(index) + 1, point);
  positions[size_t(index)] = point;
}

}  // namespace engine
