// The landing dip: straight down for one duration, straight back up for the next; cut short,
// the camera is back at its height at once.
#include "input/landing_dip.h"

#include <gtest/gtest.h>

namespace {

TEST(LandingDip, SinksAndComesBackUpInStraightLines) {
  struct Case {
    float elapsed, offset;
    bool going;
  };
  // bobAmount 0.12, bobDuration 0.12.
  const Case cases[] = {{0.03f, 0.03f, true}, {0.12f, 0.12f, true}, {0.18f, 0.06f, true},
                        {0.2399f, 0.0001f, true}, {0.24f, 0, false}, {0.5f, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    yf::LandingDip dip;
    dip.Begin();
    EXPECT_EQ(dip.Step(c.elapsed), c.going);
    EXPECT_NEAR(dip.Offset(), c.offset, 1e-5f);
  }
}

TEST(LandingDip, CutShortItIsBackUpAtOnceAndEnded) {
  yf::LandingDip dip;
  dip.Begin();
  dip.Step(0.1f);
  ASSERT_GT(dip.Offset(), 0.05f);
  dip.Cancel();
  EXPECT_EQ(dip.Offset(), 0);
  EXPECT_FALSE(dip.Step(0.01f));
  EXPECT_EQ(dip.Offset(), 0);
  dip.Begin();
  EXPECT_TRUE(dip.Step(0.06f)) << "a new dip starts from the top";
  EXPECT_NEAR(dip.Offset(), 0.06f, 1e-5f);
}

TEST(LandingDip, WithNoDurationThereIsNoDip) {
  yf::LandingDip dip;
  dip.bobDuration = 0;
  dip.Begin();
  EXPECT_FALSE(dip.Step(0.01f));
  EXPECT_EQ(dip.Offset(), 0);
}

}  // namespace
