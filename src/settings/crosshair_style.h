#pragma once
// The crosshair's colour and size as the player chose them in the settings: the keys, a small
// palette of colours that read on snow and on sky, the size's range, and the stored values read
// back kept inside their ranges (a hand-edited store may hold anything).
#include <algorithm>
#include <array>
#include <cmath>

#include "settings/game_settings.h"

namespace yf {

inline constexpr Setting<int> kCrosshairColorSetting{"CrosshairColor", 0};     // index into the palette
inline constexpr Setting<float> kCrosshairSizeSetting{"CrosshairSize", 1.0f};  // scale of the shape

struct CrosshairColor {
  const char* name;  // as the settings' dropdown shows it
  engine::Color color;
};

inline const std::array<CrosshairColor, 6> kCrosshairPalette{{
    {"White", {1.0f, 1.0f, 1.0f, 1}},
    {"Green", {0.3f, 1.0f, 0.35f, 1}},
    {"Yellow", {1.0f, 0.92f, 0.2f, 1}},
    {"Cyan", {0.25f, 0.95f, 1.0f, 1}},
    {"Red", {1.0f, 0.25f, 0.2f, 1}},
    {"Magenta", {1.0f, 0.35f, 0.95f, 1}},
}};

inline constexpr float kSmallestCrosshair = 0.5f;
inline constexpr float kLargestCrosshair = 2.5f;

inline int ClampedCrosshairColor(int index) {
  return std::clamp(index, 0, int(kCrosshairPalette.size()) - 1);
}

inline float ClampedCrosshairSize(float size) {
  return std::isfinite(size) ? std::clamp(size, kSmallestCrosshair, kLargestCrosshair)
                             : kCrosshairSizeSetting.fallback;
}

inline int StoredCrosshairColor(const engine::World& world) {
  return ClampedCrosshairColor(Stored(world, kCrosshairColorSetting));
}

inline float StoredCrosshairSize(const engine::World& world) {
  return ClampedCrosshairSize(Stored(world, kCrosshairSizeSetting));
}

}  // namespace yf
