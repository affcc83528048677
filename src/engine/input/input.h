#pragma once
// The game's view of the input devices: touches, controllers (buttons as key codes, axes by
// name) and the virtual-input layer that on-screen controls feed. A back end (SDL in the
// windowed game, scripted in headless runs and tests) reports device events; `PollInput`, the
// first step of every frame, turns them into this frame's readings.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/input/desktop_key_map.h"
#include "engine/input/input_relay.h"
#include "engine/input/play_state.h"
#include "engine/input/virtual_input.h"

namespace engine {

// Controller button n (0..19) of any connected controller reads as key code 330 + n.
inline constexpr int kJoystickButton0 = 330;
inline constexpr int kJoystickButtonCount = 20;
// Controller axes 0..7 read as "JoystickX", "JoystickY", "3rdAxis" .. "8thAxis".
inline constexpr int kJoystickAxisCount = 8;
// The triggers of a controller SDL knows (its controller database), pulled past half way, read as
// these key codes, after the twenty buttons: most controllers carry their triggers as axes.
inline constexpr int kLeftTriggerKey = kJoystickButton0 + kJoystickButtonCount;
inline constexpr int kRightTriggerKey = kLeftTriggerKey + 1;
inline constexpr int kControllerKeyCount = kJoystickButtonCount + 2;

// Where a known controller's standard layout sits among its raw buttons and axes (as the input
// reads them: button n is key code 330 + n, axis n is the n-th axis name), from SDL's mapping.
// -1 where the controller has no such button or axis.
struct ControllerLayout {
  int south = -1, east = -1, west = -1, north = -1;  // face buttons (A, B, X, Y on a common pad)
  int back = -1, start = -1, leftShoulder = -1, rightShoulder = -1;
  int dpadUp = -1, dpadDown = -1, dpadLeft = -1, dpadRight = -1;
  int leftStickX = -1, leftStickY = -1, rightStickX = -1, rightStickY = -1;  // axis indices
  // Key codes of the triggers: a button's own, or kLeftTriggerKey / kRightTriggerKey for axes.
  int leftTriggerKey = -1, rightTriggerKey = -1;
  bool operator==(const ControllerLayout&) const = default;
};
// A standard-layout button a known controller's press can stand for a virtual button with.
enum class ControllerButton { South, East, West, North, Start, Back };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels, x to the right, y upwards
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class InputDevices;
class InputFeed;

// The kind of device the player used last. On-screen touch controls show only in Touch mode.
enum class InputMode { Touch, Controller, KeyboardMouse };
const char* InputModeName(InputMode mode);  // "touch", "controller", "keyboardMouse"

// Desktop mouse look, from the player's settings: pixels of look per pixel of mouse motion,
// and the vertical direction turned over. Only the desktop adapter reads it.
struct MouseLookSettings {
  float sensitivity = 1;
  bool invertY = false;
};

class Input : public EngineService {
 public:
  // Devices are read before anything else steps.
  FramePhase phase() const override { return FramePhase::Input; }
  Input();
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Step 1 of the frame: the back end reports its events, then this frame's readings are fixed.
  // Pressed-this-frame edges last exactly one frame.
  void PollInput(World& world) final;

  // Touches of this frame in index order (order of arrival). A lifted touch is reported once
  // more, in the frame it ended, with phase Ended.
  int touchCount() const;
  Touch GetTouch(int index) const;  // an index out of range gives a default Touch
  const std::vector<Touch>& touches() const;

  // A named input axis, -1..1: the controller axis of that name with the largest magnitude
  // among the connected controllers. A name that is not one of the eight reads 0.
  float GetAxis(std::string_view name) const;
  // Key codes 330..351 (buttons, then a known controller's triggers): held on any connected
  // controller / went down in this frame. Any other key code reads false.
  bool GetKey(int keyCode) const;
  bool GetKeyDown(int keyCode) const;
  // The connected controllers' names in the order the back end reports them.
  std::vector<std::string> GetJoystickNames() const;
  // The standard layout of each connected controller, in the same order; none for a controller
  // SDL does not know.
  std::vector<std::optional<ControllerLayout>> GetControllerLayouts() const;

  // A known controller's standard button holds the virtual button `name` while held (as an
  // on-screen button bound to it would), from the input step that reads the press. An empty
  // name ends it.
  void BindControllerButton(ControllerButton button, std::string name);
  const std::string& ControllerButtonBinding(ControllerButton button) const;

  // Rumbles every connected controller that can: the low and high frequency motors at 0..1, for
  // `seconds`. A new request replaces the one running. False when no controller took it.
  virtual bool Rumble(float low, float high, float seconds) {
    (void)low, (void)high, (void)seconds;
    return false;
  }

  VirtualInput& virtualInput() { return virtualInput_; }
  const VirtualInput& virtualInput() const { return virtualInput_; }

  // Whether a person is playing (engine/input/play_state.h), and the feed and record of input
  // events (engine/input/input_relay.h): the input step reads both.
  PlayState& play() { return play_; }
  const PlayState& play() const { return play_; }
  InputRelay& relay() { return relay_; }
  const InputRelay& relay() const { return relay_; }

  // The device the player used last: a finger, a controller (a button, or a stick pushed past
  // half way), or the keyboard and mouse. A phone and a headless run start in Touch mode, a
  // desktop in KeyboardMouse mode.
  InputMode inputMode() const { return inputMode_; }

  void SetMouseLook(MouseLookSettings settings);
  const MouseLookSettings& mouseLook() const { return mouseLook_; }

  // True for a back end that reads the window's own event queue (SDL's), so an event put there
  // (PushSdlTouch) reaches the game at the next input step.
  virtual bool readsWindowEvents() const { return false; }

  // The desktop's keys and mouse buttons: the map in force (the defaults until the game sets the
  // player's own; docs/controls.md), taking effect at the next input step.
  virtual void SetDesktopKeyMap(DesktopKeyMap keyMap) { (void)keyMap; }
  // The key or mouse button (by the key map's names: "W", "Space", "MouseLeft", "MouseWheel")
  // that went down first in this frame, playing or not; empty when none did. For binding keys.
  const std::string& keyPressedThisFrame() const { return keyPressed_; }

  // Alt+Enter or F11 was pressed in this frame: the back end has switched the screen between a
  // window and full screen already; the game stores the choice.
  bool fullScreenShortcutPressed() const { return fullScreenShortcut_; }

  // The axis index of a named axis (0..7), or -1.
  static int AxisIndex(std::string_view name);
  static const char* AxisName(int index);

 protected:
  // The back end's part of PollInput: report what happened since the last frame to devices().
  virtual void ReadDevices(World&) {}
  InputDevices& devices() { return *devices_; }
  void ReportInputMode(InputMode mode) { inputMode_ = mode; }
  // A controller axis moved to `value`: far enough from rest, it counts as using the controller.
  void ReportAxisUse(float value);
  void ReportFullScreenShortcut() { fullScreenShortcut_ = true; }
  void ReportKeyPressed(std::string_view name) {
    if (keyPressed_.empty()) keyPressed_ = std::string(name);
  }

 private:
  std::unique_ptr<InputDevices> devices_;
  VirtualInput virtualInput_;
  PlayState play_;
  InputRelay relay_;
  InputMode inputMode_ = InputMode::Touch;
  MouseLookSettings mouseLook_;
  bool fullScreenShortcut_ = false;
  std::string keyPressed_;
  std::map<ControllerButton, std::string> controllerButtons_;
};

}  // namespace engine
