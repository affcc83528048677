// The touch movement stick: where it may be touched, its centre, its values and its image,
// fingers that slide in and out, two fingers, and a finger lifted while the game is paused.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_types.h"
#include "engine/ui/widgets.h"
#include "input/instant_joystick.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec2;

// Plays scripted fingers against one stick component, a frame at a time, and reads back its
// centre, values and image. The constructor installs the scripted input and registers the
// component types before an object is made. MakeStick then adds the screen, builds image and
// stick, and runs one frame, so tests script their touches after it. What is scripted between two
// Steps is seen by the next Step, and assertions therefore follow a Step.
class InstantJoystickTest : public yftest::WorldFixture {
 protected:
  InstantJoystickTest() : input(engine::ScriptedInput::Install(world)) {
    engine::RegisterUiTypes();
    yf::InstantJoystick::Register();
  }

  // The stick on a screen `width` wide, with its image (an 80 × 80 ring).
  yf::InstantJoystick& MakeStick(int width = 1280, int height = 720) {
    world.AddService(std::make_unique<engine::Screen>(width, height));
    image = Create("StickImage");
    auto* rect = image->AddComponent<engine::RectTransform>();
    // With both anchors on one point the offsets alone give the size: 40 - (-40) = 80 on each
    // axis, centred on the anchor.
    rect->anchorMin = rect->anchorMax = {0, 0, 0};
    rect->offsetMin = {-40, -40, 0};
    rect->offsetMax = {40, 40, 0};
    image->AddComponent<engine::Image>()->icon = "circle";
    stick = Create("Player")->AddComponent<yf::InstantJoystick>();
    stick->leftJoystickImage = image;
    // This frame hides the image and fixes the section width from the screen, which is why the
    // screen is added first.
    Step();
    return *stick;
  }
  // The middle of the image on the screen, pixels with y upwards.
  Vec2 ImageCentre() const {
    const engine::Rect r = image->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  Vec2 Values() const { return {stick->horizontal_left(), stick->vertical_left()}; }

  engine::ScriptedInput& input;
  engine::GameObject* image = nullptr;
  yf::InstantJoystick* stick = nullptr;
};

TEST_F(InstantJoystickTest, TheImageIsHiddenUntilTheStickIsHeld) {
  MakeStick();
  EXPECT_FALSE(image->activeSelf());
  EXPECT_FALSE(stick->lastLeftTouchState);
  EXPECT_EQ(Values(), Vec2(0, 0));
  EXPECT_EQ(stick->vertical_right(), 0);
  EXPECT_EQ(stick->horizontal_right(), 0);
}

// One touch at `x` on a screen of `width`; `stick` tells whether it should take the stick.
struct BoundaryCase {
  int width;
  float x;
  bool stick;
};

TEST_F(InstantJoystickTest, TheStickRegionEndsAtFiveTenthsOfTheWidthInWholePixels) {
  // A section is a tenth of the width in whole pixels, and the region is five of them, its last
  // pixel included. For 1366 that is 136 * 5 = 680, not the true half of 683; for 1081 it is 108 *
  // 5 = 540, so 540.5 is already outside.
  const BoundaryCase cases[] = {{1080, 540, true}, {1080, 541, false}, {1081, 540, true},
                                {1081, 540.5f, false}, {1081, 541, false}, {1366, 680, true},
                                {1366, 681, false}};
  for (const auto& c : cases) {
    // Each case needs its own world, because a stick measures its section once and a held finger
    // would carry over.
    engine::World fresh;
    fresh.SetScene(std::make_unique<engine::Scene>("Boundary"));
    auto& in = engine::ScriptedInput::Install(fresh);
    fresh.AddService(std::make_unique<engine::Screen>(c.width, 720));
    auto* s = fresh.scene().CreateObject("Player")->AddComponent<yf::InstantJoystick>();
    fresh.Step(kFrameDelta);
    in.TouchDown(1, {c.x, 300});
    fresh.Step(kFrameDelta);
    EXPECT_EQ(s->screenSectionSize(), float(c.width / 10)) << c.width;
    EXPECT_EQ(s->lastLeftTouchState, c.stick) << c.width << " at x " << c.x;
  }
}

TEST_F(InstantJoystickTest, TheFirstFrameSetsTheCentreAndMovementShowsFromTheNext) {
  MakeStick();
  input.TouchDown(1, {200, 300});
  Step();
  EXPECT_TRUE(stick->lastLeftTouchState);
  EXPECT_EQ(stick->leftJoystickPosition, engine::Vec3(200, 300, 0));
  EXPECT_EQ(Values(), Vec2(0, 0));
  EXPECT_TRUE(image->activeSelf());
  EXPECT_EQ(ImageCentre(), Vec2(200, 300));
  input.TouchMove(1, {240, 420});  // 40 right, 120 up
  Step();
  // Full deflection is 80 pixels from the centre: 40 / 80 = 0.5, while 120 / 80 = 1.5 is clamped
  // to 1.
  EXPECT_FLOAT_EQ(stick->horizontal_left(), 0.5f);
  EXPECT_FLOAT_EQ(stick->vertical_left(), 1.0f);
  // The image follows the finger but stays within reach of the centre.
  EXPECT_NEAR(ImageCentre().x, 240, 1e-3f);
  // The clamped distance places the image: 300 + 80 = 380, not the finger's 420.
  EXPECT_NEAR(ImageCentre().y, 380, 1e-3f);
  EXPECT_EQ(stick->leftJoystickPosition, engine::Vec3(200, 300, 0)) << "the centre stays while held";
  input.TouchMove(1, {100, 220});  // both axes clamped independently: a square
  Step();
  // -100 / 80 = -1.25 clamps to -1 and -80 / 80 is exactly -1; a round limit would give smaller
  // values on the diagonal.
  EXPECT_EQ(Values(), Vec2(-1, -1));
}

TEST_F(InstantJoystickTest, LiftingReleasesTheStickOneFrameLater) {
  MakeStick();
  input.TouchDown(1, {200, 300});
  Step();
  input.TouchMove(1, {260, 300});
  Step();
  input.TouchUp(1);
  Step();  // the lifted finger is still reported in the frame it ends, and still counts
  // 60 / 80 = 0.75, the value from before the lift.
  EXPECT_FLOAT_EQ(stick->horizontal_left(), 0.75f);
  Step();
  EXPECT_EQ(Values(), Vec2(0, 0));
  EXPECT_FALSE(stick->lastLeftTouchState);
  EXPECT_FALSE(image->activeSelf());
}

TEST_F(InstantJoystickTest, AFingerSlidingInBecomesTheStickWhereItEnters) {
  MakeStick();
  input.TouchDown(1, {900, 300});  // the right half: not the stick
  Step();
  EXPECT_FALSE(stick->lastLeftTouchState);
  // The region ends at 5 * 128 = 640, so 630 is just inside.
  input.TouchMove(1, {630, 310});
  Step();
  EXPECT_TRUE(stick->lastLeftTouchState);
  EXPECT_EQ(stick->leftJoystickPosition, engine::Vec3(630, 310, 0));
  EXPECT_EQ(Values(), Vec2(0, 0));
  input.TouchMove(1, {590, 310});
  Step();
  // Measured from the entry point: (590 - 630) / 80 = -0.5.
  EXPECT_FLOAT_EQ(stick->horizontal_left(), -0.5f);
}

TEST_F(InstantJoystickTest, SlidingOutReleasesUnlessAnotherFingerIsOnTheLeft) {
  MakeStick();
  input.TouchDown(1, {300, 300});
  Step();
  input.TouchMove(1, {700, 300});  // out of the region
  Step();
  EXPECT_FALSE(stick->lastLeftTouchState);
  EXPECT_EQ(Values(), Vec2(0, 0));

  input.TouchMove(1, {300, 300});
  // Finger 1 comes back in the same frame as finger 2 lands, so both are on the left before finger
  // 1 leaves again.
  input.TouchDown(2, {100, 100});
  Step();
  input.TouchMove(1, {700, 300});
  Step();
  EXPECT_TRUE(stick->lastLeftTouchState) << "the second finger still holds it";
}

TEST_F(InstantJoystickTest, WithTwoFingersTheHigherIndexDecides) {
  MakeStick();
  input.TouchDown(1, {100, 100});
  input.TouchDown(2, {300, 300});
  Step();
  EXPECT_EQ(stick->leftJoystickPosition, engine::Vec3(300, 300, 0)) << "every touch of the first frame sets it";
  input.TouchMove(1, {100, 140});
  input.TouchMove(2, {340, 300});
  Step();
  // Finger 2 moved 40 / 80 = 0.5 from the shared centre. Had finger 1 decided, both values would
  // be -1.
  EXPECT_EQ(Values(), Vec2(0.5f, 0));
  EXPECT_NEAR(ImageCentre().x, 340, 1e-3f);
}

TEST_F(InstantJoystickTest, AFingerLiftedWhilePausedKeepsTheStickUntilTheGameRunsAgain) {
  MakeStick();
  input.TouchDown(1, {200, 300});
  Step();
  input.TouchMove(1, {200, 340});
  Step();
  ASSERT_FLOAT_EQ(stick->vertical_left(), 0.5f);
  world.SetTimeScale(0);
  input.TouchUp(1);
  // Three frames outlast the single one in which a lifted finger is still reported. Once time runs
  // again the touch is gone, so one Step releases the stick, not two.
  Step(3);
  EXPECT_TRUE(stick->lastLeftTouchState);
  EXPECT_FLOAT_EQ(stick->vertical_left(), 0.5f);
  EXPECT_TRUE(image->activeSelf());
  world.SetTimeScale(1);
  Step();
  EXPECT_FALSE(stick->lastLeftTouchState);
  EXPECT_EQ(Values(), Vec2(0, 0));
  EXPECT_FALSE(image->activeSelf());
}

TEST_F(InstantJoystickTest, TheSectionIsMeasuredOnceAndKeptWhenTheScreenChanges) {
  MakeStick(1080, 720);
  world.Service<engine::Screen>()->SetResolution(1920, 1080, false);
  // The limit stays at 5 * 108 = 540, so 600 misses, although a new measurement would give 5 * 192
  // = 960.
  input.TouchDown(1, {600, 300});  // left of half of 1920, right of half of 1080
  Step();
  EXPECT_FALSE(stick->lastLeftTouchState);
  EXPECT_EQ(stick->screenSectionSize(), 108);
}

}  // namespace
