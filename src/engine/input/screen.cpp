/*
 * Keeps the game's size and window mode, and maps window points into the game's area. Setters go
 * through Request, which either hands the change to a listening window or stores it directly.
 */
#include "engine/input/screen.h"

#include <algorithm>

namespace engine {

Screen::Screen(int width, int height, FullScreenMode mode)
    : width_(std::max(1, width)), height_(std::max(1, height)), mode_(mode) {
  resolutions_ = {{800, 600, 60}, {1024, 768, 60}, {1280, 720, 60}, {1920, 1080, 60}};
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  Request({width, height, fullScreen ? FullScreenMode::ExclusiveFullScreen : FullScreenMode::Windowed});
}

void Screen::SetFullScreenMode(FullScreenMode mode) { Request({width_, height_, mode}); }

void Screen::Request(const ScreenRequest& request) {
  // Nonsense sizes change nothing.
  if (request.width <= 0 || request.height <= 0 || request.width > kMaxScreenSide || request.height > kMaxScreenSide) return;
  // With a listener the fields stay as they are until the window reports back, so width() can
  // still give the old size just after a request.
  if (!OnApply.empty()) {
    OnApply.Raise(request);
    return;
  }
  width_ = request.width;
  height_ = request.height;
  mode_ = request.mode;
}

void Screen::ReportSize(int width, int height) {
  // Each side is checked alone: (0, 720) changes only the height.
  if (width > 0 && width <= kMaxScreenSide) width_ = width;
  if (height > 0 && height <= kMaxScreenSide) height_ = height;
}

}  // namespace engine

namespace engine {

void Screen::ReportPlacement(int windowWidth, int windowHeight, int areaLeft, int areaTop) {
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  areaLeft_ = areaLeft;
  areaTop_ = areaTop;
}

Vec2 Screen::FromWindowFraction(float x, float y) const {
  // Without a window the area is the whole screen.
  const float ww = windowWidth_ > 0 ? float(windowWidth_) : float(width_);
  const float wh = windowHeight_ > 0 ? float(windowHeight_) : float(height_);
  // Flips y: with height 600, a window 1000 high and the area 200 down, y = 0.5 gives 600 - (500 -
  // 200) = 300.
  return Vec2(x * ww - float(areaLeft_), float(height_) - (y * wh - float(areaTop_)));
}

}  // namespace engine
