#include "engine/input/desktop_adapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/input_devices.h"
#include "engine/input/virtual_input.h"

namespace {

using engine::DesktopAdapter;
using engine::TouchPhase;
using engine::Vec2;

class DesktopAdapterTest : public ::testing::Test {
 protected:
  static constexpr int kW = 1280;
  static constexpr int kH = 720;

  // One input step, as the SDL back end runs it.
  void Frame(bool playing = true) {
    adapter.Apply(playing, kW, kH, devices, vi);
    devices.BeginFrame();
    vi.BeginFrame();
  }
  const engine::Touch* Finger(int id) const {
    for (const auto& t : devices.touches()) {
      if (t.fingerId == id) return &t;
    }
    return nullptr;
  }

  DesktopAdapter adapter;
  engine::InputDevices devices;
  engine::VirtualInput vi;
};

TEST_F(DesktopAdapterTest, MouseMotionIsASwipeOnTheRightPartOfTheScreen) {
  Frame();
  adapter.MouseMotion(10, 4);
  adapter.MouseMotion(5, -2);
  Frame();
  const engine::Touch* look = Finger(DesktopAdapter::kLookFinger);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->deltaPosition, Vec2(15, -2));  // mouse down is swipe down: touch y is upwards
  EXPECT_EQ(look->phase, TouchPhase::Moved);
  // Where the first-person view looks (right of the first third, above the bottom quarter) and
  // where the movement stick does not (left half).
  EXPECT_GT(look->position.x, kW / 3);
  EXPECT_GT(look->position.y, kH / 4);
  EXPECT_GT(look->position.x, 5 * (kW / 10));
  Frame();
  EXPECT_EQ(Finger(DesktopAdapter::kLookFinger)->deltaPosition, Vec2(0, 0));
  EXPECT_EQ(Finger(DesktopAdapter::kLookFinger)->position, look->position);  // it never drifts away
}

TEST_F(DesktopAdapterTest, MovementKeysHoldAFingerOnTheStickThatPushesFromTheSecondFrame) {
  adapter.KeyDown("W");
  adapter.KeyDown("D");
  Frame();
  const Vec2 centre = DesktopAdapter::StickCentre(kW, kH);
  ASSERT_NE(Finger(DesktopAdapter::kStickFinger), nullptr);
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->position, centre);  // lands on the centre first
  Frame();
  const float reach = DesktopAdapter::StickReach(kW, kH);
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->position, centre + Vec2(reach, reach));
  EXPECT_GE(reach, 80.0f);  // past the stick's default range: full deflection
  adapter.KeyUp("W");
  Frame();
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->position, centre + Vec2(reach, 0));
  adapter.KeyUp("D");
  Frame();  // let go: back on the centre at once, so the stick reads 0 in this frame
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->position, centre);
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->phase, TouchPhase::Moved);
  Frame();
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->phase, TouchPhase::Ended);
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->position, centre);
  Frame();
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger), nullptr);
}

TEST_F(DesktopAdapterTest, AKeyPressedAgainRightAfterLettingGoPushesFromTheCentreAtOnce) {
  adapter.KeyDown("A");
  Frame();
  Frame();
  adapter.KeyUp("A");
  Frame();
  adapter.KeyDown("D");
  Frame();
  const Vec2 centre = DesktopAdapter::StickCentre(kW, kH);
  EXPECT_EQ(Finger(DesktopAdapter::kStickFinger)->position, centre + Vec2(DesktopAdapter::StickReach(kW, kH), 0));
}

TEST_F(DesktopAdapterTest, MouseMotionTurnsTheSameAngleAtAnyFrameRate) {
  // The view turns by the swipe times the frame time: the swipe is scaled so that their
  // product, per pixel of mouse motion, is the same at 30, 60 and 144 frames a second.
  for (const float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    DesktopAdapter fresh;
    engine::InputDevices d;
    engine::VirtualInput v;
    const float dt = 1 / fps;
    fresh.Apply(true, kW, kH, d, v, dt);
    d.BeginFrame();
    fresh.MouseMotion(12, -6);
    fresh.Apply(true, kW, kH, d, v, dt);
    d.BeginFrame();
    const engine::Touch& look = d.touches().front();
    ASSERT_EQ(look.fingerId, DesktopAdapter::kLookFinger);
    EXPECT_NEAR(look.deltaPosition.x * dt, 12 * DesktopAdapter::kReferenceFrameDelta, 1e-6f);
    EXPECT_NEAR(look.deltaPosition.y * dt, 6 * DesktopAdapter::kReferenceFrameDelta, 1e-6f);
  }
}

// The player's mouse settings scale and turn over the swipe the mouse makes; the keys' stick
// and the touch screen are untouched by them.
struct MouseLookCase {
  float sensitivity;
  bool invertY;
  Vec2 swipe;  // for mouse motion (10, 4): right 10, down 4
};

