// The head bob: with the distance walked, the camera sways sideways once every two footsteps and
// dips once every footstep, lowest on a footfall and highest between two.
#include "input/head_bob.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

TEST(HeadBob, SwaysOnceEveryTwoStepsAndDipsOnEveryFootfall) {
  const Vec3 rest{0, 0.7f, 0};
  struct Case {
    float walked;  // in steps
    Vec3 offset;
  };
  const Case cases[] = {{0, {0, -0.06f, 0}},     {0.25f, {0.04f * 0.70710678f, 0, 0}},
                        {0.5f, {0.04f, 0.06f, 0}}, {1, {0, -0.06f, 0}},
                        {1.5f, {-0.04f, 0.06f, 0}}, {2, {0, -0.06f, 0}},
                        {2.5f, {0.04f, 0.06f, 0}}};
  for (const float interval : {1.0f, 5.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "interval " << interval << ", " << c.walked << " steps");
      yf::HeadBob bob;
      bob.Setup(rest, interval);
      // Walked in two halves: the bob adds up the distance.
      bob.DoHeadBob(c.walked * interval / 2, 1);
      const Vec3 p = bob.DoHeadBob(c.walked * interval / 2, 1);
      EXPECT_NEAR(p.x, rest.x + c.offset.x, 1e-5f);
      EXPECT_NEAR(p.y, rest.y + c.offset.y, 1e-5f);
      EXPECT_EQ(p.z, rest.z);
    }
  }
}

TEST(HeadBob, ANewSetupStartsOverAndAStepIntervalOfZeroCountsAsOne) {
  yf::HeadBob bob;
  bob.Setup({0, 0, 0}, 1);
  bob.DoHeadBob(0.5f, 1);
  EXPECT_NEAR(bob.phase(), 0.25f, 1e-6f);
  bob.Setup({0, 0, 0}, 0);
  EXPECT_EQ(bob.phase(), 0);
  bob.DoHeadBob(0.5f, 1);
  EXPECT_NEAR(bob.phase(), 0.25f, 1e-6f);
}

}  // namespace
