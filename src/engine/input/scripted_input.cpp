/*
 * Feeds scripted events into the same device state, virtual input and desktop adapter that a real
 * back end uses. Touch and controller calls write to the devices at once, while keys, wheel and
 * mouse motion go to the adapter, whose effect comes when ReadDevices applies it in the input
 * step. Presses, wheel and mouse motion also count as a person's activity; releases do not.
 */
#include "engine/input/scripted_input.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_devices.h"
#include "engine/input/screen.h"

namespace engine {

ScriptedInput& ScriptedInput::Install(World& world) {
  auto input = std::make_unique<ScriptedInput>();
  // Taken before the move below, which leaves the local pointer empty; the world owns the service
  // from then on.
  ScriptedInput& ref = *input;
  world.AddService<Input>(std::move(input));
  return ref;
}

void ScriptedInput::TouchDown(int fingerId, Vec2 position) {
  play().NotePersonActivity();
  devices().TouchDown(fingerId, position);
  ReportInputMode(InputMode::Touch);
}
void ScriptedInput::TouchMove(int fingerId, Vec2 position) { devices().TouchMove(fingerId, position); }
void ScriptedInput::TouchUp(int fingerId) { devices().TouchUp(fingerId); }

void ScriptedInput::ControllerConnected(std::string name) { devices().Connect(std::move(name)); }

bool ScriptedInput::ControllerRemoved(std::string_view name) {
  const int handle = devices().FindByName(name);
  if (handle < 0) {
    Log::Warning("input script: no controller named \"" + std::string(name) + "\" to remove");
    return false;
  }
  return devices().Remove(handle);
}

namespace {
// Returns false in every case, so callers can warn and fail in one statement.
bool NoController(int controller) {
  Log::Warning("input script: no controller " + std::to_string(controller) + " is connected");
  return false;
}
}  // namespace

bool ScriptedInput::ButtonDown(int keyCode, int controller) {
  play().NotePersonActivity();
  return SetButtonState(keyCode, controller, true);
}
bool ScriptedInput::ButtonUp(int keyCode, int controller) { return SetButtonState(keyCode, controller, false); }

bool ScriptedInput::SetButtonState(int keyCode, int controller, bool down) {
  const int handle = devices().HandleAt(controller);
  if (handle < 0) return NoController(controller);
  // Key codes become slots counted from zero: 330 is slot 0 and 349 slot 19. The trigger slots
  // after them are refused here.
  const int b = keyCode - kJoystickButton0;
  if (b < 0 || b >= kJoystickButtonCount) {
    Log::Warning("input script: " + std::to_string(keyCode) + " is not a controller key code (330..349)");
    return false;
  }
  devices().SetButton(handle, b, down);
  // Only a press switches the input mode; letting go leaves it as it is.
  if (down) ReportInputMode(InputMode::Controller);
  return true;
}

bool ScriptedInput::SetAxis(std::string_view axisName, float value, int controller) {
  const int handle = devices().HandleAt(controller);
  if (handle < 0) return NoController(controller);
  const int a = AxisIndex(axisName);
  if (a < 0) {
    Log::Warning("input script: \"" + std::string(axisName) + "\" is not a controller axis");
    return false;
  }
  devices().SetAxis(handle, a, value);
  ReportAxisUse(value);
  return true;
}

DesktopAdapter& ScriptedInput::Desktop() {
  // Created on first use, and its existence is what turns the desktop on: ReadDevices does nothing
  // for a script that never needed it.
  if (!desktop_) desktop_ = std::make_unique<DesktopAdapter>();
  return *desktop_;
}

void ScriptedInput::UseDesktop() { Desktop(); }
void ScriptedInput::KeyDown(std::string_view key) {
  play().NotePersonActivity();
  Desktop().KeyDown(key);
}
void ScriptedInput::KeyUp(std::string_view key) { Desktop().KeyUp(key); }
void ScriptedInput::Wheel(int ticks) {
  play().NotePersonActivity();
  Desktop().Wheel(ticks);
}
void ScriptedInput::MouseMotion(float dx, float dy) {
  play().NotePersonActivity();
  Desktop().MouseMotion(dx, dy);
}

void ScriptedInput::SetFocus(bool focused) {
  // Acts only on the change from focused to unfocused, so a repeated loss releases nothing again.
  // Desktop() creates the adapter here if there was none.
  if (focused_ && !focused) {
    Desktop().ReleaseAll();
    devices().ReleaseAllTouches();
  }
  focused_ = focused;
}

void ScriptedInput::ReadDevices(World& world) {
  if (!desktop_) return;
  const Screen* screen = world.Service<Screen>();
  // Without a Screen service the adapter works with 1280 by 720, the same size a Screen has by
  // default.
  const int w = screen ? screen->width() : 1280;
  const int h = screen ? screen->height() : 720;
  // As the window decides it: focus, no dialog wanting the pointer, and the game being played.
  const bool playing = focused_ && !play().pointerFreeWanted() && !relay().fed() && DesktopAdapter::GameIsPlayed(world);
  // Runs at every step, also when not playing, so the adapter is told when play stops as well as
  // when it starts.
  desktop_->Apply(playing, w, h, devices(), virtualInput(), world.time().deltaTime);
}

}  // namespace engine
