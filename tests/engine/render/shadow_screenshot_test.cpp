// The sun's shadows in a real window under a virtual X server: on high quality the ground beside
// a crate on the side away from the sun is darker than on its sunny side, on the desktop context
// and on OpenGL ES alike; on low quality there is no shadow map, and a soft blob darkens the
// snow around a unit's foot instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/register_types.h"
#include "engine/data/scene_manager.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "support/window_shot.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec3;
using yftest::Rgb;

// Seen from high above the crate's west face: a 2 m crate, a snow brute 6 m east of it, on flat
// white ground. The default sun travels towards -x, down and +z, so the crate's shadow falls to its
// west and north (-x, +z).
constexpr const char* kEye = R"({"name": "Eye", "position": [-4, 14, -6], "rotation": [65, 0, 0],
     "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60, "backgroundColor": [0.5, 0.6, 0.8, 1]}]})";

std::string Yard() {
  return std::string(R"({
  "name": "ShadowYard",
  "include": ["templates/enemy_units.json"],
  "objects": [
    )") + kEye + R"(,
    {"name": "Ground", "scale": [4, 1, 4],
     "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.92, 0.94, 0.98, 1]}]},
    {"name": "Crate", "position": [-3, 1, 0], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.45, 0.3, 1]}]},
    {"template": "SnowBrute", "name": "Brute", "position": [3, 0, 0]}
  ]
})";
}

std::string Preferences(int quality) {
  return R"({"format": "yulefire-preferences", "version": 1, "values": {"GraphicsQuality": {"int": )" +
         std::to_string(quality) + "}}}";
}

class ShadowScreenshot : public yftest::ScreenshotSuite<ShadowScreenshot> {
 public:
  static constexpr const char* kFolder = "shadow_shots";
  static void TakeShots() {
    std::ofstream(Folder() / "yard.json") << Yard();
    const std::string common = "--scene '" + (Folder() / "yard.json").string() + "' --frames 3";
    std::ofstream(DataDir("high") / "preferences.json") << Preferences(1);
    std::ofstream(DataDir("highGles") / "preferences.json") << Preferences(1);
    std::ofstream(DataDir("low") / "preferences.json") << Preferences(0);
    Shoot("high", common);
    Shoot("highGles", common + " --gles");
    Shoot("low", common);
  }

 protected:
  void SetUp() override {
    ScreenshotSuite::SetUp();
    if (IsSkipped()) return;
    // The same eye headless tells where ground points land in the picture.
    yf::RegisterAllTypes();
    world_.AddService(std::make_unique<engine::Screen>(1280, 720));
    std::ofstream(Folder() / "eye.json") << std::string(R"({"name": "EyeOnly", "objects": [)") + kEye + "]}";
    auto& scenes = world_.AddService(std::make_unique<engine::SceneManager>(world_, YF_ASSETS_DIR));
    ASSERT_TRUE(scenes.LoadSceneFileNow((Folder() / "eye.json").string()));
    camera_ = engine::Camera::Main(world_);
    ASSERT_NE(camera_, nullptr);
  }

  // The mean brightness of a 9 × 9 patch of the picture around where the ground point lands.
  float GroundAt(const std::string& shot, Vec3 ground) const {
    const Vec3 s = camera_->WorldToScreenPoint(ground);
    const int x = int(s.x), y = 720 - int(s.y);
    EXPECT_TRUE(x > 5 && x < 1275 && y > 5 && y < 715) << "the point lies outside the picture";
    const yftest::Picture& p = Shot(shot);
    float sum = 0;
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        const Rgb c = p.At(x + dx, y + dy);
        sum += (c.r + c.g + c.b) / 3;
      }
    }
    return sum / 81;
  }

  // Beside the crate (x -4..-2, z -1..1): west of it and a little north, inside the shadow the
  // crate's top casts; and east and south of it, in the sun.
  static constexpr Vec3 kShadowSide{-4.75f, 0, 0.9f};
  static constexpr Vec3 kSunnySide{-1.2f, 0, -1.3f};
  // Just outside the brute's body (capsule radius 0.75) towards the camera, and open snow.
  static constexpr Vec3 kBruteFoot{3, 0, -1.05f};
  static constexpr Vec3 kOpenSnow{3, 0, -4.5f};

  engine::World world_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(ShadowScreenshot, HighQualityDarkensTheGroundOnTheCratesSideAwayFromTheSun) {
  for (const char* shot : {"high", "highGles"}) {
    SCOPED_TRACE(shot);
    const float shade = GroundAt(shot, kShadowSide), sun = GroundAt(shot, kSunnySide);
    EXPECT_LT(shade, sun - 0.15f) << "shadow side " << shade << ", sunny side " << sun;
  }
}

TEST_F(ShadowScreenshot, LowQualityCastsNoShadowMapButABlobSitsUnderTheUnit) {
  const float shade = GroundAt("low", kShadowSide), sun = GroundAt("low", kSunnySide);
  EXPECT_NEAR(shade, sun, 0.05f) << "no shadow map on low";
  const float foot = GroundAt("low", kBruteFoot), open = GroundAt("low", kOpenSnow);
  EXPECT_LT(foot, open - 0.12f) << "at the brute's foot " << foot << ", open snow " << open;
}

}  // namespace