class DesktopMouseLookTest : public DesktopAdapterTest, public ::testing::WithParamInterface<MouseLookCase> {};

TEST_P(DesktopMouseLookTest, TheSettingsScaleAndInvertTheSwipe) {
  adapter.SetMouseLook({GetParam().sensitivity, GetParam().invertY});
  Frame();
  adapter.MouseMotion(10, 4);
  Frame();
  const engine::Touch* look = Finger(DesktopAdapter::kLookFinger);
  ASSERT_NE(look, nullptr);
  EXPECT_NEAR(look->deltaPosition.x, GetParam().swipe.x, 1e-5f);
  EXPECT_NEAR(look->deltaPosition.y, GetParam().swipe.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Settings, DesktopMouseLookTest,
                         ::testing::Values(MouseLookCase{1, false, {10, -4}}, MouseLookCase{2, false, {20, -8}},
                                           MouseLookCase{0.25f, false, {2.5f, -1}}, MouseLookCase{1, true, {10, 4}},
                                           MouseLookCase{1.5f, true, {15, 6}}));

struct DirectionCase {
  std::vector<const char*> keys;
  Vec2 direction;
};

TEST_F(DesktopAdapterTest, WasdAndTheArrowsPushTheStickTheirWay) {
  const DirectionCase cases[] = {{{"W"}, {0, 1}},         {{"Up"}, {0, 1}},         {{"S"}, {0, -1}},
                                 {{"Down"}, {0, -1}},     {{"A"}, {-1, 0}},         {{"Left"}, {-1, 0}},
                                 {{"D"}, {1, 0}},         {{"Right"}, {1, 0}},      {{"A", "S"}, {-1, -1}},
                                 {{"W", "Up", "S"}, {0, 0}}, {{"A", "D", "W"}, {0, 1}}};
  const Vec2 centre = DesktopAdapter::StickCentre(kW, kH);
  const float reach = DesktopAdapter::StickReach(kW, kH);
  for (const auto& c : cases) {
    DesktopAdapter fresh;
    engine::InputDevices d;
    engine::VirtualInput v;
    for (const char* k : c.keys) fresh.KeyDown(k);
    for (int i = 0; i < 2; ++i) {
      fresh.Apply(true, kW, kH, d, v);
      d.BeginFrame();
    }
    const engine::Touch* stick = nullptr;
    for (const auto& t : d.touches()) {
      if (t.fingerId == DesktopAdapter::kStickFinger) stick = &t;
    }
    if (c.direction == Vec2(0, 0)) {
      EXPECT_EQ(stick, nullptr) << c.keys.size();  // opposite keys cancel: no finger at all
      continue;
    }
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->position, centre + c.direction * reach) << c.keys.front();
    // The stick finger stays on the left half and out of the look region.
    EXPECT_LE(stick->position.x, 5 * (kW / 10));
    EXPECT_LE(stick->position.x, kW / 3);
  }
}

TEST_F(DesktopAdapterTest, TheLeftButtonHoldsFireAndSpacePressesJump) {
  adapter.KeyDown("MouseLeft");
  adapter.KeyDown("Space");
  Frame();
  EXPECT_TRUE(vi.GetButton("Fire"));
  EXPECT_TRUE(vi.GetButtonDown("Jump"));
  Frame();
  EXPECT_TRUE(vi.GetButton("Fire"));
  EXPECT_FALSE(vi.GetButtonDown("Jump"));
  adapter.KeyUp("MouseLeft");
  adapter.KeyUp("Space");
  Frame();
  EXPECT_FALSE(vi.GetButton("Fire"));
  EXPECT_FALSE(vi.GetButton("Jump"));
}

TEST_F(DesktopAdapterTest, EscapeQAndTheWheelPressTheNamedOnScreenButtons) {
  adapter.KeyDown("Escape");
  Frame();
  EXPECT_TRUE(vi.GetButtonDown("Pause"));
  adapter.KeyUp("Escape");
  adapter.Wheel(-3);
  Frame();
  EXPECT_TRUE(vi.GetButtonDown("SwitchWeapon"));
  EXPECT_FALSE(vi.GetButton("SwitchWeapon"));  // a wheel step is a press and a release
  EXPECT_FALSE(vi.GetButtonDown("Pause"));
  Frame();
  EXPECT_FALSE(vi.GetButtonDown("SwitchWeapon"));
  adapter.KeyDown("Q");
  adapter.Wheel(1);  // while Q holds the button, the wheel does not let it go
  Frame();
  EXPECT_TRUE(vi.GetButtonDown("SwitchWeapon"));
  EXPECT_TRUE(vi.GetButton("SwitchWeapon"));
}

