// World-to-screen projection through the main camera: pixels with y upwards, depth along the
// view, negative behind.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "support/world_fixture.h"

namespace {

using engine::Camera;
using engine::Vec3;

class CameraProjection : public yftest::WorldFixture {
 protected:
  CameraProjection() {
    engine::RegisterRenderTypes();
    world.AddService(std::make_unique<engine::Screen>(800, 600));
    cameraObject = Create("Camera");
    camera = cameraObject->AddComponent<Camera>();
  }
  engine::GameObject* cameraObject;
  Camera* camera;
};

TEST_F(CameraProjection, PointsMapToPixelsWithYUp) {
  camera->fieldOfView = 90;  // tan(45°) = 1: a point at depth d and height d sits on the top edge
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{0, 0, 5}, {400, 300, 5}},           // straight ahead: the centre
      {{0, 5, 5}, {400, 600, 5}},           // up: the top edge (y counts upwards)
      {{0, -5, 5}, {400, 0, 5}},            // down: the bottom edge
      {{5 * 4.0f / 3, 0, 5}, {800, 300, 5}},  // right: the right edge (aspect 4:3)
      {{-2.5f, 1.25f, 10}, {325, 337.5f, 10}},
  };
  for (const auto& c : cases) {
    const Vec3 p = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(p.x, c.screen.x, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(p.y, c.screen.y, 0.01f);
    EXPECT_NEAR(p.z, c.screen.z, 1e-4f);
  }
}

TEST_F(CameraProjection, FollowsThePlacementOfTheCamera) {
  camera->fieldOfView = 60;
  cameraObject->transform().SetPosition({10, 2, 3});
  cameraObject->transform().SetEulerAngles({0, 90, 0});  // yaw right: looking along +x
  const Vec3 ahead = camera->WorldToScreenPoint({20, 2, 3});
  EXPECT_NEAR(ahead.x, 400, 0.01f);
  EXPECT_NEAR(ahead.y, 300, 0.01f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  // Facing +x in the left-handed, y-up world, the camera's right hand points to -z.
  EXPECT_LT(camera->WorldToScreenPoint({20, 2, 5}).x, 400);
  EXPECT_GT(camera->WorldToScreenPoint({20, 2, 1}).x, 400);
}

TEST_F(CameraProjection, DepthIsNegativeBehindAndFollowsPitch) {
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -4}).z, 0);
  EXPECT_NEAR(camera->WorldToScreenPoint({3, 1, 0}).z, 0, 1e-5f);  // on the camera plane: finite
  EXPECT_TRUE(std::isfinite(camera->WorldToScreenPoint({3, 1, 0}).x));
  cameraObject->transform().SetEulerAngles({30, 0, 0});  // positive pitch tilts down
  const Vec3 below = camera->WorldToScreenPoint({0, -std::tan(glm::radians(30.0f)) * 10, 10});
  EXPECT_NEAR(below.y, 300, 0.05f);
}

TEST_F(CameraProjection, UsesTheScreenSizeAndFindsTheMainCamera) {
  world.Service<engine::Screen>()->SetResolution(1600, 900, false);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 800, 0.01f);
  EXPECT_EQ(Camera::Main(world), camera);
  camera->isMain = false;
  auto* other = Create("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), other);
  other->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraProjection, TheMainCameraIsTheFirstInSceneOrderWhateverOrderTheyWereEnabledIn) {
  auto* second = Create("Second")->AddComponent<Camera>();
  auto* third = Create("Third")->AddComponent<Camera>();
  struct Step {
    const char* what;
    std::function<void()> change;
    Camera* main;
  } steps[] = {
      {"all three enabled", [] {}, camera},
      {"the first switched off", [&] { camera->gameObject().SetActive(false); }, second},
      {"the first back, enabled last", [&] { camera->gameObject().SetActive(true); }, camera},
      {"the first no main camera", [&] { camera->isMain = false; }, second},
      {"the second switched off", [&] { second->gameObject().SetActive(false); }, third},
      {"the third destroyed", [&] { world.Destroy(&third->gameObject()); Step(); }, nullptr},
      {"the first main again", [&] { camera->isMain = true; }, camera},
  };
  for (auto& s : steps) {
    s.change();
    EXPECT_EQ(Camera::Main(world), s.main) << s.what;
  }
}

}  // namespace
