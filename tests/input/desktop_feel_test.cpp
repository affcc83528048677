// The player on a desktop: keyboard and mouse reach the first-person controller through the
// desktop adapter, as in the window. Letting go of the keys stops the player without drifting
// on, and the same mouse motion turns the view by the same angle at 30 and at 144 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/step_smoothing.h"
#include "engine/input/desktop_adapter.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/storage/preferences.h"
#include "input/configured_joystick.h"
#include "input/first_person_controller.h"
#include "input/instant_joystick.h"

namespace {

using engine::Vec3;

// The input service of the window, with the desktop adapter, minus SDL: the test plays the
// keyboard and the mouse.
class DesktopInput : public engine::Input {
 public:
  engine::DesktopAdapter adapter;

 protected:
  void ReadDevices(engine::World& world) override {
    adapter.Apply(true, 1280, 720, devices(), virtualInput(), world.time().deltaTime);
  }
};

class DesktopFeelTest : public yftest::PhysicsFixture {
 protected:
  DesktopFeelTest() {
    engine::RegisterRenderTypes();
    yf::ConfiguredJoystick::Register();
    yf::InstantJoystick::Register();
    yf::FirstPersonController::Register();
    auto owned = std::make_unique<DesktopInput>();
    desktop = owned.get();
    world.AddService<engine::Input>(std::move(owned));
    world.AddService(std::make_unique<engine::Screen>(1280, 720));
    world.AddService(std::make_unique<engine::Preferences>(nullptr));
    Floor();
    player = Create("Player");
    player->tag = "Player";
    player->transform().SetPosition({0, 1, 0});
    player->AddComponent<engine::CharacterController>();
    player->AddComponent<yf::ConfiguredJoystick>();
    player->AddComponent<yf::InstantJoystick>();
    fpc = player->AddComponent<yf::FirstPersonController>();
    engine::GameObject* camera = Create("Main Camera", player);
    camera->transform().SetLocalPosition({0, 0.7f, 0});
    camera->AddComponent<engine::Camera>();
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
  }
  void Frames(float fps, int n) {
    for (int i = 0; i < n; ++i) world.Step(1 / fps);
  }
  Vec3 Position() const { return player->transform().position(); }
  // Where the view is drawn from (between physics steps, as the renderer draws it).
  Vec3 DrawnView() const {
    const engine::GameObject* camera = player->FindChild("Main Camera");
    return camera->transform().position() + engine::StepSmoothingOffset(*camera);
  }

  DesktopInput* desktop = nullptr;
  engine::GameObject* player = nullptr;
  yf::FirstPersonController* fpc = nullptr;
};

TEST_F(DesktopFeelTest, LettingGoOfTheKeysStopsThePlayerAtOnce) {
  for (const float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    desktop->adapter.KeyDown("W");
    Frames(fps, int(fps));  // a second of walking
    EXPECT_GT(Position().z, 3.0f);
    desktop->adapter.KeyUp("W");
    Frames(fps, 1);  // the frame the key goes up: its physics steps still had the stick pushed
    const Vec3 stopped = Position();
    Frames(fps, 20);
    EXPECT_NEAR(Position().x, stopped.x, 1e-4f);
    EXPECT_NEAR(Position().z, stopped.z, 1e-4f);
    player->transform().SetPosition({0, 1, 0});
    Frames(fps, 5);
  }
}

TEST_F(DesktopFeelTest, WalkingMovesTheDrawnViewEveryFrameByTheFramesShareAndStopsWithTheKeys) {
  // Physics steps come 50 times a second; at 144 frames a second two frames in three have none,
  // at 30 every other frame has two. The view must glide all the same.
  for (const float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    desktop->adapter.KeyDown("W");
    Frames(fps, int(fps));  // up to walking speed
    float last = DrawnView().z;
    for (int i = 0; i < int(fps); ++i) {
      Frames(fps, 1);
      const float now = DrawnView().z;
      EXPECT_NEAR(now - last, fpc->m_WalkSpeed / fps, 1e-3f) << "frame " << i;
      last = now;
    }
    desktop->adapter.KeyUp("W");
    Frames(fps, 1 + int(std::ceil(0.02f * fps)));  // the key's last step, then at most a step behind
    const Vec3 stopped = DrawnView();
    Frames(fps, 20);
    EXPECT_NEAR(DrawnView().z, stopped.z, 1e-4f);
    EXPECT_NEAR(DrawnView().x, stopped.x, 1e-4f);
    player->transform().SetPosition({0, 1, 0});
    Frames(fps, 5);
  }
}

TEST_F(DesktopFeelTest, TheSameMouseMotionTurnsTheSameAngleAt30And144FramesASecond) {
  float turned[2] = {0, 0};
  const float rates[2] = {30, 144};
  for (int r = 0; r < 2; ++r) {
    player->transform().SetLocalRotation(engine::IdentityRotation());
    // 300 pixels of mouse motion to the right over half a second, as the frames divide it.
    const int frames = int(rates[r] / 2);
    for (int i = 0; i < frames; ++i) {
      desktop->adapter.MouseMotion(300.0f / float(frames), 0);
      world.Step(1 / rates[r]);
    }
    turned[r] = player->transform().eulerAngles().y;
  }
  // At the default look sensitivity a pixel of mouse motion turns a tenth of a degree.
  EXPECT_NEAR(turned[0], 30, 0.01f);
  EXPECT_NEAR(turned[1], 30, 0.01f);
}

TEST_F(DesktopFeelTest, EachFrameTurnsByItsOwnMouseMotionWithNoLagAndNoCarryOver) {
  // Motion as a mouse delivers it, unevenly: frames without any, bursts, a turn back. Each
  // frame turns by what arrived for it (a tenth of a degree a pixel) and nothing after it.
  const float motion[] = {0, 12, 0, 0, 25, 3, 0, -40, 0, 0};
  for (const float fps : {30.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    player->transform().SetLocalRotation(engine::AngleAxis(90, engine::kUp));
    Frames(fps, 1);
    float yaw = player->transform().eulerAngles().y;
    for (const float dx : motion) {
      desktop->adapter.MouseMotion(dx, 0);
      Frames(fps, 1);
      const float now = player->transform().eulerAngles().y;
      EXPECT_NEAR(now - yaw, dx * 0.1f, 1e-3f) << dx;
      yaw = now;
    }
  }
}

TEST_F(DesktopFeelTest, MovingTheMouseUpTiltsTheViewUpByTheSameAngleAtAnyRate) {
  engine::GameObject* camera = player->FindChild("Main Camera");
  for (const float fps : {30.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    camera->transform().SetLocalRotation(engine::IdentityRotation());
    desktop->adapter.MouseMotion(0, -50);  // the mouse's y grows downwards
    Frames(fps, 1);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 360 - 5, 1e-3f);
  }
}

}  // namespace
