/*
 * Keeps two sets of four pixels per texture, one being edited and one shown. A draw copies the
 * shown set into its command, so later edits leave rectangles already queued unchanged.
 */
#include "engine/render/gui.h"

namespace engine {

Texture2x2::Texture2x2() {
  for (int i = 0; i < 4; ++i) pixels_[i] = applied_[i] = Color(1, 1, 1, 1);
}

void Texture2x2::SetPixel(int x, int y, Color color) {
  if (x < 0 || x > 1 || y < 0 || y > 1) return;
  // Row by row: (1, 0) lands in slot 1 and (0, 1) in slot 2.
  pixels_[y * 2 + x] = color;
}

Color Texture2x2::GetPixel(int x, int y) const {
  if (x < 0 || x > 1 || y < 0 || y > 1) return Color(0);
  return pixels_[y * 2 + x];
}

void Texture2x2::Fill(Color color) {
  for (auto& p : pixels_) p = color;
}

void Texture2x2::Apply() {
  for (int i = 0; i < 4; ++i) applied_[i] = pixels_[i];
  everApplied_ = true;
}

void Gui::DrawTexture(World& world, Rect rect, const Texture2x2& texture) {
  auto* pass = world.Service<GuiPass>();
  if (!pass) return;
  GuiDrawCommand command;
  command.rect = rect;
  for (int i = 0; i < 4; ++i) command.pixels[i] = texture.appliedPixels()[i];
  pass->Add(command);
}

}  // namespace engine
