#pragma once
// A controller for tests: one of SDL's virtual joysticks, so the game reads it through the
// engine's real SDL input path. 20 buttons (key codes 330..349) and 8 axes.
#include <memory>
#include <string>

struct _SDL_Joystick;

namespace yftest {

class VirtualPad {
 public:
  // A controller SDL knows (its game-controller layer maps the standard layout: buttons 0..14 are
  // A B X Y, back, guide, start, the stick clicks, the shoulders, the d-pad; axes 0..5 are the
  // sticks and the triggers) or one it does not.
  enum class Kind { Known, Unknown };
  // Attaches a virtual joystick reporting `name`; SDL's joystick subsystem must be running (the
  // engine's SDL input service starts it).
  explicit VirtualPad(const std::string& name, Kind kind = Kind::Known);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  void Detach();

  void SetButton(int button, bool down);
  // -1..1, sent as SDL's 16-bit axis value.
  void SetAxis(int axis, float value);

  // The rumble requests SDL handed to this controller: how many started one, and the last
  // such one's motors (SDL ends each by asking for 0, 0 once its time is up: not counted).
  struct Rumbles {
    int count = 0;
    int low = 0, high = 0;
  };
  const Rumbles& rumbles() const { return *rumbles_; }

  // The standard layout's places on a known pad.
  static constexpr int kSouth = 0, kEast = 1, kStart = 6, kLeftShoulder = 9, kRightShoulder = 10;
  static constexpr int kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;
  static constexpr int kLeftX = 0, kLeftY = 1, kRightX = 2, kRightY = 3, kLeftTrigger = 4, kRightTrigger = 5;

  static constexpr int kButtons = 20;
  static constexpr int kAxes = 8;

 private:
  _SDL_Joystick* joystick_ = nullptr;
  std::unique_ptr<Rumbles> rumbles_ = std::make_unique<Rumbles>();  // SDL keeps its address
  int instanceId_ = -1;
};

// Lets SDL run without a display; call before the SDL input service is made.
void UseDummySdlVideo();

}  // namespace yftest
