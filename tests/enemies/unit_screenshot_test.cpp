// A snow brute in a real window under a virtual X server: it is drawn as a white figure against
// a dark sky, and its attack lunge brings it visibly nearer the camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/window_shot.h"

namespace {

// The brute faces the camera 5 away, so a lunge along its forward axis comes towards it.
constexpr const char* kYard = R"({
  "name": "BruteYard",
  "include": ["templates/enemy_units.json"],
  "objects": [
    {"name": "Eye", "position": [0, 1.2, -5],
     "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60, "backgroundColor": [0.08, 0.1, 0.2, 1]}]},
    {"template": "SnowBrute", "name": "Brute", "rotation": [0, 180, 0]}
  ]
})";

class UnitScreenshot : public yftest::ScreenshotSuite<UnitScreenshot> {
 public:
  static constexpr const char* kFolder = "unit_shots";
  static void TakeShots() {
    std::ofstream(Folder() / "yard.json") << kYard;
    std::ofstream(Folder() / "lunge.json")
        << R"([{"frame": 1, "type": "call", "object": "Brute", "component": "Animator", "operation": "SetBool",
                "argument": "Attack"}])";
    const std::string common = "--scene '" + (Folder() / "yard.json").string() + "' --frames 30";
    Shoot("standing", common);
    Shoot("lunging", common + " --input '" + (Folder() / "lunge.json").string() + "'");
  }

 protected:
  // Pixels of packed snow against the dark sky (0.08, 0.1, 0.2): rose-white where the low sun
  // lights it, blue-grey in its shade; either way far brighter than the sky.
  static int Snow(const std::string& shot) {
    constexpr float kPacked = 100 / 255.0f;
    const yftest::Picture& s = Shot(shot);
    return s.Count(0, 0, s.w, s.h, [](yftest::Rgb c) { return (c.r + c.g + c.b) / 3 > kPacked; });
  }
};

TEST_F(UnitScreenshot, TheBruteIsDrawnAsASnowFigure) {
  // At 5 away the brute's 2.3 high body fills a good part of the picture's height.
  EXPECT_GT(Snow("standing"), 1280 * 720 / 50);
}

TEST_F(UnitScreenshot, ItsLungeBringsItNearerTheCamera) {
  EXPECT_GT(Snow("lunging"), Snow("standing") * 11 / 10) << "a lunge of 0.6 towards a camera 5 away";
}

}  // namespace
