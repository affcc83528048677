#pragma once
// The widget service: after the components' GUI callbacks it lays out every shown widget of the
// scene, in hierarchy order, and hands the list to a painter (Dear ImGui in a window; none in a
// headless run). The list of the last frame stays readable for tests and the state dump.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/gui.h"

namespace engine {

enum class WidgetKind { Text, Button, Toggle, Slider, Dropdown, Image, Panel };
// Whether the player can press or change a widget of this kind (not a text, image or panel).
bool Interactive(WidgetKind kind);

struct WidgetDraw {
  WidgetKind kind;
  ComponentHandle<Component> widget;  // empty once the widget's object is gone
  Rect rect;          // screen pixels from the top-left corner
  std::string path;   // object path
  std::string text;   // shown text: Text::text, the button/toggle label, the dropdown choice
  bool painted = true;  // false: touch controls while the player uses no touch screen
};

// A full-screen picture that holds the screen instead of the game (a playing ad): a title, a
// line of small print and a countdown with its progress bar, over a moving winter backdrop.
struct ScreenTakeover {
  std::string title;
  std::string detail;
  float secondsLeft = 0;
  float length = 0;
};

// Draws the laid-out widgets and reports the user's presses by calling the widgets' own
// Click / SetIsOn / SetValue.
class WidgetPainter {
 public:
  virtual ~WidgetPainter() = default;
  virtual void Paint(World& world, const std::vector<WidgetDraw>& widgets, float scale) = 0;
  // Paints a screen takeover over the whole screen (the frame holds nothing else).
  virtual void PaintTakeover(const ScreenTakeover& /*takeover*/, float /*scale*/) {}
};

class UiSystem : public EngineService {
 public:
  // The widgets are drawn after the renderer's GUI pass, on top of it.
  FramePhase phase() const override { return FramePhase::Render; }
  int orderInPhase() const override { return 1; }
  void DrawGui(World& world) override;
  void SetPainter(std::unique_ptr<WidgetPainter> painter) { painter_ = std::move(painter); }

  const std::vector<WidgetDraw>& drawn() const { return drawn_; }

  // Paints a frame of a screen takeover (none headless) and keeps it for tests.
  void PaintTakeover(World& world, const ScreenTakeover& takeover);
  const ScreenTakeover& lastTakeover() const { return lastTakeover_; }
  int takeoverFrames() const { return takeoverFrames_; }

  // Moving between widgets and pressing them with a controller (on by default). A screen that
  // reads the controller for itself, such as the panel that learns bindings, turns it off.
  void SetControllerNavigation(bool enabled) { controllerNavigation_ = enabled; }
  bool controllerNavigation() const { return controllerNavigation_; }
  // The topmost interactive widget under a point in GUI pixels (top-left origin), or nullptr
  // (also when the widget laid out there has gone since).
  Component* WidgetAt(float x, float y) const;

 private:
  void ClickPressedButtons(World& world);
  std::vector<WidgetDraw> drawn_;
  std::vector<const GameObject*> onPath_;  // kept from frame to frame: see DrawGui
  std::unique_ptr<WidgetPainter> painter_;
  ScreenTakeover lastTakeover_;
  int takeoverFrames_ = 0;
  bool controllerNavigation_ = true;
};

// How much reference pixels (a 1280 × 720 layout) grow on a screen of `size` whose density
// (physical pixels per reference pixel of 1/96 inch) is `density`, 0 when unknown. The layout
// fills the screen as far as it fits; where the density is known it grows no larger than its
// physical size on a 96-dpi desktop monitor, so widgets, fonts and on-screen buttons keep their
// size in inches on large and dense screens alike, until the screen is too small to hold them.
float UiScaleFactor(Vec2 size, float density = 0);
// The scale of the world's screen (its Screen service; 1280 × 720 of unknown density without).
float UiScale(const World& world);
// How much touch distances tuned in pixels (the movement stick's reach) grow: as the widgets
// do where the screen's density is known, so the stick reaches as far as its image is drawn
// large; 1 where it is not known (the pixels as tuned).
float TouchScale(const World& world);

}  // namespace engine
