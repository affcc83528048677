#pragma once
// A controller for tests: one of SDL's virtual joysticks, so the game reads it through the
// engine's real SDL input path. 20 buttons (key codes 330..349) and 8 axes.
#include <string>

struct _SDL_Joystick;

namespace yftest {

class VirtualPad {
 public:
  // Attaches a virtual joystick reporting `name`; SDL's joystick subsystem must be running (the
  // engine's SDL input service starts it).
  explicit VirtualPad(const std::string& name);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  void Detach();

  void SetButton(int button, bool down);
  // -1..1, sent as SDL's 16-bit axis value.
  void SetAxis(int axis, float value);

  static constexpr int kButtons = 20;
  static constexpr int kAxes = 8;

 private:
  _SDL_Joystick* joystick_ = nullptr;
  int instanceId_ = -1;
};

// Lets SDL run without a display; call before the SDL input service is made.
void UseDummySdlVideo();

}  // namespace yftest
