// Enemy units stand out from what they are made of: the outline of a snow brute against a pale
// winter sky, and of an ice drone on that sky, differs from the picture of the same yard without
// them by a clear margin, in a real window under a virtual X server.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "support/window_shot.h"

namespace {

using yftest::Rgb;

// The brute stands 6 away on snow; the drone hangs above it against the sky (the yard's camera
// looks a little up, so the sky fills the top of the picture). The sky is the arena's dusk.
std::string Yard(bool withUnits) {
  std::string units = withUnits ? R"(,
    {"template": "SnowBrute", "name": "Brute", "position": [-1.2, 0, 0], "rotation": [0, 180, 0]},
    {"template": "IceDrone", "name": "Drone", "position": [1.6, 3.2, 2]})"
                                : "";
  return R"({
  "name": "ContrastYard",
  "include": ["templates/enemy_units.json"],
  "objects": [
    {"name": "Eye", "position": [0, 1.6, -6], "rotation": [-6, 0, 0],
     "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60, "backgroundColor": [0.8, 0.72, 0.8, 1],
                     "skyColor": [0.1, 0.14, 0.34, 1]}]},
    {"name": "Ground", "scale": [6, 1, 6],
     "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.95, 0.97, 1, 1], "texture": "snow"}]})" +
         units + R"(
  ]
})";
}

float Luminance(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class UnitContrastScreenshot : public yftest::ScreenshotSuite<UnitContrastScreenshot> {
 public:
  static constexpr const char* kFolder = "unit_contrast_shots";
  static void TakeShots() {
    std::ofstream(Folder() / "units.json") << Yard(true);
    std::ofstream(Folder() / "empty.json") << Yard(false);
    Shoot("units", "--scene '" + (Folder() / "units.json").string() + "' --frames 3");
    Shoot("empty", "--scene '" + (Folder() / "empty.json").string() + "' --frames 3");
  }

 protected:
  // The contrast of a unit's outline in the rectangle: its silhouette is where a pixel the unit
  // changed (by more than 0.03 of luminance from the empty yard's picture) meets one it did not;
  // the contrast is the share of those pixels that differ from the snow or sky behind them by
  // more than 0.25 of luminance. (A soft shadow's edge on the snow counts too, and lowers it.)
  static float OutlineContrastIn(int x0, int y0, int x1, int y1, int* outline) {
    const yftest::Picture& units = Shot("units");
    const yftest::Picture& empty = Shot("empty");
    const auto change = [&](int x, int y) { return std::abs(Luminance(units.At(x, y)) - Luminance(empty.At(x, y))); };
    int edge = 0, clear = 0;
    for (int y = y0 + 1; y < y1 - 1; ++y) {
      for (int x = x0 + 1; x < x1 - 1; ++x) {
        const float d = change(x, y);
        if (d <= 0.03f) continue;
        if (change(x - 1, y) > 0.03f && change(x + 1, y) > 0.03f && change(x, y - 1) > 0.03f && change(x, y + 1) > 0.03f) continue;
        ++edge;
        clear += d > 0.25f;
      }
    }
    *outline = edge;
    return edge > 0 ? float(clear) / float(edge) : 0.0f;
  }
};

TEST_F(UnitContrastScreenshot, ABruteOnSnowAndADroneOnTheSkyDifferFromWhatIsBehindThemByAClearMargin) {
  int brute = 0, drone = 0;
  // The brute's head, arms and shoulders against the dusk sky above the horizon (white on pale:
  // 0.40 with its dark rim; 0.24 without it under the earlier daylight); the drone, above, on the
  // sky where it darkens upwards (0.50).
  const float bruteContrast = OutlineContrastIn(330, 280, 680, 450, &brute);
  const float droneContrast = OutlineContrastIn(640, 0, 1100, 330, &drone);
  EXPECT_GT(brute, 500) << "the brute is in the picture; see " << Png("units");
  EXPECT_GT(drone, 200) << "the drone is in the picture";
  EXPECT_GT(bruteContrast, 0.35f) << "of the brute's " << brute << " pixels";
  EXPECT_GT(droneContrast, 0.45f) << "of the drone's " << drone << " pixels";
}

}  // namespace
