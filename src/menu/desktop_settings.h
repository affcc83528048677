#pragma once
// The settings a desktop player expects beside the game's own: the sound volume and mute, and
// the mouse's look speed and vertical inversion. They are stored in the preferences under the
// keys below, read when the game starts, and applied through the engine: the volume and mute to
// the mixer, the mouse settings to the desktop's keyboard-and-mouse adapter (the game's look
// components never see them: a mouse reaches them as a swipe).
//
// `DesktopSettings` sits on the main menu's settings panel; its steppers and toggles are bound
// to its operations, each of which stores, saves and applies at once.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

inline constexpr const char* kSoundVolume = "SoundVolume";        // float 0..1, default 1
inline constexpr const char* kSoundMuted = "SoundMuted";          // int 1 muted, 0 not (default)
inline constexpr const char* kMouseSensitivity = "MouseSensitivity";  // float 0.25..4, default 1
inline constexpr const char* kMouseInvertY = "MouseInvertY";      // int 1 inverted, 0 not (default)

inline constexpr float kLowestMouseSensitivity = 0.25f;
inline constexpr float kHighestMouseSensitivity = 4.0f;

// Applies the stored values (defaults where nothing, or nonsense, is stored).
void ApplyStoredDesktopSettings(engine::World& world);

class DesktopSettings : public engine::Component {
 public:
  static void Register();

  // Level data: the widgets that show the values.
  engine::ComponentHandle<engine::Text> volumeText;        // "80%"
  engine::ComponentHandle<engine::Toggle> muteToggle;
  engine::ComponentHandle<engine::Text> mouseSensitivityText;  // "1.25"
  engine::ComponentHandle<engine::Toggle> invertToggle;

  void Start();

  // Steps the volume by `step` (0..1, kept inside) and the mouse look speed by `step`
  // (kept inside kLowestMouseSensitivity..kHighestMouseSensitivity).
  void VolumeClick(float step);
  void MouseSensitivityClick(float step);
  void MuteToggled(bool muted);
  void InvertMouseToggled(bool inverted);

 private:
  void ShowStored();
};

}  // namespace yf