// Numbers at the ends of their types: the wheel's int extremes press the button once, and
// mouse motion of any float swipes at most a bounded, finite distance.
TEST_F(DesktopAdapterTest, WheelAndMotionExtremesPressOnceAndSwipeABoundedWay) {
  Frame();
  for (const int ticks : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1}) adapter.Wheel(ticks);
  Frame();
  EXPECT_TRUE(vi.GetButtonDown("SwitchWeapon"));
  Frame();
  EXPECT_FALSE(vi.GetButtonDown("SwitchWeapon"));
  const float huge = std::numeric_limits<float>::max();
  for (const Vec2 motion : {Vec2(huge, huge), Vec2(-huge, 3e38f), Vec2(std::numeric_limits<float>::quiet_NaN(), 1)}) {
    adapter.MouseMotion(motion.x, motion.y);
    adapter.MouseMotion(motion.x, motion.y);  // the sum of two does not overflow either
    Frame();
    const engine::Touch* look = Finger(DesktopAdapter::kLookFinger);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(std::isfinite(look->deltaPosition.x) && std::isfinite(look->deltaPosition.y));
    EXPECT_LE(std::fabs(look->deltaPosition.x), 1e6f);
    EXPECT_LE(std::fabs(look->deltaPosition.y), 1e6f);
  }
}

TEST_F(DesktopAdapterTest, OutsidePlayOnlyTheNamedButtonsWork) {
  adapter.KeyDown("MouseLeft");
  adapter.KeyDown("W");
  adapter.KeyDown("Escape");
  adapter.MouseMotion(50, 0);
  Frame(false);
  EXPECT_FALSE(vi.GetButton("Fire"));
  EXPECT_TRUE(vi.GetButtonDown("Pause"));
  EXPECT_TRUE(devices.touches().empty());
}

TEST_F(DesktopAdapterTest, LeavingPlayLetsGoOfFireAndLiftsTheFingers) {
  adapter.KeyDown("MouseLeft");
  adapter.KeyDown("A");
  Frame();
  Frame();
  ASSERT_TRUE(vi.GetButton("Fire"));
  Frame(false);  // paused
  EXPECT_FALSE(vi.GetButton("Fire"));
  for (const auto& t : devices.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
  Frame(false);
  EXPECT_TRUE(devices.touches().empty());
}

// The view follows the first finger on its part of the screen: on a touch-screen laptop the
// person's own finger must get the look while the mouse is still, and the mouse again once it moves.
TEST_F(DesktopAdapterTest, APersonsFingerLooksWhileTheMouseIsStill) {
  constexpr int kPerson = 7;
  Frame();
  ASSERT_NE(Finger(DesktopAdapter::kLookFinger), nullptr);
  devices.TouchDown(kPerson, Vec2(900, 400));
  Frame();
  EXPECT_EQ(Finger(DesktopAdapter::kLookFinger)->phase, TouchPhase::Ended);
  devices.TouchMove(kPerson, Vec2(930, 400));
  Frame();
  EXPECT_EQ(Finger(DesktopAdapter::kLookFinger), nullptr);
  ASSERT_FALSE(devices.touches().empty());
  EXPECT_EQ(devices.touches().front().fingerId, kPerson);
  EXPECT_EQ(devices.touches().front().deltaPosition, Vec2(30, 0));
  adapter.MouseMotion(5, 0);  // the mouse moves while the finger is down: both are on the screen
  Frame();
  ASSERT_NE(Finger(DesktopAdapter::kLookFinger), nullptr);
  EXPECT_EQ(Finger(DesktopAdapter::kLookFinger)->deltaPosition, Vec2(5, 0));
  EXPECT_EQ(devices.touches().front().fingerId, kPerson);  // the person's finger still looks first
  devices.TouchUp(kPerson);
  Frame();
  Frame();
  ASSERT_EQ(devices.touches().size(), 1u);  // lifted: the mouse's finger rests there again
  EXPECT_EQ(devices.touches().front().fingerId, DesktopAdapter::kLookFinger);
}

TEST_F(DesktopAdapterTest, LosingFocusReleasesEverything) {
  adapter.KeyDown("MouseLeft");
  adapter.KeyDown("Q");
  Frame();
  adapter.ReleaseAll();
  Frame();
  EXPECT_FALSE(vi.GetButton("Fire"));
  EXPECT_FALSE(vi.GetButton("SwitchWeapon"));
}

TEST_F(DesktopAdapterTest, TheKeyMapIsASetting) {
  engine::DesktopKeyMap map;
  map.buttons = {{"P", "Pause", false}};
  map.mouseLookScale = 2;
  DesktopAdapter custom(map);
  auto frame = [&] {
    custom.Apply(true, kW, kH, devices, vi);
    devices.BeginFrame();
    vi.BeginFrame();
  };
  custom.KeyDown("Escape");
  frame();
  EXPECT_FALSE(vi.GetButtonDown("Pause"));
  custom.KeyDown("P");
  custom.MouseMotion(3, 0);
  frame();
  EXPECT_TRUE(vi.GetButtonDown("Pause"));
  EXPECT_EQ(Finger(DesktopAdapter::kLookFinger)->deltaPosition, Vec2(6, 0));
}

}  // namespace
