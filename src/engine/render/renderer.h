#pragma once
// The renderer service: draws the scene through the main camera once per frame (the null
// back end of a headless run only plans the draws) and counts what it drew.
#include <algorithm>
#include <cmath>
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
  int shadowCasters = 0;  // meshes drawn into the sun's shadow map (high quality)
  int blobs = 0;          // soft blobs drawn under small standing objects
  int pointLights = 0;    // flashes and flames lighting the scene's meshes (GL back end)
};

// What the renderer spends on the look. High: the sun's shadow map with soft edges and
// multisampling where the context offers it. Low: a soft blob under each small standing object.
enum class GraphicsQuality { Low = 0, High = 1 };

// A winter dusk: the sun low (20 degrees) and warm behind the player's start, the shade filled
// by a cool blue sky, and a lavender haze (the arena camera's horizon colour) that swallows
// the far props gradually, so their distance reads.
struct LightSettings {
  Vec3 sunDirection{-0.9f, -0.34f, 0.25f};  // direction the light travels
  Color sunColor{1.08f, 0.74f, 0.48f, 1};
  Color ambientColor{0.34f, 0.39f, 0.57f, 1};
  Color fogColor{0.80f, 0.72f, 0.80f, 1};
  float fogStart = 12;
  float fogEnd = 165;
};

class Renderer : public EngineService {
 public:
  // Draws the scene, then the GUI pass, and presents the frame at its end.
  FramePhase phase() const override { return FramePhase::Render; }
  // The statistics of the last rendered frame.
  const RenderStats& stats() const {
    CountIfAsked();
    return stats_;
  }
  LightSettings& lights() { return lights_; }
  // Takes effect from the next frame.
  void SetQuality(GraphicsQuality q) { quality_ = q; }
  GraphicsQuality quality() const { return quality_; }
  // Scales the colours of the drawn scene (the GUI on top keeps its own): 1 leaves them as
  // drawn; kept within kLowestBrightness..kHighestBrightness, a value that is not a number counts as 1.
  void SetBrightness(float brightness);
  float brightness() const { return brightness_; }
  // Whether a frame waits for the display's refresh (the window's back end carries it out).
  virtual void SetVerticalSync(bool on) { verticalSync_ = on; }
  bool verticalSync() const { return verticalSync_; }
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
  GraphicsQuality quality_ = GraphicsQuality::High;
  float brightness_ = 1;
  bool verticalSync_ = true;
};

inline constexpr float kLowestBrightness = 0.5f;
inline constexpr float kHighestBrightness = 1.5f;

inline void Renderer::SetBrightness(float brightness) {
  brightness_ = std::isnan(brightness) ? 1.0f : std::clamp(brightness, kLowestBrightness, kHighestBrightness);
}

}  // namespace engine
