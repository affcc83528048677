#pragma once
// The screen the game draws to: its size in pixels and its window mode. The window (when there
// is one) hooks in: it applies requested changes and reports the size it really has. Without a
// window (headless runs, tests) requests take effect at once.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/service.h"

namespace engine {

// The largest side of a window or screen the game takes, in pixels: beyond 8K, a frame's
// buffers alone would take gigabytes. Sizes from outside (the command line, a recording, the
// stored resolution) are checked against it.
inline constexpr int kMaxScreenSide = 8192;

enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

// What the game asked the window for.
struct ScreenRequest {
  int width = 0;
  int height = 0;
  FullScreenMode mode = FullScreenMode::Windowed;
};

class Screen : public EngineService {
 public:
  // Steps at no hook; the input back end reads its size and the window reports to it.
  FramePhase phase() const override { return FramePhase::Input; }
  explicit Screen(int width = 1280, int height = 720, FullScreenMode mode = FullScreenMode::Windowed);

  int width() const { return width_; }
  int height() const { return height_; }
  bool fullScreen() const { return mode_ != FullScreenMode::Windowed; }
  FullScreenMode fullScreenMode() const { return mode_; }

  // A full-screen flag of true picks exclusive full screen, false a window.
  void SetResolution(int width, int height, bool fullScreen);
  void SetFullScreenMode(FullScreenMode mode);
  // The resolutions the display offers (the window fills it in; a fixed list otherwise).
  std::vector<Resolution> resolutions() const { return resolutions_; }

  // Window side. While the window listens here, requests go to it, and it reports back through
  // ReportSize / ReportMode; with no one listening they take effect at once.
  Event<const ScreenRequest&> OnApply;
  void ReportSize(int width, int height);
  // The window side of the game's area: the whole drawable size and where the area sits in it
  // (pixels from the top-left corner). The area is smaller than the window only when a portrait
  // window letterboxes the landscape game.
  void ReportPlacement(int windowWidth, int windowHeight, int areaLeft, int areaTop);
  // A point of the window given as 0..1 from its top-left corner (as touch screens report
  // fingers), in the game's pixels: x to the right, y upwards from the area's bottom edge.
  Vec2 FromWindowFraction(float x, float y) const;

  // Physical pixels per reference pixel (1/96 inch), as the display reports it; 0 when unknown.
  float density() const { return density_; }
  void ReportDensity(float density) { density_ = density > 0 ? density : 0; }
  void ReportMode(FullScreenMode mode) { mode_ = mode; }
  void SetResolutions(std::vector<Resolution> list) { resolutions_ = std::move(list); }

 private:
  void Request(const ScreenRequest& request);

  int width_;
  int height_;
  int windowWidth_ = 0, windowHeight_ = 0, areaLeft_ = 0, areaTop_ = 0;
  float density_ = 0;
  FullScreenMode mode_;
  std::vector<Resolution> resolutions_;
};

}  // namespace engine
