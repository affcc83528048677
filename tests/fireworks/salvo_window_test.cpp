// A salvo in the test level, seen in a real window under a virtual X server: the launcher, a
// spinner and a fountain on the firework stage are lit, and about four seconds later the sky
// over the stage holds coloured stars that the same level left alone does not show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/window_shot.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rgb {
  float r, g, b;
};

// The frame pictured: the launcher's first rocket bursts high over the stage about then.
constexpr int kFrames = 250;

class SalvoWindowShot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path game = yftest::WindowedGameForShots();
    if (game.empty()) return;
    // Kept after the run (one folder, one test in the suite), so the picture can be looked at.
    work_ = new fs::path(fs::canonical("/proc/self/exe").parent_path() / "fireworks_salvo");
    fs::remove_all(*work_);
    fs::create_directories(*work_ / "data");

    // The yard of the window tests (the former test level with the firework stage ahead of the
    // start), so the picture's moment does not move with the game level's random draws, with
    // the player a few steps nearer the stage and looking up, so the sky above it fills most of
    // the picture.
    json level = json::parse(std::ifstream(fs::path(YF_TEST_FIXTURES_DIR) / "window_yard.json"));
    for (json& o : level["objects"]) {
      if (o.value("name", "") != "Player") continue;
      o["position"] = {0, 1, -3};
      for (json& c : o["children"]) {
        if (c.value("name", "") == "Main Camera") c["rotation"] = {-16, 0, 0};
      }
    }
    std::ofstream(*work_ / "level.json") << level.dump(1);

    const std::string scene = "--scene '" + (*work_ / "level.json").string() + "' --data-dir '" +
                              (*work_ / "data").string() + "' --frames " + std::to_string(kFrames);
    const fs::path script = fs::path(YF_TEST_SCENARIOS_DIR) / "fireworks" / "fixtures" / "salvo_screenshot.input.json";
    // Each run looks for a free display from its own start so parallel tests do not collide.
    salvo_ = new yftest::WindowShot(yftest::TakeWindowShot(game, scene + " --input '" + script.string() + "'",
                                                           *work_ / "salvo.png", 700 + ::getpid() % 200));
    quiet_ = new yftest::WindowShot(yftest::TakeWindowShot(game, scene, *work_ / "quiet.png", 900 + ::getpid() % 200));
  }
  static void TearDownTestSuite() {
    delete salvo_;
    delete quiet_;
    delete work_;
    salvo_ = quiet_ = nullptr;
    work_ = nullptr;
  }
  void SetUp() override {
    if (!work_) GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
    for (const yftest::WindowShot* shot : {salvo_, quiet_}) {
      ASSERT_EQ(shot->exitCode, 0) << "the windowed game did not run under Xvfb";
      ASSERT_EQ(shot->w, 1280);
      ASSERT_EQ(shot->h, 720);
    }
  }

  // The pixel at (x, y), y counted from the top.
  static Rgb At(const yftest::WindowShot& s, int x, int y) {
    const unsigned char* p = &s.rgb[size_t(y * s.w + x) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  static int Count(const yftest::WindowShot& s, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(s, x, y));
    }
    return n;
  }

  static inline fs::path* work_ = nullptr;
  static inline yftest::WindowShot* salvo_ = nullptr;
  static inline yftest::WindowShot* quiet_ = nullptr;
};

TEST_F(SalvoWindowShot, ColouredStarsFillTheSkyOverTheStage) {
  // The sky from under the HUD's top line to the tree tops, between the side trees.
  const int x0 = 150, y0 = 100, x1 = 1130, y1 = 430;
  const auto red = [](Rgb c) { return c.r > c.g + 0.2f && c.r > c.b + 0.15f; };
  const auto gold = [](Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < c.g - 0.3f; };
  EXPECT_EQ(Count(*quiet_, x0, y0, x1, y1, red), 0) << "the pale sky alone has no red";
  EXPECT_GT(Count(*salvo_, x0, y0, x1, y1, red), 3000) << "a red shell of stars; see " << (*work_ / "salvo.png");
  // Down by the stage: gold sparks of the launcher and the crackers, light green ones of the
  // spinner (the trees there are a darker green).
  const auto green = [](Rgb c) { return c.g > 0.75f && c.g > c.r + 0.1f && c.g > c.b + 0.1f; };
  EXPECT_GT(Count(*salvo_, 400, 380, 880, 620, gold), Count(*quiet_, 400, 380, 880, 620, gold) + 500);
  EXPECT_GT(Count(*salvo_, 400, 380, 880, 620, green), Count(*quiet_, 400, 380, 880, 620, green) + 500);
}

}  // namespace
