#pragma once
// The input back end of headless runs and tests: the runner's input script (or a test) reports
// device events here between frames; the next input step makes them this frame's readings.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/desktop_adapter.h"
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

  // Keyboard and mouse, as the window hears them (a recorded desktop session played again):
  // the same desktop adapter turns them into touches and virtual buttons, with the window's
  // default key map. It runs from the first call to UseDesktop or to one of these on, and from
  // then on every input step, as in the window (where its look finger rests on the screen
  // whenever the game is played).
  void UseDesktop();
  bool usesDesktop() const { return desktop_ != nullptr; }
  void KeyDown(std::string_view key);
  void KeyUp(std::string_view key);
  void Wheel(int ticks);
  void MouseMotion(float dx, float dy);
  // The window gaining or losing focus: losing it lets go of every key, button and touch.
  void SetFocus(bool focused);

  // The virtual-input layer, as on-screen controls would set it.
  void VirtualButtonDown(std::string_view name) {
    play().NotePersonActivity();
    virtualInput().SetButton(name, true);
  }
  void VirtualButtonUp(std::string_view name) { virtualInput().SetButton(name, false); }
  void SetVirtualAxis(std::string_view name, float value) { virtualInput().SetAxis(name, value); }

 protected:
  void ReadDevices(World& world) override;

 private:
  bool SetButtonState(int keyCode, int controller, bool down);
  DesktopAdapter& Desktop();

  std::unique_ptr<DesktopAdapter> desktop_;
  bool focused_ = true;
};

}  // namespace engine
