#pragma once
// The immediate-mode GUI pass: components' OnGui callbacks draw textured rectangles in pixels
// counted from the top-left corner of the screen. The pass keeps what was drawn this frame, so
// a headless run (and its tests) can read it; the windowed renderer draws it over the scene.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

// A 2 × 2 texture. SetPixel and Fill change the pixels; Apply makes them what is drawn.
class Texture2x2 {
 public:
  Texture2x2();
  void SetPixel(int x, int y, Color color);  // outside 0..1 is ignored
  Color GetPixel(int x, int y) const;        // the pixel as last set
  void Fill(Color color);
  void Apply();
  // The applied pixels, row by row from (0,0): (0,0) (1,0) (0,1) (1,1).
  const Color* appliedPixels() const { return applied_; }
  bool applied() const { return everApplied_; }

 private:
  Color pixels_[4];
  Color applied_[4];
  bool everApplied_ = false;
};

// One textured rectangle of the GUI pass.
struct GuiDrawCommand {
  Rect rect;
  Color pixels[4];  // the texture's applied pixels, as Texture2x2::appliedPixels
  Color color() const { return pixels[0]; }
};

class Gui {
 public:
  // Draws `texture` stretched over `rect` (bilinear, like a GPU sampling the 2 × 2 texture).
  // Only draws made in the GUI pass are shown; without a GuiPass service nothing happens.
  // A texture never applied draws white.
  static void DrawTexture(World& world, Rect rect, const Texture2x2& texture);
};

// The service behind Gui: collects the rectangles of the frame's GUI pass.
class GuiPass : public EngineService {
 public:
  // Clears last frame's rectangles before the renderer draws this frame's.
  FramePhase phase() const override { return FramePhase::Render; }
  int orderInPhase() const override { return -1; }
  void Render(World&) override { commands_.clear(); }
  void Add(const GuiDrawCommand& command) { commands_.push_back(command); }
  // The rectangles drawn in the last GUI pass, in drawing order.
  const std::vector<GuiDrawCommand>& commands() const { return commands_; }

 private:
  std::vector<GuiDrawCommand> commands_;
};

}  // namespace engine
