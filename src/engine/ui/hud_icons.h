#pragma once
// The drawn icons of HUD feedback (hit ticks, damage arcs, the hurt vignette), painted into an
// ImGui draw list. Kept apart from the widget painter so each shape is one small function.
#include "engine/ui/widgets.h"

struct ImDrawList;

namespace engine {

// Paints `image` over the screen rectangle [x0, y0]..[x1, y1] (pixels, y down) when its icon is
// one of "ticks", "arc", "ring" or "vignette"; false for any other icon. `lineScale` turns
// reference pixels into screen pixels, so lines keep their weight on every screen.
bool PaintHudIcon(ImDrawList& dl, float x0, float y0, float x1, float y1, const Image& image, float lineScale);

}  // namespace engine
