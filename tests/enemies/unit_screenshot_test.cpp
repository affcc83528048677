// A snow brute in a real window under a virtual X server: it is drawn as a white figure against
// a dark sky, and its attack lunge brings it visibly nearer the camera.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/window_shot.h"

namespace {

namespace fs = std::filesystem;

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

class UnitScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path game = yftest::WindowedGameForShots();
    if (game.empty()) return;
    work_ = new fs::path(fs::temp_directory_path() / ("yf_unit_shot_" + std::to_string(::getpid())));
    fs::create_directories(*work_ / "data");
    std::ofstream(*work_ / "yard.json") << kYard;
    std::ofstream(*work_ / "lunge.json")
        << R"([{"frame": 1, "type": "call", "object": "Brute", "component": "Animator", "operation": "SetBool",
                "argument": "Attack"}])";
    const std::string common =
        "--scene '" + (*work_ / "yard.json").string() + "' --data-dir '" + (*work_ / "data").string() + "' --frames 30";
    const int display = 500 + ::getpid() % 400;
    standing_ = yftest::TakeWindowShot(game, common, *work_ / "standing.png", display);
    lunging_ = yftest::TakeWindowShot(game, common + " --input '" + (*work_ / "lunge.json").string() + "'",
                                      *work_ / "lunging.png", display);
  }
  static void TearDownTestSuite() {
    if (work_) fs::remove_all(*work_);
    delete work_;
    work_ = nullptr;
  }
  void SetUp() override {
    if (!work_) GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
    for (const yftest::WindowShot* s : {&standing_, &lunging_}) {
      ASSERT_EQ(s->exitCode, 0) << "the windowed game did not run under Xvfb";
      ASSERT_EQ(s->w, 1280);
      ASSERT_EQ(s->h, 720);
    }
  }

  // Pixels bright enough to be packed snow against the dark sky.
  static int Snow(const yftest::WindowShot& s) {
    int n = 0;
    for (size_t i = 0; i + 2 < s.rgb.size(); i += 3) n += s.rgb[i] > 150 && s.rgb[i + 1] > 150 && s.rgb[i + 2] > 150;
    return n;
  }

  static inline fs::path* work_ = nullptr;
  static inline yftest::WindowShot standing_, lunging_;
};

TEST_F(UnitScreenshot, TheBruteIsDrawnAsASnowFigure) {
  // At 5 away the brute's 2.3 high body fills a good part of the picture's height.
  EXPECT_GT(Snow(standing_), 1280 * 720 / 50);
}

TEST_F(UnitScreenshot, ItsLungeBringsItNearerTheCamera) {
  EXPECT_GT(Snow(lunging_), Snow(standing_) * 11 / 10) << "a lunge of 0.6 towards a camera 5 away";
}

}  // namespace
