#pragma once
// The game's settings that the main menu stores and the level reads, each key with its default
// in one place, so what the menu shows and what the game plays with never disagree.
#include "engine/core/world.h"
#include "engine/storage/preferences.h"

namespace yf {

template <class T>
struct Setting {
  const char* key;
  T fallback;  // with nothing stored, or without a preferences store (a bare test world)
};

inline constexpr Setting<int> kDifficultySetting{"Difficulty", 1};  // 0 Easy .. 3 Insane
inline constexpr Setting<int> kUnitCapSetting{"UnitCap", 50};       // enemy units at once
inline constexpr Setting<int> kHighScoreSetting{"HighScore", 0};
inline constexpr Setting<float> kLookSenseSetting{"lookSense", 0.5f};
// The controller's walking speed forwards and sideways.
inline constexpr Setting<float> kForwardStickSetting{"yJoystickSense", 1.0f};
inline constexpr Setting<float> kSidewaysStickSetting{"xJoystickSense", 0.5f};
// The look: 0 low (blob shadows), 1 high (shadow map, multisampling).
inline constexpr Setting<int> kGraphicsQualitySetting{"GraphicsQuality", 1};

// The level camera's vertical field of view in degrees (the level's own camera has 60), and
// whether controllers rumble on firing and on damage (1 on, 0 off).
inline constexpr Setting<int> kFieldOfViewSetting{"FieldOfView", 60};
inline constexpr int kNarrowestFieldOfView = 60;
inline constexpr int kWidestFieldOfView = 110;
inline constexpr Setting<int> kRumbleSetting{"Rumble", 1};

// The display: waiting for its refresh (1 on, 0 off), the scene's brightness (1 as drawn, kept
// within the renderer's range) and a frame-rate counter in the corner (1 shown, 0 hidden).
inline constexpr Setting<int> kVerticalSyncSetting{"VerticalSync", 1};
inline constexpr Setting<float> kBrightnessSetting{"Brightness", 1.0f};
inline constexpr Setting<int> kShowFrameRateSetting{"ShowFrameRate", 0};

inline int Stored(const engine::World& world, const Setting<int>& s) {
  const auto* prefs = world.Service<engine::Preferences>();
  return prefs ? prefs->GetInt(s.key, s.fallback) : s.fallback;
}

inline float Stored(const engine::World& world, const Setting<float>& s) {
  const auto* prefs = world.Service<engine::Preferences>();
  return prefs ? prefs->GetFloat(s.key, s.fallback) : s.fallback;
}

// Stores the value and saves the store at once, so it survives a crash or an exit at any point.
inline void Store(engine::World& world, const Setting<int>& s, int value) {
  if (auto* prefs = world.Service<engine::Preferences>()) {
    prefs->SetInt(s.key, value);
    prefs->Save();
  }
}

inline void Store(engine::World& world, const Setting<float>& s, float value) {
  if (auto* prefs = world.Service<engine::Preferences>()) {
    prefs->SetFloat(s.key, value);
    prefs->Save();
  }
}

}  // namespace yf
