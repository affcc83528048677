// The rewarded continue of the test level in a real window under a virtual X server: the
// confirmation dialog over the pause menu, the countdown of a playing ad over the whole screen,
// and the reward dialog with its six choices. Input scripts press the buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/window_shot.h"

namespace {

namespace fs = std::filesystem;

using yftest::Picture;
using yftest::Rgb;

bool Ink(Rgb c) { return c.r < 0.3f && c.g < 0.35f && c.b < 0.45f; }
bool Accent(Rgb c) { return c.b > 0.7f && c.r < 0.5f && c.g > 0.45f && c.g < 0.75f; }
bool Gold(Rgb c) { return c.r > 0.9f && c.g > 0.75f && c.b < 0.5f; }
bool Night(Rgb c) { return c.r < 0.2f && c.g < 0.25f && c.b > 0.12f && c.b < 0.45f; }

// The continue from the pause menu, the confirmation's switch on; the video lasts 3 s.
constexpr const char* kScript = R"({"events": [
  {"frame": 10, "type": "click", "object": "HUD/PauseButton"},
  {"frame": 20, "type": "click", "object": "HUD/PauseMenu/Continue"},
  {"frame": 25, "type": "click", "object": "HUD/AdCanvas/ContinueDialog/DontShowAgain"},
  {"frame": 30, "type": "click", "object": "HUD/AdCanvas/ContinueDialog/Continue"}
]})";

class ContinueScreenshot : public yftest::ScreenshotSuite<ContinueScreenshot> {
 public:
  static constexpr const char* kFolder = "continue_shots";
  static void TakeShots() {
    std::ofstream(Folder() / "continue.json") << kScript;
    // The confirmation before the show, the video 1.33 s in, the reward dialog after it.
    const std::map<std::string, int> frames{{"confirm", 28}, {"ad", 110}, {"reward", 230}};
    for (const auto& [name, n] : frames) {
      // Each run has its own data folder: the switch stored by one must not skip another's dialog.
      std::ofstream(DataDir(name) / "ads.json") << R"({"loadSeconds": 0.1, "fillRate": 1, "videoSeconds": 3})";
      Shoot(name, "--scene SnowArena --input '" + (Folder() / "continue.json").string() + "' --frames " +
                      std::to_string(n));
    }
  }
};

TEST_F(ContinueScreenshot, TheConfirmationShowsItsTitleSwitchAndButtons) {
  const Picture& p = Shot("confirm");
  EXPECT_GT(p.Count(540, 210, 740, 265, Ink), 300) << "the title";
  // The switch's box (444..478 × 406..440) holds its border and, switched on, its check mark.
  EXPECT_GT(p.Count(446, 408, 476, 438, Accent), 40) << "the check mark";
  EXPECT_GT(p.Count(420, 470, 590, 500, Ink), 100) << "Watch Ad";
  EXPECT_GT(p.Count(690, 470, 860, 500, Ink), 100) << "Cancel";
}

TEST_F(ContinueScreenshot, APlayingAdFillsTheScreenWithItsCountdown) {
  const Picture& p = Shot("ad");
  EXPECT_TRUE(Night(p.At(60, 120))) << "the night sky, not the arena";
  EXPECT_TRUE(Night(p.At(1220, 300)));
  // The bar runs 280..1000 at y 446..464; 1.33 s of 3 s is played.
  EXPECT_TRUE(Gold(p.At(300, 455)));
  EXPECT_TRUE(Gold(p.At(560, 455)));
  EXPECT_FALSE(Gold(p.At(700, 455)));
  EXPECT_FALSE(Gold(p.At(980, 455)));
  EXPECT_GT(p.Count(480, 380, 800, 430, Gold), 400) << "Reward in 2 s";
  // No widget of the HUD shows through: the score box's corner is night sky too.
  EXPECT_TRUE(Night(p.At(30, 30)));
}

TEST_F(ContinueScreenshot, TheRewardDialogOffersEveryChoice) {
  const Picture& p = Shot("reward");
  EXPECT_GT(p.Count(440, 185, 840, 230, Ink), 500) << "the title";
  // Full health across the top, four weapons in two columns, the Ice Rocket centred below.
  struct Choice {
    int x0, y0, width;
  };
  for (const Choice& c : {Choice{350, 260, 580}, Choice{350, 330, 280}, Choice{650, 330, 280}, Choice{350, 400, 280},
                          Choice{650, 400, 280}, Choice{500, 470, 280}}) {
    SCOPED_TRACE("the button at " + std::to_string(c.x0) + ", " + std::to_string(c.y0));
    const int middle = c.x0 + c.width / 2;
    EXPECT_GT(p.Count(middle - 120, c.y0 + 14, middle + 120, c.y0 + 42, Ink), 80) << "its label";
    EXPECT_GT(p.Count(c.x0, c.y0, c.x0 + 3, c.y0 + 56, Accent), 40) << "its left border";
  }
}

}  // namespace
