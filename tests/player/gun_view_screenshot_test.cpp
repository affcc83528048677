// The guns as the player holds them, in a real window under a virtual X server: each of the
// arena's five guns, with its mitten, drawn alone against a flat background, covers a share of
// the screen like the guns of other shooters; its view keeps its size whatever the camera's
// field of view, and a wall right in front of the eye does not cut into it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/window_shot.h"

namespace {

using json = nlohmann::json;
using yftest::Rgb;

// The arena's player camera and, for each gun, its object's place under the camera with the
// placed models (the gun and its mitten), read from the shipped level so the test pictures
// exactly what the player holds.
struct HeldGun {
  std::string name;
  json placement;  // the gun's object: position, rotation, and its placed models as children
};

const json& Child(const json& object, const std::string& name) {
  for (const json& c : object.at("children")) {
    if (c.value("name", "") == name) return c;
  }
  throw std::runtime_error("no child " + name);
}

std::vector<HeldGun> ArenaGuns(json* camera) {
  std::ifstream file(std::string(YF_ASSETS_DIR) + "/scenes/SnowArena.json");
  const json arena = json::parse(file);
  const json* player = nullptr;
  for (const json& o : arena.at("objects")) {
    if (o.value("name", "") == "Player") player = &o;
  }
  const json& eye = Child(*player, "Main Camera");
  *camera = eye.at("components").at(0);
  std::vector<HeldGun> guns;
  for (const json& gun : eye.at("children")) {
    json placed = {{"name", gun.at("name")}, {"position", gun.value("position", json::array({0, 0, 0}))},
                   {"children", json::array()}};
    for (const json& part : gun.value("children", json::array())) {
      if (part.contains("template")) placed["children"].push_back(part);
    }
    guns.push_back({gun.at("name"), placed});
  }
  return guns;
}

constexpr float kBackground[3] = {1, 0, 1};  // no gun part is this magenta

// A yard of nothing but the eye (the arena camera's, with a flat background and the given
// field of view), what it holds, and maybe a wall a little more than the player's radius ahead.
std::string Yard(const json& cameraOfArena, float fieldOfView, const json* gun, bool wall) {
  json camera = cameraOfArena;
  camera["fieldOfView"] = fieldOfView;
  camera["backgroundColor"] = {kBackground[0], kBackground[1], kBackground[2], 1};
  camera.erase("skyColor");
  json eye = {{"name", "Eye"}, {"position", {0, 1.7, 0}}, {"components", {camera}}, {"children", json::array()}};
  if (gun) eye["children"].push_back(*gun);
  json objects = {eye};
  if (wall) {
    objects.push_back({{"name", "Wall"}, {"position", {0, 1.7, 0.55 + 0.5}}, {"scale", {8, 8, 1}},
                       {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"color", {0.1, 0.8, 0.2, 1}}}}}});
  }
  return json{{"name", "GunYard"}, {"include", {"templates/guns.json"}}, {"objects", objects}}.dump(2);
}

bool Differs(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.15f;
}
bool IsGun(Rgb c) { return Differs(c, {kBackground[0], kBackground[1], kBackground[2]}); }

class GunViewScreenshot : public yftest::ScreenshotSuite<GunViewScreenshot> {
 public:
  static constexpr const char* kFolder = "gun_view_shots";
  static void TakeShots() {
    guns_ = ArenaGuns(&camera_);
    const float arenaView = camera_.value("fieldOfView", 60.0f);
    for (const HeldGun& g : guns_) Take(g.name, Yard(camera_, arenaView, &g.placement, false));
    // The longest gun, at the widest field of view the settings offer, and before a wall.
    const HeldGun& rifle = Gun("Icicle Rifle");
    Take("wide", Yard(camera_, 110, &rifle.placement, false));
    Take("wall", Yard(camera_, arenaView, &rifle.placement, true));
    Take("wallAlone", Yard(camera_, arenaView, nullptr, true));
    // A phone's or a browser's context: OpenGL ES 3.0.
    Take("gles", Yard(camera_, arenaView, &Gun("Ornament Gun").placement, false), " --gles");
  }

 protected:
  static void Take(const std::string& name, const std::string& yard, const std::string& more = "") {
    std::ofstream(Folder() / (name + ".json")) << yard;
    Shoot(name, "--scene '" + (Folder() / (name + ".json")).string() + "' --frames 3" + more);
  }
  static const HeldGun& Gun(const std::string& name) {
    for (const HeldGun& g : guns_) {
      if (g.name == name) return g;
    }
    throw std::runtime_error("no gun " + name);
  }
  static float Share(const yftest::Picture& p) {
    return float(p.Count(0, 0, p.w, p.h, IsGun)) / float(p.w * p.h);
  }

  static inline json camera_;
  static inline std::vector<HeldGun> guns_;
};

TEST_F(GunViewScreenshot, EachGunInItsMittenCoversAboutATenthOfTheScreen) {
  const char* names[] = {"Ornament Gun", "Icicle Rifle", "Ice Rocket", "Freeze Gun", "Laser"};
  ASSERT_EQ(guns_.size(), std::size(names));
  for (const char* name : names) {
    const float share = Share(Shot(name));
    EXPECT_GT(share, 0.08f) << name << " covers " << share * 100 << " % of the screen; see " << Png(name);
    EXPECT_LT(share, 0.15f) << name << " covers " << share * 100 << " % of the screen";
  }
}

TEST_F(GunViewScreenshot, TheGunKeepsItsViewWhateverTheCamerasFieldOfView) {
  const yftest::Picture& arena = Shot("Icicle Rifle");
  const yftest::Picture& wide = Shot("wide");
  int differing = 0;
  for (int y = 0; y < arena.h; ++y) {
    for (int x = 0; x < arena.w; ++x) differing += IsGun(arena.At(x, y)) != IsGun(wide.At(x, y));
  }
  EXPECT_LT(float(differing) / float(arena.w * arena.h), 0.002f) << "see " << Png("wide");
}

TEST_F(GunViewScreenshot, OpenGlEsDrawsTheSameGun) {
  const float desktop = Share(Shot("Ornament Gun"));
  const float es = Share(Shot("gles"));
  EXPECT_GT(es, 0.08f) << "see " << Png("gles");
  EXPECT_NEAR(es, desktop, 0.002f);
}

TEST_F(GunViewScreenshot, AWallRightInFrontOfTheEyeDoesNotCutIntoTheGun) {
  const yftest::Picture& open = Shot("Icicle Rifle");
  const yftest::Picture& wall = Shot("wall");
  const yftest::Picture& alone = Shot("wallAlone");
  int gun = 0, shown = 0, wallSeen = 0;
  for (int y = 0; y < open.h; ++y) {
    for (int x = 0; x < open.w; ++x) {
      wallSeen += IsGun(alone.At(x, y));
      if (!IsGun(open.At(x, y))) continue;
      ++gun;
      shown += Differs(wall.At(x, y), alone.At(x, y));
    }
  }
  EXPECT_GT(wallSeen, alone.w * alone.h * 9 / 10) << "the wall fills the view; see " << Png("wallAlone");
  EXPECT_GT(float(shown), 0.97f * float(gun)) << "of the gun's " << gun << " pixels; see " << Png("wall");
}

}  // namespace
