// A salvo in the test level, seen in a real window under a virtual X server: the launcher, a
// spinner and a fountain on the firework stage are lit, and about four seconds later the sky
// over the stage holds coloured stars that the same level left alone does not show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/window_shot.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using yftest::Rgb;

// The frame pictured: the launcher's first rocket bursts high over the stage about then.
constexpr int kFrames = 250;

class SalvoWindowShot : public yftest::ScreenshotSuite<SalvoWindowShot> {
 public:
  static constexpr const char* kFolder = "fireworks_salvo";
  static void TakeShots() {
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
    std::ofstream(Folder() / "level.json") << level.dump(1);

    const std::string scene =
        "--scene '" + (Folder() / "level.json").string() + "' --frames " + std::to_string(kFrames);
    const fs::path script = fs::path(YF_TEST_SCENARIOS_DIR) / "fireworks" / "fixtures" / "salvo_screenshot.input.json";
    Shoot("salvo", scene + " --input '" + script.string() + "'");
    Shoot("quiet", scene);
  }
};

TEST_F(SalvoWindowShot, ColouredStarsFillTheSkyOverTheStage) {
  // The sky from under the HUD's top line to the tree tops, between the side trees.
  const int x0 = 150, y0 = 100, x1 = 1130, y1 = 430;
  const auto red = [](Rgb c) { return c.r > c.g + 0.2f && c.r > c.b + 0.15f; };
  const auto gold = [](Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < c.g - 0.3f; };
  EXPECT_EQ(Shot("quiet").Count(x0, y0, x1, y1, red), 0) << "the pale sky alone has no red";
  EXPECT_GT(Shot("salvo").Count(x0, y0, x1, y1, red), 3000) << "a red shell of stars; see " << Png("salvo");
  // Down by the stage: gold sparks of the launcher and the crackers, light green ones of the
  // spinner (the trees there are a darker green).
  const auto green = [](Rgb c) { return c.g > 0.75f && c.g > c.r + 0.1f && c.g > c.b + 0.1f; };
  EXPECT_GT(Shot("salvo").Count(400, 380, 880, 620, gold), Shot("quiet").Count(400, 380, 880, 620, gold) + 500);
  EXPECT_GT(Shot("salvo").Count(400, 380, 880, 620, green), Shot("quiet").Count(400, 380, 880, 620, green) + 500);
}

TEST_F(SalvoWindowShot, TheBurstsStarsShineBrighterThanTheSkyBehindThem) {
  // The sky box of the stars above. Brightness: the mean of the three channels. The quiet sky's
  // brightest pixels there are its falling snowflakes; the burst's white-hot star cores outshine
  // the sky around them by a clear margin, in hundreds of pixels more than the snow alone shows.
  const int x0 = 150, y0 = 100, x1 = 1130, y1 = 430;
  const auto brightness = [](Rgb c) { return (c.r + c.g + c.b) / 3; };
  double sky = 0;
  const yftest::Picture& quiet = Shot("quiet");
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sky += brightness(quiet.At(x, y));
  }
  sky /= double(x1 - x0) * double(y1 - y0);
  const auto outshines = [&](Rgb c) { return brightness(c) > float(sky) + 0.12f; };
  const int stars = Shot("salvo").Count(x0, y0, x1, y1, outshines), snow = quiet.Count(x0, y0, x1, y1, outshines);
  EXPECT_GT(stars, snow + 300) << "the sky's mean brightness " << sky << "; see " << Png("salvo");
}

}  // namespace
