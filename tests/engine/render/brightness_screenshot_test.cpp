// The brightness setting in a real window under a virtual X server: 1 leaves the picture as
// drawn, below 1 darkens the scene and above 1 brightens it, on the desktop context and on
// OpenGL ES alike, while the HUD drawn over it keeps its colours.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/window_shot.h"

namespace {

using yftest::Rgb;

// A mid-grey floor filling the view, lit by the default sun, and one white HUD panel.
constexpr const char* kYard = R"({
  "name": "BrightnessYard",
  "objects": [
    {"name": "Eye", "position": [0, 6, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60, "backgroundColor": [0.5, 0.5, 0.5, 1]}]},
    {"name": "Floor", "scale": [6, 1, 6],
     "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.5, 0.5, 0.5, 1]}]},
    {"name": "HUD", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "offsetMin": [0, 0, 0], "offsetMax": [0, 0, 0]}],
     "children": [{"name": "Badge", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1, 0], "anchorMax": [0, 1, 0], "offsetMin": [20, -120, 0], "offsetMax": [220, -20, 0]},
        {"type": "Panel", "color": [1, 1, 1, 1], "cornerRadius": 0, "borderColor": [1, 1, 1, 1]}]}]}
  ]
})";

std::string Preferences(const char* brightness) {
  std::string values = R"("GraphicsQuality": {"int": 0})";
  if (brightness) values += std::string(R"(, "Brightness": {"float": )") + brightness + "}";
  return R"({"format": "yulefire-preferences", "version": 1, "values": {)" + values + "}}";
}

class BrightnessScreenshot : public yftest::ScreenshotSuite<BrightnessScreenshot> {
 public:
  static constexpr const char* kFolder = "brightness_shots";
  static void TakeShots() {
    std::ofstream(Folder() / "yard.json") << kYard;
    const std::string common = "--scene '" + (Folder() / "yard.json").string() + "' --frames 3";
    const struct {
      const char* name;
      const char* brightness;  // nullptr: nothing stored
      const char* extra;
    } runs[] = {{"unset", nullptr, ""}, {"one", "1.0", ""}, {"dark", "0.6", ""}, {"bright", "1.4", ""},
                {"brightGles", "1.4", " --gles"}};
    for (const auto& r : runs) {
      std::ofstream(DataDir(r.name) / "preferences.json") << Preferences(r.brightness);
      Shoot(r.name, common + r.extra);
    }
  }

 protected:
  // Mean brightness of a patch of the floor in the middle of the picture, and of the HUD badge.
  float Floor(const std::string& shot) const { return Mean(Shot(shot), 600, 320, 680, 400); }
  float Badge(const std::string& shot) const { return Mean(Shot(shot), 60, 40, 180, 100); }
  static float Mean(const yftest::Picture& p, int x0, int y0, int x1, int y1) {
    float sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Rgb c = p.At(x, y);
        sum += (c.r + c.g + c.b) / 3;
      }
    }
    return sum / float((x1 - x0) * (y1 - y0));
  }
};

TEST_F(BrightnessScreenshot, OneLeavesThePictureAsDrawn) {
  EXPECT_NEAR(Floor("one"), Floor("unset"), 0.004f);
  EXPECT_GT(Floor("unset"), 0.2f);
  EXPECT_LT(Floor("unset"), 0.75f) << "room both ways for the other shots";
}

TEST_F(BrightnessScreenshot, TheSettingScalesTheSceneButNotTheHud) {
  const float drawn = Floor("unset");
  EXPECT_NEAR(Floor("dark"), drawn * 0.6f, 0.03f);
  for (const char* shot : {"bright", "brightGles"}) {
    SCOPED_TRACE(shot);
    EXPECT_NEAR(Floor(shot), std::min(1.0f, drawn * 1.4f), 0.03f);
  }
  for (const char* shot : {"dark", "bright"}) {
    SCOPED_TRACE(shot);
    EXPECT_NEAR(Badge(shot), Badge("unset"), 0.02f) << "the HUD keeps its colours";
  }
  EXPECT_GT(Badge("unset"), 0.9f) << "the badge is where the test looks";
}

}  // namespace
