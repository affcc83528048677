#pragma once
// The input back end of headless runs and tests: the runner's input script (or a test) reports
// device events here between frames; the next input step makes them this frame's readings.
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class World;

class ScriptedInput : public Input {
 public:
  // Adds a ScriptedInput to `world` as its Input service and returns it.
  static ScriptedInput& Install(World& world);

  // Touches by finger id, positions in pixels with y upwards.
  void TouchDown(int fingerId, Vec2 position);
  void TouchMove(int fingerId, Vec2 position);
  void TouchUp(int fingerId);

  // Controllers by name, in connection order. Removing takes the first controller of that name;
  // its held buttons are released. Returns false (and warns) when none has that name.
  void ControllerConnected(std::string name);
  bool ControllerRemoved(std::string_view name);

  // Buttons by key code (330..349) and axes by name ("JoystickX" .. "8thAxis", -1..1) of the
  // controller at `controller` (connection order). Returns false (and warns) when there is no
  // such controller or the code or name is not a controller's.
  bool ButtonDown(int keyCode, int controller = 0);
  bool ButtonUp(int keyCode, int controller = 0);
  bool SetAxis(std::string_view axisName, float value, int controller = 0);

  // The virtual-input layer, as on-screen controls would set it.
  void VirtualButtonDown(std::string_view name) { virtualInput().SetButton(name, true); }
  void VirtualButtonUp(std::string_view name) { virtualInput().SetButton(name, false); }
  void SetVirtualAxis(std::string_view name, float value) { virtualInput().SetAxis(name, value); }

 private:
  bool SetButtonState(int keyCode, int controller, bool down);
};

}  // namespace engine
