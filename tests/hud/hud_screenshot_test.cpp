// The HUD of the test level in a real window under a virtual X server: the score lines, the
// weapon line, a message and a part-filled health bar are drawn where the layout puts them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/window_shot.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rgb {
  float r, g, b;
};

json* FindObject(json& objects, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (json& o : objects) {
    if (o.value("name", "") != head) continue;
    if (slash == std::string::npos) return &o;
    return o.contains("children") ? FindObject(o["children"], path.substr(slash + 1)) : nullptr;
  }
  return nullptr;
}

json* FindComponent(json& level, const std::string& path, const std::string& type) {
  json* o = FindObject(level["objects"], path);
  if (!o) return nullptr;
  for (json& c : (*o)["components"]) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

class HudScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path game = yftest::WindowedGameForShots();
    if (game.empty()) return;
    work_ = new fs::path(fs::temp_directory_path() / ("yf_hud_shot_" + std::to_string(::getpid())));
    fs::create_directories(*work_ / "data");

    // The test level as shipped (the player writes its weapon line), with the message and the
    // bar a game in progress would have set.
    json level = json::parse(std::ifstream(fs::path(YF_ASSETS_DIR) / "scenes" / "SnowArena.json"));
    if (json* t = FindComponent(level, "HUD/MessageText", "Text")) (*t)["text"] = "Picked up Laser ammo";
    if (json* fill = FindObject(level["objects"], "HUD/HealthBar/Fill")) (*fill)["scale"] = {0.35, 1, 1};
    std::ofstream(*work_ / "hud_level.json") << level.dump(1);
    std::ofstream(*work_ / "data" / "preferences.json")
        << R"({"format": "yulefire-preferences", "version": 1, "values": {"HighScore": {"int": 150}}})";

    // Each run looks for a free display from its own start so parallel tests do not collide.
    const yftest::WindowShot shot = yftest::TakeWindowShot(
        game, "--scene '" + (*work_ / "hud_level.json").string() + "' --data-dir '" + (*work_ / "data").string() +
                  "' --frames 3",
        *work_ / "hud.png", 500 + ::getpid() % 400);
    exitCode_ = shot.exitCode;
    w_ = shot.w;
    h_ = shot.h;
    rgb_ = shot.rgb;
  }
  static void TearDownTestSuite() {
    if (work_) fs::remove_all(*work_);
    delete work_;
    work_ = nullptr;
  }
  void SetUp() override {
    if (!work_) GTEST_SKIP() << "no xvfb-run or no game binary beside the tests";
    ASSERT_EQ(exitCode_, 0) << "the windowed game did not run under Xvfb";
    ASSERT_EQ(w_, 1280);
    ASSERT_EQ(h_, 720);
  }

  // The pixel at (x, y) with y counted upwards from the bottom, as the layout places widgets.
  static Rgb At(int x, int yUp) {
    const unsigned char* p = &rgb_[size_t((h_ - 1 - yUp) * w_ + x) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // How many pixels of a rectangle (y upwards) pass `test`.
  static int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(x, y));
    }
    return n;
  }
  static bool Ink(Rgb c) { return c.r < 0.3f && c.g < 0.35f && c.b < 0.45f; }

  static inline fs::path* work_ = nullptr;
  static inline int exitCode_ = -1;
  static inline int w_ = 0, h_ = 0;
  static inline std::vector<unsigned char> rgb_;
};

TEST_F(HudScreenshot, ScoreAndWeaponLinesAreWrittenInTheTopCorners) {
  EXPECT_GT(Count(24, 624, 300, 704, Ink), 300) << "score lines";
  EXPECT_GT(Count(950, 656, 1256, 704, Ink), 150) << "weapon line";
}

TEST_F(HudScreenshot, MessageIsWrittenAboveTheCentre) {
  const auto warm = [](Rgb c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; };
  EXPECT_GT(Count(220, 494, 1060, 542, warm), 200);
}

TEST_F(HudScreenshot, HealthBarFillsFromTheLeftToItsFraction) {
  // The bar's inner part runs from x 434 to 846; 0.35 of it is filled, from the left.
  const auto green = [](Rgb c) { return c.g > 0.7f && c.r < 0.45f; };
  EXPECT_TRUE(green(At(450, 39)));
  EXPECT_TRUE(green(At(570, 39)));
  EXPECT_FALSE(green(At(590, 39)));
  EXPECT_FALSE(green(At(830, 39)));
  EXPECT_EQ(Count(434, 30, 846, 48, green), Count(434, 30, 579, 48, green));
}

}  // namespace
