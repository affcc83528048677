#include "engine/input/scripted_input.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_devices.h"

namespace engine {

ScriptedInput& ScriptedInput::Install(World& world) {
  auto input = std::make_unique<ScriptedInput>();
  ScriptedInput& ref = *input;
  world.AddService<Input>(std::move(input));
  return ref;
}

void ScriptedInput::TouchDown(int fingerId, Vec2 position) {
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
bool NoController(int controller) {
  Log::Warning("input script: no controller " + std::to_string(controller) + " is connected");
  return false;
}
}  // namespace

bool ScriptedInput::ButtonDown(int keyCode, int controller) { return SetButtonState(keyCode, controller, true); }
bool ScriptedInput::ButtonUp(int keyCode, int controller) { return SetButtonState(keyCode, controller, false); }

bool ScriptedInput::SetButtonState(int keyCode, int controller, bool down) {
  const int handle = devices().HandleAt(controller);
  if (handle < 0) return NoController(controller);
  const int b = keyCode - kJoystickButton0;
  if (b < 0 || b >= kJoystickButtonCount) {
    Log::Warning("input script: " + std::to_string(keyCode) + " is not a controller key code (330..349)");
    return false;
  }
  devices().SetButton(handle, b, down);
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

}  // namespace engine
