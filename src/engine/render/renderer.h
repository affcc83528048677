#pragma once
// The renderer service: draws the scene through the main camera once per frame (the null
// back end of a headless run only plans the draws) and counts what it drew.
#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace engine {

struct RenderStats {
  int drawCalls = 0;   // every GL draw of the frame (meshes, lines, particles, GUI)
  int meshBatches = 0; // instanced mesh draws
  int instances = 0;   // meshes drawn
  long triangles = 0;
  int lines = 0;
  int particles = 0;
  int guiRects = 0;
};

struct LightSettings {
  Vec3 sunDirection{-0.4f, -0.8f, 0.45f};  // direction the light travels
  Color sunColor{0.80f, 0.77f, 0.72f, 1};
  Color ambientColor{0.36f, 0.41f, 0.50f, 1};
  Color fogColor{0.78f, 0.84f, 0.92f, 1};
  float fogStart = 25;
  float fogEnd = 140;
};

class Renderer : public EngineService {
 public:
  // The statistics of the last rendered frame.
  const RenderStats& stats() const {
    CountIfAsked();
    return stats_;
  }
  LightSettings& lights() { return lights_; }
  // Asks for a PNG of the next presented frame (windowed back end only).
  virtual bool RequestScreenshot(const std::string& /*path*/) { return false; }
  // Shows a frame that is not the game's, while something else holds the screen (a playing
  // full-screen ad): the screen is cleared to `background`, `paint` draws on it, and the frame
  // is presented (and written when a screenshot was asked for). Headless only `paint` runs.
  virtual void PresentTakeover(World& /*world*/, Color /*background*/, const std::function<void()>& paint) {
    if (paint) paint();
  }

 protected:
  // A back end that counts only when asked (the null renderer) fills stats_ here.
  virtual void CountIfAsked() const {}
  mutable RenderStats stats_;
  LightSettings lights_;
};

}  // namespace engine
