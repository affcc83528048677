/*
 * Gathers a frame's input in one step, then answers queries from it. PollInput has the back end
 * report through ReadDevices, lets OnFeed subscribers add to the same devices and virtual buttons,
 * and only then begins the frame on both. Touch, axis and key queries all read the one
 * InputDevices object.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/input/input_devices.h"
#include "engine/input/input_feed.h"

namespace engine {

namespace {
constexpr const char* kAxisNames[kJoystickAxisCount] = {"JoystickX", "JoystickY", "3rdAxis", "4thAxis",
                                                        "5thAxis",   "6thAxis",   "7thAxis", "8thAxis"};
}  // namespace

Input::Input() : devices_(std::make_unique<InputDevices>()) {}
// Defined here because unique_ptr needs the complete InputDevices to delete it, and the header
// only forward-declares it.
Input::~Input() = default;

void Input::PollInput(World& world) {
  fullScreenShortcut_ = false;
  // Must come before ReadDevices: ReportKeyPressed stores a name only while this is empty, so a
  // leftover one would block this frame's key.
  keyPressed_.clear();
  ReadDevices(world);
  InputFeed feed(*devices_, virtualInput_);
  relay_.OnFeed.Raise(world, feed);  // also lets go of a feed that ended
  play_.EndInputStep();
  // Runs after the back end and the feed, so that what both reported counts in this frame.
  devices_->BeginFrame();
  virtualInput_.BeginFrame();
}

int Input::touchCount() const { return static_cast<int>(devices_->touches().size()); }

Touch Input::GetTouch(int index) const {
  const auto& t = devices_->touches();
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[index];
}

const std::vector<Touch>& Input::touches() const { return devices_->touches(); }

int Input::AxisIndex(std::string_view name) {
  for (int i = 0; i < kJoystickAxisCount; ++i) {
    if (name == kAxisNames[i]) return i;
  }
  return -1;
}

const char* Input::AxisName(int index) {
  return index >= 0 && index < kJoystickAxisCount ? kAxisNames[index] : "";
}

float Input::GetAxis(std::string_view name) const {
  const int i = AxisIndex(name);
  return i < 0 ? 0.0f : devices_->axis(i);
}

bool Input::GetKey(int keyCode) const {
  // Key code 351 gives 21, the last valid index (the right trigger); 329 gives -1 and reads false
  // without asking the devices.
  const int b = keyCode - kJoystickButton0;
  return b >= 0 && b < kControllerKeyCount && devices_->held(b);
}

bool Input::GetKeyDown(int keyCode) const {
  const int b = keyCode - kJoystickButton0;
  return b >= 0 && b < kControllerKeyCount && devices_->down(b);
}

const char* InputModeName(InputMode mode) {
  switch (mode) {
    case InputMode::Touch: return "touch";
    case InputMode::Controller: return "controller";
    case InputMode::KeyboardMouse: return "keyboardMouse";
  }
  return "";
}

void Input::SetMouseLook(MouseLookSettings settings) {
  // A sensitivity that is not a positive number would stop or reverse the look: kept at 1.
  if (!std::isfinite(settings.sensitivity) || settings.sensitivity <= 0) settings.sensitivity = 1;
  mouseLook_ = settings;
}

void Input::ReportAxisUse(float value) {
  // A resting stick drifts a little; only a deliberate push switches the mode.
  if (std::abs(value) > 0.5f) inputMode_ = InputMode::Controller;
}

std::vector<std::string> Input::GetJoystickNames() const { return devices_->names(); }

std::vector<std::optional<ControllerLayout>> Input::GetControllerLayouts() const { return devices_->layouts(); }

void Input::BindControllerButton(ControllerButton button, std::string name) {
  if (name.empty()) controllerButtons_.erase(button);
  else controllerButtons_[button] = std::move(name);
}

const std::string& Input::ControllerButtonBinding(ControllerButton button) const {
  // Static because a reference is returned: the empty name for an unbound button must outlive the
  // call.
  static const std::string none;
  auto it = controllerButtons_.find(button);
  return it == controllerButtons_.end() ? none : it->second;
}

}  // namespace engine
