// Intercept aiming: the meeting time and point for every kind of target motion, and the lob speed.
#include "enemies/helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Vec3;
using yf::Helper;

struct InterceptCase {
  std::string name;
  float shotSpeed;
  Vec3 targetPosition, targetVelocity;
  float time;  // expected meeting time
};

class InterceptTable : public ::testing::TestWithParam<InterceptCase> {};

TEST_P(InterceptTable, TimeAndAimPointFromAShooterAtRest) {
  const InterceptCase& c = GetParam();
  const float t = Helper::FirstOrderInterceptTime(c.shotSpeed, c.targetPosition, c.targetVelocity);
  EXPECT_NEAR(t, c.time, 1e-4f);
  const Vec3 aim = Helper::FirstOrderIntercept(Vec3(0), Vec3(0), c.shotSpeed, c.targetPosition, c.targetVelocity);
  const Vec3 expected = c.targetPosition + c.time * c.targetVelocity;
  EXPECT_NEAR(aim.x, expected.x, 1e-4f);
  EXPECT_NEAR(aim.y, expected.y, 1e-4f);
  EXPECT_NEAR(aim.z, expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Helper, InterceptTable,
    ::testing::Values(
        // a = -75, b = 0, c = 100: roots -1.1547 and 1.1547; aim (10, 0, 5.7735).
        InterceptCase{"CrossingTarget", 10, {10, 0, 0}, {0, 0, 5}, 1.1547005f},
        // a = 24, b = 0, c = 100: D < 0, the shot can never catch up.
        InterceptCase{"NoMeeting", 1, {10, 0, 0}, {0, 0, 5}, 0},
        // Relative speed squared 0.0001, below the threshold: the target counts as standing.
        InterceptCase{"TargetAtRest", 10, {10, 0, 0}, {0.01f, 0, 0}, 0},
        InterceptCase{"TargetStill", 10, {3, 4, 0}, {0, 0, 0}, 0},
        // A fast target coming head on is met at 1.667 s and again at 2.5 s: the earlier wins.
        InterceptCase{"TwoPositiveRoots", 1, {10, 0, 0}, {-5, 0, 0}, 10.0f / 6.0f},
        // A fast target running straight away: both roots negative, aim where it is.
        InterceptCase{"BothRootsNegative", 1, {10, 0, 0}, {5, 0, 0}, 0},
        // Equal speeds: the linear case, c / (-2 dot(V, P)).
        InterceptCase{"SimilarSpeedApproaching", 5, {10, 0, 0}, {-5, 0, 0}, 1},
        InterceptCase{"SimilarSpeedReceding", 5, {10, 0, 0}, {5, 0, 0}, 0},
        // Equal speeds, crossing the line of sight exactly: no approach at all, time 0.
        InterceptCase{"SimilarSpeedCrossing", 5, {10, 0, 0}, {0, 0, 5}, 0},
        // a = 25, b = -100, c = 100: D is exactly 0, one meeting at 2 s at (0, 0, 10).
        InterceptCase{"SingleRoot", 5, {10, 0, 0}, {-5, 0, 5}, 2}),
    [](const auto& info) { return info.param.name; });

TEST(HelperTest, MeetingPointUsesTheVelocityRelativeToTheShooter) {
  // Shooter and target fly side by side: the target stands still as the shooter sees it.
  const Vec3 aim = Helper::FirstOrderIntercept({0, 0, 0}, {0, 0, 5}, 10, {10, 0, 0}, {0, 0, 5});
  EXPECT_EQ(aim, Vec3(10, 0, 0));
  // A shooter moving back at 5 sees a target at rest move forward at 5.
  const Vec3 led = Helper::FirstOrderIntercept({0, 0, 0}, {0, 0, -5}, 10, {10, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(led.z, 5.7735f, 1e-4f);
}

TEST(HelperTest, TimeIsNeverNegativeOrNotANumber) {
  const float big = 1e30f;
  for (const Vec3 v : {Vec3(big, 0, 0), Vec3(-big, big, 0), Vec3(0, 0, 1e-20f)}) {
    const float t = Helper::FirstOrderInterceptTime(10, {big, 0, 0}, v);
    EXPECT_FALSE(std::isnan(t));
    EXPECT_GE(t, 0);
  }
}

const Vec3 kGravity{0, -9.81f, 0};

TEST(HelperTest, LobSpeedAtFortyFiveDegreesForTenUnits) {
  Vec3 point(99);
  const float v = Helper::CalculateParabolicVelocity({0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, 45, point, kGravity);
  EXPECT_NEAR(v, std::sqrt(10 * 9.81f), 1e-3f);
  EXPECT_NEAR(v, 9.905f, 1e-3f);
  EXPECT_EQ(point, Vec3(10, 0, 0));
}

TEST(HelperTest, LobAimsAtTheMeetingPointOfAMovingTarget) {
  Vec3 point(0);
  const float v = Helper::CalculateParabolicVelocity({0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 2}, 45, point, kGravity);
  EXPECT_GT(point.z, 0);
  EXPECT_FLOAT_EQ(point.x, 10);
  EXPECT_GT(v, 9.905f);  // the meeting point lies farther than the target
}

TEST(HelperTest, LobWithoutARealSpeedGivesZeroAndTheTargetPosition) {
  struct Case {
    const char* name;
    float angle;
    Vec3 target;
  };
  for (const Case& c : {Case{"level", 0, {10, 0, 0}}, Case{"straight up", 90, {10, 0, 0}},
                        Case{"below level", -30, {10, 0, 0}}, Case{"beyond vertical", 120, {10, 0, 0}},
                        Case{"not a number", std::nanf(""), {10, 0, 0}}, Case{"no distance", 45, {0, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    Vec3 point(99);
    const float v = Helper::CalculateParabolicVelocity({0, 0, 0}, {0, 0, 0}, c.target, {0, 0, 3}, c.angle, point, kGravity);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(point, c.target);
  }
}

}  // namespace
