#include "engine/ui/hud_icons.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

ImU32 ToU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

// A thin dark outline under each light line keeps it readable on snow as on sky.
void OutlinedLine(ImDrawList& dl, ImVec2 p, ImVec2 q, Color c, float width) {
  dl.AddLine(p, q, ToU32(Color(0, 0, 0, c.w * 0.45f)), width + 2.0f);
  dl.AddLine(p, q, ToU32(c), width);
}

// Four ticks on the diagonals, from 45 % to 100 % of the half size out from the centre.
void Ticks(ImDrawList& dl, ImVec2 c, float half, Color color, float lineScale) {
  const float width = std::max(1.5f, 2.5f * lineScale * half / 14.0f);
  for (int i = 0; i < 4; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
    const float d = 0.7071f;
    OutlinedLine(dl, ImVec2(c.x + sx * d * half * 0.45f, c.y + sy * d * half * 0.45f),
                 ImVec2(c.x + sx * d * half, c.y + sy * d * half), color, width);
  }
}

// A band of the ring between 82 % and 100 % of the radius, 56 degrees wide around `angle`
// (clockwise from up), with a small point on its outer side towards the source.
void Arc(ImDrawList& dl, ImVec2 c, float radius, float angleDegrees, Color color) {
  const float span = 28.0f * kPi / 180.0f;
  // Screen angles: y grows downwards, so clockwise from up is (sin a, -cos a).
  const float mid = angleDegrees * kPi / 180.0f - kPi / 2;
  const float inner = radius * 0.82f;
  dl.PathArcTo(c, (inner + radius) * 0.5f, mid - span, mid + span, 24);
  dl.PathStroke(ToU32(color), 0, radius - inner);
  const ImVec2 dir(std::cos(mid), std::sin(mid));
  const ImVec2 side(-dir.y, dir.x);
  const float tip = radius * 1.10f, base = radius * 0.98f, w = radius * 0.07f;
  dl.AddTriangleFilled(ImVec2(c.x + dir.x * tip, c.y + dir.y * tip),
                       ImVec2(c.x + dir.x * base + side.x * w, c.y + dir.y * base + side.y * w),
                       ImVec2(c.x + dir.x * base - side.x * w, c.y + dir.y * base - side.y * w), ToU32(color));
}

// A gradient over a grid of vertices: clear over the middle, full colour along the edges,
// rising smoothly (smoothstep) over the outer part. The distance is a squircle's
// (|x|^4 + |y|^4)^(1/4), so the edges' middles darken nearly as much as the corners.
void Vignette(ImDrawList& dl, float x0, float y0, float x1, float y1, Color color) {
  constexpr int kCols = 32, kRows = 18;
  constexpr float kClear = 0.55f;  // share of the half size left clear around the centre
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  dl.PrimReserve(kCols * kRows * 6, (kCols + 1) * (kRows + 1));
  const ImDrawIdx first = ImDrawIdx(dl._VtxCurrentIdx);
  for (int r = 0; r <= kRows; ++r) {
    for (int q = 0; q <= kCols; ++q) {
      const float u = float(q) / kCols, v = float(r) / kRows;
      const float dx = (u - 0.5f) * 2, dy = (v - 0.5f) * 2;
      const float d = std::sqrt(std::sqrt(dx * dx * dx * dx + dy * dy * dy * dy));  // 1 on the edges
      const float t = std::clamp((d - kClear) / (1 - kClear), 0.0f, 1.0f);
      const float a = t * t * (3 - 2 * t);
      dl.PrimWriteVtx(ImVec2(x0 + (x1 - x0) * u, y0 + (y1 - y0) * v), uv, ToU32(Color(color.x, color.y, color.z, color.w * a)));
    }
  }
  for (int r = 0; r < kRows; ++r) {
    for (int q = 0; q < kCols; ++q) {
      const ImDrawIdx i0 = ImDrawIdx(first + r * (kCols + 1) + q), i1 = ImDrawIdx(i0 + 1);
      const ImDrawIdx i2 = ImDrawIdx(i0 + kCols + 1), i3 = ImDrawIdx(i2 + 1);
      dl.PrimWriteIdx(i0); dl.PrimWriteIdx(i1); dl.PrimWriteIdx(i3);
      dl.PrimWriteIdx(i0); dl.PrimWriteIdx(i3); dl.PrimWriteIdx(i2);
    }
  }
}

}  // namespace

bool PaintHudIcon(ImDrawList& dl, float x0, float y0, float x1, float y1, const Image& image, float lineScale) {
  const std::string& icon = image.icon;
  if (icon != "ticks" && icon != "arc" && icon != "ring" && icon != "vignette") return false;
  if (image.color.w <= 0) return true;  // faded out: nothing to paint
  const ImVec2 c((x0 + x1) / 2, (y0 + y1) / 2);
  const float half = std::min(x1 - x0, y1 - y0) / 2;
  if (icon == "ticks") Ticks(dl, c, half, image.color, lineScale);
  if (icon == "arc") Arc(dl, c, half / 1.1f, image.angle, image.color);
  if (icon == "ring") dl.AddCircle(c, half * 0.9f, ToU32(image.color), 48, std::max(2.0f, half * 0.12f));
  if (icon == "vignette") Vignette(dl, x0, y0, x1, y1, image.color);
  return true;
}

}  // namespace engine
