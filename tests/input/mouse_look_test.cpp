// The look object: the mouse axes and the controller's look axes turn the body's yaw and the
// camera's pitch targets, the pitch clamped to its limits, the objects moved to the targets at
// once or, smoothing, part of the way each frame.
#include "input/mouse_look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/scripted_input.h"
#include "engine/storage/preferences.h"
#include "input/binding_table.h"
#include "input/configured_joystick.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec3;

// The pitch of a rotation about x, in degrees.
float PitchOf(engine::Quat q) { return 2 * glm::degrees(std::atan(q.x / q.w)); }

struct ClampCase {
  float pitch, minimum, maximum, expected;
};

class ClampRotationTest : public ::testing::TestWithParam<ClampCase> {};

// A pure pitch goes in and a pure pitch must come out, so y and z are checked to stay 0 as well as
// the angle being right.
TEST_P(ClampRotationTest, KeepsThePitchWithinItsLimits) {
  const ClampCase c = GetParam();
  yf::MouseLook look;
  look.MinimumX = c.minimum;
  look.MaximumX = c.maximum;
  const engine::Quat clamped = look.ClampRotationAroundXAxis(engine::AngleAxis(c.pitch, engine::kRight));
  EXPECT_NEAR(PitchOf(clamped), c.expected, 1e-3f);
  EXPECT_NEAR(clamped.y, 0, 1e-6f);
  EXPECT_NEAR(clamped.z, 0, 1e-6f);
}

// The uneven limits -60 and 80 catch a swapped or mirrored pair: 70 is kept, yet -70 stops at -60.
INSTANTIATE_TEST_SUITE_P(Pitches, ClampRotationTest,
                         ::testing::Values(ClampCase{30, -90, 90, 30}, ClampCase{-45, -90, 90, -45},
                                           ClampCase{100, -90, 90, 90}, ClampCase{-120, -90, 90, -90},
                                           ClampCase{70, -60, 80, 70}, ClampCase{85, -60, 80, 80},
                                           ClampCase{-59, -60, 80, -59}, ClampCase{-70, -60, 80, -60}));

TEST(ClampRotation, HalfATurnHasNoPitchToReadAndIsKept) {
  yf::MouseLook look;
  // w is 0 here, so the x / w that a pitch is read from would divide by zero. The rotation has to
  // come back unchanged.
  const engine::Quat half{0, 1, 0, 0};
  EXPECT_EQ(look.ClampRotationAroundXAxis(half), half);
}

// The camera is a child of the body, so yaw is read from the body's world rotation and pitch from
// the camera's local one. That way the body's turn doesn't leak into the pitch.
class MouseLookTest : public yftest::WorldFixture {
 protected:
  // input is a reference, so it must be bound here; the base fixture has already built the world
  // it is installed in.
  MouseLookTest() : input(engine::ScriptedInput::Install(world)) {
    yf::ConfiguredJoystick::Register();
    world.AddService(std::make_unique<engine::Preferences>(nullptr));
    body = Create("Body");
    camera = Create("Camera", body);
    look.Init(body->transform(), camera->transform());
  }
  void Look(const yf::ConfiguredJoystick* pad = nullptr) { look.LookRotation(body->transform(), camera->transform(), pad); }
  float Yaw() const { return body->transform().eulerAngles().y; }
  float CameraPitch() const { return PitchOf(camera->transform().localRotation()); }

  engine::ScriptedInput& input;
  yf::MouseLook look;
  engine::GameObject* body = nullptr;
  engine::GameObject* camera = nullptr;
};

TEST_F(MouseLookTest, TheMouseTurnsTheBodyAndPitchesTheCameraByTheSensitivity) {
  input.SetVirtualAxis("Mouse X", 3);
  input.SetVirtualAxis("Mouse Y", 5);
  Look();
  EXPECT_NEAR(Yaw(), 6, 1e-3f) << "3 × XSensitivity 2";
  EXPECT_NEAR(CameraPitch(), -10, 1e-3f) << "moving the mouse up looks up";
  EXPECT_NEAR(camera->transform().localRotation().y, 0, 1e-6f) << "the camera only pitches";
  // The scripted axes hold their values and no Step comes between, so a second call adds the same
  // turn again: yaw 6 to 12, pitch -10 to -20.
  Look();
  EXPECT_NEAR(Yaw(), 12, 1e-3f);
  EXPECT_NEAR(CameraPitch(), -20, 1e-3f);
}

