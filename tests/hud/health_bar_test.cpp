// The HUD's health bar: clamped fill, and the low-health warning blinking on the game clock.
#include "hud/health_bar.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/register_types.h"
#include "support/world_fixture.h"

namespace {

using yf::HealthBar;

// Drives a HealthBar through world steps and reads back the two things it changes: the x scale of
// its fill and whether the flasher object is active. The fixture wires the bar by hand and takes
// one step, so its start code has run before a test body begins. UpdateBar changes the fill at
// once, while the warning is judged after stepping, because it follows the game clock. FlipTimes
// turns the blinking into a list of times that the tests compare with the expected rhythm.
class HealthBarTest : public yftest::WorldFixture {
 protected:
  HealthBarTest() {
    yf::RegisterAllTypes();
    engine::GameObject* hud = Create("HUD");
    engine::GameObject* fill = Create("Fill", hud);
    // Three different values, so a bar that resets y and z to 1 or mixes up the axes is caught.
    fill->transform().SetLocalScale({1, 2, 3});
    fillRect = fill->AddComponent<engine::RectTransform>();
    flasher = Create("RedFlasher", hud);
    bar = hud->AddComponent<HealthBar>();
    bar->colorScale = fillRect;
    bar->redFlasher = flasher;
    Step();  // start steps
  }

  bool shown() const { return flasher->activeSelf(); }
  engine::Vec3 fillScale() const { return fillRect->transform().localScale(); }

  // Game-clock times at which the warning changed between shown and hidden.
  std::vector<double> FlipTimes(double seconds) {
    std::vector<double> flips;
    bool last = shown();
    // The limit is in game time, so the time scale must not be 0 here: the clock would stand still
    // and the loop would not end.
    const double end = world.time().gameTime + seconds;
    while (world.time().gameTime < end) {
      Step();
      if (shown() != last) flips.push_back(world.time().gameTime);
      last = shown();
    }
    return flips;
  }

  engine::RectTransform* fillRect = nullptr;
  engine::GameObject* flasher = nullptr;
  HealthBar* bar = nullptr;
};

TEST_F(HealthBarTest, StartHidesTheWarning) {
  EXPECT_FALSE(shown());
}

TEST_F(HealthBarTest, FillIsClampedAndOtherScaleAxesKept) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float given;
    float fill;
  };
  for (const Case c : {Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.7f, 1.0f}, Case{0.0f, 0.0f},
                       Case{-0.3f, 0.0f}, Case{nan, 0.0f}}) {
    SCOPED_TRACE(c.given);
    bar->UpdateBar(c.given);
    EXPECT_FLOAT_EQ(fillScale().x, c.fill);
    EXPECT_FLOAT_EQ(fillScale().y, 2);
    EXPECT_FLOAT_EQ(fillScale().z, 3);
    // NaN equals nothing, not even itself, so it needs its own check.
    if (std::isnan(c.given)) {
      EXPECT_TRUE(std::isnan(bar->internalScaler));
    } else {
      EXPECT_FLOAT_EQ(bar->internalScaler, c.given);  // kept unclamped
    }
  }
}

TEST_F(HealthBarTest, LowHealthBlinksEveryThreeTenthsOfGameTime) {
  bar->UpdateBar(0.09f);
  const std::vector<double> flips = FlipTimes(3.0);
  ASSERT_GE(flips.size(), 9u);
  for (size_t i = 1; i < flips.size(); ++i) {
    const double gap = flips[i] - flips[i - 1];
    EXPECT_GE(gap, 0.3 - 1e-6) << "flip " << i;
    // A flip is seen at a step, so it can come up to one frame after its 0.3 s are over.
    EXPECT_LE(gap, 0.3 + kFrameDelta + 1e-6) << "flip " << i;
  }
}

TEST_F(HealthBarTest, WarningStandsStillWhileTimeIsStopped) {
  bar->UpdateBar(0.05f);
  Step();
  ASSERT_TRUE(shown());
  world.SetTimeScale(0);
  for (int i = 0; i < 120; ++i) {
    Step();
    ASSERT_TRUE(shown()) << "frame " << i;
  }
  world.SetTimeScale(1);
  // 0.4 s is longer than one 0.3 s interval, so at least one flip has to fall inside it.
  EXPECT_FALSE(FlipTimes(0.4).empty());
}

TEST_F(HealthBarTest, WarningOnlyBelowOneTenth) {
  struct Case {
    float given;
    bool blinks;
  };
  for (const Case c : {Case{0.09f, true}, Case{-2.0f, true}, Case{0.1f, false},
                       Case{0.5f, false}, Case{1.5f, false}}) {
    SCOPED_TRACE(c.given);
    bar->UpdateBar(c.given);
    const std::vector<double> flips = FlipTimes(1.0);
    if (c.blinks) {
      EXPECT_GE(flips.size(), 3u);
    } else {
      EXPECT_FALSE(shown());
    }
  }
}

TEST_F(HealthBarTest, RecoveringToOneTenthHidesTheWarningAtOnce) {
  bar->UpdateBar(0.02f);
  Step();
  ASSERT_TRUE(shown());
  bar->UpdateBar(0.1f);
  Step();
  EXPECT_FALSE(shown());
  // A hidden flasher could just be in the dark half of a blink, so a further second is watched for
  // flips.
  EXPECT_TRUE(FlipTimes(1.0).empty());
}

}  // namespace
