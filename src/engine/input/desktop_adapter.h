#pragma once
// Engine-internal: keyboard and mouse standing in for the touch screen and the on-screen
// controls, so the game components cannot tell a desktop from a phone. While the game is being
// played (the mouse captured):
// - relative mouse motion is a swipe of a finger held on the right part of the screen;
// - the movement keys hold a finger on the left part of the screen, pushed towards the keys'
//   direction, as the touch stick would be;
// - keys and mouse buttons hold virtual buttons through the key map.
// Key-map entries that are not only for play ("Pause", "SwitchWeapon") work in menus too.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/desktop_key_map.h"
#include "engine/input/input.h"

namespace engine {

class InputDevices;
class VirtualInput;
class World;

class DesktopAdapter {
 public:
  static constexpr int kLookFinger = 1000;
  static constexpr int kStickFinger = 1001;

  explicit DesktopAdapter(DesktopKeyMap keyMap = {});

  // Device events, by key name (SDL key names or "MouseLeft" ...), between two input steps.
  void KeyDown(std::string_view key);
  void KeyUp(std::string_view key);
  void Wheel(int ticks);                 // each tick presses and releases the wheel's buttons once
  void MouseMotion(float dx, float dy);  // relative motion in pixels, y downwards as the mouse has it
  void ReleaseAll();                     // focus lost: nothing stays held

  // The frame the mouse look is tuned for: at this frame delta one pixel of mouse motion is one
  // pixel of swipe (times the key map's scale).
  static constexpr float kReferenceFrameDelta = 1.0f / 60.0f;

  // The input step, before the devices publish the frame: turns what is held into touches and
  // virtual buttons. `playing` is whether the mouse is captured for play; `frameDelta` the
  // game's delta of the frame being read. A swipe turns the view by its length times the frame
  // time, so the mouse's motion is reported as a swipe scaled by the reference delta over the
  // frame's: the view then turns by the same angle per pixel of mouse motion at any frame rate.
  void Apply(bool playing, int screenWidth, int screenHeight, InputDevices& devices, VirtualInput& virtualInput,
             float frameDelta = kReferenceFrameDelta);

  // Whether the game is being played, so the mouse is captured for looking and play-only keys
  // are live (the window must also have focus and no dialog want the pointer): time runs and
  // the game says it is being played (PlayState::SetPlaying).
  static bool GameIsPlayed(World& world);

  // Where the stand-in fingers rest on a screen of that size.
  static Vec2 LookAnchor(int screenWidth, int screenHeight);
  static Vec2 StickCentre(int screenWidth, int screenHeight);
  static float StickReach(int screenWidth, int screenHeight);

  const DesktopKeyMap& keyMap() const { return keyMap_; }
  // The player's own keys: what the old map held lets go at the next input step.
  void SetKeyMap(DesktopKeyMap keyMap) {
    ReleaseAll();
    pendingMap_ = std::move(keyMap);
  }
  // The player's mouse settings: the sensitivity multiplies the key map's look scale; invert
  // turns mouse up into a look down.
  void SetMouseLook(const MouseLookSettings& settings) { mouseLook_ = settings; }

 private:
  bool Held(const std::vector<std::string>& keys) const;
  bool ButtonStillHeld(const std::string& button, std::string_view exceptKey) const;
  void Press(std::string_view key, VirtualInput& virtualInput);
  void Release(std::string_view key, VirtualInput& virtualInput);

  DesktopKeyMap keyMap_;
  MouseLookSettings mouseLook_;
  std::set<std::string, std::less<>> held_;
  std::vector<std::pair<std::string, bool>> pendingKeys_;  // key, down: applied at the input step
  int pendingWheel_ = 0;
  Vec2 pendingMotion_{0, 0};
  bool playing_ = false;
  bool stickDown_ = false;
  bool stickCentred_ = false;  // the keys were let go: the finger is back on the centre
  bool releaseAll_ = false;
  std::optional<DesktopKeyMap> pendingMap_;  // taken after the old map's keys are let go
};

}  // namespace engine