TEST_F(MouseLookTest, ThePitchStopsAtItsLimitAndComesBackAtOnce) {
  input.SetVirtualAxis("Mouse Y", 20);
  // Each call asks for 20 × 2 = 40 degrees, so the limit is reached on the third and the last two
  // must add nothing to the target.
  for (int i = 0; i < 5; ++i) Look();
  EXPECT_NEAR(CameraPitch(), -90, 1e-3f) << "200 degrees asked, the limit kept";
  input.SetVirtualAxis("Mouse Y", -5);
  Look();
  EXPECT_NEAR(CameraPitch(), -80, 1e-3f) << "no stored excess to unwind";

  look.clampVerticalRotation = false;
  input.SetVirtualAxis("Mouse Y", 10);
  // From -80, three calls of 10 × 2 = 20 degrees reach -140, past the limit of -90.
  for (int i = 0; i < 3; ++i) Look();
  EXPECT_NEAR(CameraPitch(), -140, 1e-2f) << "unclamped, it turns on over the top";
}

TEST_F(MouseLookTest, BoundControllerLookAxesTakeOverFromTheMouse) {
  input.ControllerConnected("Test Pad");
  auto* pad = body->AddComponent<yf::ConfiguredJoystick>();
  Step();
  pad->controls.Replace(yf::kLookHorizontal, yf::ButtonInfo(yf::ButtonAxis::Axis, yf::kNoKeyCode, "4thAxis", false, 1));
  input.SetAxis("4thAxis", 1);
  input.SetVirtualAxis("Mouse X", 3);
  input.SetVirtualAxis("Mouse Y", 5);
  Step();
  // Mouse X still reads 3, which would give a yaw of 6 alone or 7 if added to the pad's 1. A yaw
  // of 1 shows that the bound axis replaces the mouse.
  Look(pad);
  EXPECT_NEAR(Yaw(), 1, 1e-3f) << "full deflection × look sense 0.5 × 2";
  EXPECT_NEAR(CameraPitch(), -10, 1e-3f) << "the unbound look axis stays the mouse's";

  pad->controls.Replace(yf::kLookVertical, yf::ButtonInfo(yf::ButtonAxis::Axis, yf::kNoKeyCode, "5thAxis", false, 1));
  // The pad's -1 moves the pitch by 1 degree, from -10 to -9. Mouse Y still reads 5 and would have
  // taken it to -20.
  input.SetAxis("5thAxis", -1);
  Step();
  Look(pad);
  EXPECT_NEAR(Yaw(), 2, 1e-3f);
  EXPECT_NEAR(CameraPitch(), -9, 1e-3f);
}

TEST_F(MouseLookTest, SmoothingMovesPartOfTheWayEachFrame) {
  look.smooth = true;
  input.SetVirtualAxis("Mouse X", 15);
  Step();  // the frame delta: 1/60 s
  Look();
  EXPECT_NEAR(Yaw(), 30 * 5 / 60.0f, 0.05f) << "smoothTime 5 × the frame delta of the way to 30";
  // A quaternion holds the sine of half the angle, so a 30 degree target shows as sin(15°) in y.
  EXPECT_NEAR(look.characterTargetRot().y, std::sin(glm::radians(15.0f)), 1e-5f) << "the target is the whole turn";
  input.SetVirtualAxis("Mouse X", 0);
  // With the mouse still, the target stays at 30. Each call covers 5/60 of what remains, so after
  // 120 calls the 27.5 degrees left by the first have shrunk to about 0.001.
  for (int i = 0; i < 120; ++i) Look();
  EXPECT_NEAR(Yaw(), 30, 0.05f);
}

}  // namespace
