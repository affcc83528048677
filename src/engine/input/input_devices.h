#pragma once
// Engine-internal: the device state that input back ends report into, turned into one frame's
// readings at each input step. Events may come at any time between two input steps; the
// readings of a frame do not change during it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class InputDevices {
 public:
  // Touches by finger id, pixels with y upwards.
  void TouchDown(int fingerId, Vec2 position);
  void TouchMove(int fingerId, Vec2 position);  // an unknown finger counts as going down
  void TouchUp(int fingerId);
  // A touch held at `anchor` that reports `delta` as this frame's movement (the desktop's mouse
  // look: a swipe that never runs off the screen). Goes down when not yet down.
  void TouchSwipe(int fingerId, Vec2 anchor, Vec2 delta);
  bool TouchIsDown(int fingerId) const;
  // Whether a finger other than these two is on the screen.
  bool OtherTouchIsDown(int fingerA, int fingerB) const;
  void ReleaseAllTouches();

  // Controllers, identified by the handle Connect returns, listed in connection order unless
  // the back end reorders them.
  int Connect(std::string name, std::optional<ControllerLayout> layout = std::nullopt);
  bool Remove(int handle);  // releases its buttons
  void Reorder(const std::vector<int>& handlesInOrder);
  int HandleAt(int index) const;              // -1 when there is none
  int FindByName(std::string_view name) const;  // first of that name, -1 when none
  size_t controllerCount() const { return controllers_.size(); }
  void SetButton(int handle, int button, bool down);  // button 0..19, 20 and 21 the triggers
  void SetAxis(int handle, int axis, float value);    // axis 0..7, clamped to -1..1

  // The input step: this frame's readings from everything reported since the previous one.
  void BeginFrame();

  const std::vector<Touch>& touches() const { return frameTouches_; }
  bool held(int button) const { return frameHeld_[button]; }
  bool down(int button) const { return frameDown_[button]; }
  float axis(int index) const { return frameAxes_[index]; }
  const std::vector<std::string>& names() const { return frameNames_; }
  const std::vector<std::optional<ControllerLayout>>& layouts() const { return frameLayouts_; }

 private:
  struct LiveTouch {
    int fingerId;
    Vec2 position;
    Vec2 lastFramePosition;
    bool began;  // went down since the last input step
    bool ended;  // lifted since the last input step
    bool swipe = false;
    Vec2 swipeDelta{0, 0};
  };
  struct Controller {
    int handle;
    std::string name;
    std::optional<ControllerLayout> layout;
    std::array<bool, kControllerKeyCount> held{};
    std::array<float, kJoystickAxisCount> axes{};
  };
  Controller* Find(int handle);
  LiveTouch* FindLiveTouch(int fingerId);

  std::vector<LiveTouch> liveTouches_;
  std::vector<Controller> controllers_;
  int nextHandle_ = 1;
  std::array<bool, kControllerKeyCount> pressedSinceFrame_{};

  std::vector<Touch> frameTouches_;
  std::array<bool, kControllerKeyCount> frameHeld_{};
  std::array<bool, kControllerKeyCount> frameDown_{};
  std::array<float, kJoystickAxisCount> frameAxes_{};
  std::vector<std::string> frameNames_;
  std::vector<std::optional<ControllerLayout>> frameLayouts_;
};

}  // namespace engine
