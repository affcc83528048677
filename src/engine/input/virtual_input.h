#pragma once
// Named virtual buttons and axes that on-screen controls (and the desktop key map) set and the
// game reads: "Fire", "Jump", "Mouse X", "Mouse Y", and named on-screen buttons such as
// "Pause" and "SwitchWeapon" that level widgets can be bound to.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class VirtualInput {
 public:
  // Held state and axis values take effect at once. A button that goes down counts as "went
  // down" for exactly one frame: the frame whose input step comes first after the press (so a
  // press made by a widget during a frame is seen by the next frame's updates, and a press made
  // by a device back end during the input step is seen by this frame's). A press and release
  // between two input steps still gives that one frame.
  void SetButton(std::string_view name, bool down);
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  void SetAxis(std::string_view name, float value);
  float GetAxis(std::string_view name) const;  // an axis never set reads 0

  // Called by the input step: publishes the presses since the previous step as this frame's.
  void BeginFrame();
  // Releases every button and zeroes every axis (a scene change, the window losing focus).
  void Reset();

 private:
  struct Button {
    bool held = false;
    bool pressedSinceFrame = false;
    bool downThisFrame = false;
  };
  std::map<std::string, Button, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> axes_;
};

}  // namespace engine
