// The engine generator's ranges and the rotation helpers' conventions.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace {

using engine::Vec3;

// 20000 draws over five values give about 4000 each, and the margin of 300 is wide for an even
// spread. The fixed seed makes the counts repeatable.
TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndReachesEveryValue) {
  engine::Random r(7);
  int counts[5] = {};
  for (int i = 0; i < 20000; ++i) {
    const int v = r.Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    ++counts[v];
  }
  for (int c : counts) EXPECT_NEAR(c, 4000, 300);
  // An empty range (3, 3) and a reversed one (3, 1) both return the lower bound, while (-2, -1)
  // holds just the one value -2.
  EXPECT_EQ(r.Range(3, 3), 3);
  EXPECT_EQ(r.Range(3, 1), 3);
  EXPECT_EQ(r.Range(-2, -1), -2);
}

TEST(RandomTest, RealRangeIncludesBothEnds) {
  engine::Random r(9);
  // Each starts at the opposite end, so the draws have to move it.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // About 20 of the 200000 draws should fall within 1e-4 of each end.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, TheSameSeedRepeatsTheSameDraws) {
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // c is drawn in each pass, and a single difference is enough, since two seeds may agree on
    // some draws.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// Unrotated forward is +z. A quarter turn about up brings it to +x, and one about right brings it
// to -y.
TEST(MathTest, PositiveYawTurnsRightAndPositivePitchTiltsDown) {
  ExpectNear(engine::Forward(engine::AngleAxis(90, engine::kUp)), {1, 0, 0});
  ExpectNear(engine::Forward(engine::AngleAxis(90, engine::kRight)), {0, -1, 0});
  ExpectNear(engine::Forward(engine::FromEuler({0, 90, 0})), {1, 0, 0});
}

TEST(MathTest, EulerAnglesRoundTripAndReportZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 270, 5}, {-10, -90, 0}, {45, 180, 90}};
  for (Vec3 e : cases) {
    const Vec3 back = engine::EulerAngles(engine::FromEuler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation, whatever the representation.
    const engine::Quat a = engine::FromEuler(e), b = engine::FromEuler(back);
    // q and -q are the same rotation, so the absolute value of the dot product is compared.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0, 1e-4) << e.x << " " << e.y << " " << e.z;
  }
  const Vec3 w = engine::EulerAngles(engine::FromEuler({-10, -90, 0}));
  EXPECT_NEAR(w.x, 350, 1e-3);
  EXPECT_NEAR(w.y, 270, 1e-3);
}

TEST(MathTest, LookRotationFacesTheDirectionWithUpKeptUp) {
  // The last two directions run along the up axis, where up gives no sideways direction, so the
  // result must still be finite.
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0}, {0, 1, 0}};
  for (Vec3 d : dirs) {
    const engine::Quat q = engine::LookRotation(d);
    ExpectNear(engine::Forward(q), glm::normalize(d));
    EXPECT_TRUE(engine::IsFinite(q));
  }
  EXPECT_GT(engine::Up(engine::LookRotation({1, 0.2f, 0})).y, 0.9f);
  // A zero direction has nothing to face and gives the unrotated forward.
  const engine::Quat zero = engine::LookRotation({0, 0, 0});
  ExpectNear(engine::Forward(zero), {0, 0, 1});
}

TEST(MathTest, SlerpTakesTheShorterArcAndClampsT) {
  const engine::Quat a = engine::AngleAxis(0, engine::kUp), b = engine::AngleAxis(90, engine::kUp);
  EXPECT_NEAR(engine::EulerAngles(engine::Slerp(a, b, 0.5f)).y, 45, 1e-3);
  // t = 2 is treated as 1 and stops at 90 degrees.
  EXPECT_NEAR(engine::EulerAngles(engine::Slerp(a, b, 2.0f)).y, 90, 1e-3);
  // For vectors the length is blended too: halfway between 1 and 2 is 1.5, along the 45 degree
  // direction.
  ExpectNear(engine::Slerp(Vec3(1, 0, 0), Vec3(0, 0, 2), 0.5f),
             Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 1.5f);
}

}  // namespace
