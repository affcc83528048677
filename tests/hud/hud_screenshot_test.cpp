// The HUD of the test level in a real window under a virtual X server: the score lines, the
// weapon line, a message and a part-filled health bar are drawn where the layout puts them.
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

class HudScreenshot : public yftest::ScreenshotSuite<HudScreenshot> {
 public:
  static constexpr const char* kFolder = "hud_shots";
  static void TakeShots() {
    // The test level as shipped (the player writes its weapon line), with the message and the
    // bar a game in progress would have set.
    json level = json::parse(std::ifstream(fs::path(YF_ASSETS_DIR) / "scenes" / "SnowArena.json"));
    if (json* t = FindComponent(level, "HUD/MessageText", "Text")) (*t)["text"] = "Picked up Laser ammo";
    if (json* fill = FindObject(level["objects"], "HUD/HealthBar/Fill")) (*fill)["scale"] = {0.35, 1, 1};
    std::ofstream(Folder() / "hud_level.json") << level.dump(1);
    std::ofstream(DataDir("hud") / "preferences.json")
        << R"({"format": "yulefire-preferences", "version": 1, "values": {"HighScore": {"int": 150}}})";
    Shoot("hud", "--scene '" + (Folder() / "hud_level.json").string() + "' --frames 3");
  }

 protected:
  // The pixel at (x, y) with y counted upwards from the bottom, as the layout places widgets.
  static yftest::Rgb At(int x, int yUp) {
    const yftest::Picture& p = Shot("hud");
    return p.At(x, p.h - 1 - yUp);
  }
  // How many pixels of a rectangle (y upwards, ends excluded) pass `test`.
  static int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    const yftest::Picture& p = Shot("hud");
    return p.Count(x0, p.h - y1, x1, p.h - y0, test);
  }
  static bool Ink(Rgb c) { return c.r < 0.3f && c.g < 0.35f && c.b < 0.45f; }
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
