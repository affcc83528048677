// Level data that breaks a combat limit is refused by the loader, naming the object and field;
// data that keeps the limits loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/load_problems.h"

namespace {

// Wraps the given object list in a level of its own with three templates the cases can name.
// Flames and Debris carry no components while Blast carries a Rigidbody, and the adoptShotVel
// cases turn on that difference: "Flames" as the explosion is refused, "Blast" loads. The text is
// pasted in as it stands, so a list of several objects must bring its own commas.
std::vector<std::string> Problems(const std::string& objects) {
  return yftest::LoadProblems(R"({"templates": [{"name": "Flames"}, {"name": "Debris"},)"
                              R"( {"name": "Blast", "components": [{"type": "Rigidbody"}]}], "objects": [)" + objects +
                              "]}");
}

// The whole list is compared, so an extra problem or another order fails a case just as a missing
// one does. In the second case fireEffectLocation names the object itself, which leaves fireEffect
// as the one field to report.
TEST(CombatLevelLimits, EachBrokenLimitIsReportedWithItsField) {
  struct Case {
    const char* object;
    std::vector<std::string> problems;
  } cases[] = {
      {R"({"name": "T", "components": [{"type": "Destroyable", "isFireable": true}]})",
       {"T: Destroyable.fireEffect", "T: Destroyable.fireEffectLocation"}},
      {R"({"name": "T", "components": [{"type": "Destroyable", "fireEffectLocation": "T"}]})",
       {"T: Destroyable.fireEffect"}},
      {R"({"name": "T", "components": [{"type": "Destroyable", "adoptShotVel": true}]})",
       {"T: Destroyable.explosion"}},
      {R"({"name": "T", "components": [{"type": "Destroyable", "adoptShotVel": true, "explosion": "Flames"}]})",
       {"T: Destroyable.explosion"}},
      {R"({"name": "T", "components": [{"type": "Shot", "destroyOnWall": true}]})",
       {"T: Shot.shotExplosion"}},
      {R"({"name": "T", "components": [{"type": "Shot", "explodeOnDestroy": true}]})",
       {"T: Shot.shotExplosion"}},
      {R"({"name": "T", "components": [{"type": "Mine"}]})", {"T: Mine.explosion"}},
      {R"({"name": "T", "components": [{"type": "Pickup"}]})", {"T: Pickup.randomItems"}},
      {R"({"name": "T", "components": [{"type": "DifficultyGate", "minDifficulty": 2, "maxDifficulty": 1}]})",
       {"T: DifficultyGate.maxDifficulty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    EXPECT_EQ(Problems(c.object), c.problems);
  }
}

// The counterpart of the refused cases. "Plain" shows that a Destroyable and a Shot with default
// fields ask for no effects, and "Hard Only" that a range of a single difficulty, 2 to 2, is not
// an empty one.
TEST(CombatLevelLimits, DataWithinTheLimitsLoads) {
  EXPECT_TRUE(Problems(R"(
    {"name": "Snowball", "components": [{"type": "Destroyable", "adoptShotVel": true, "explosion": "Blast"}]},
    {"name": "Stove", "components": [
      {"type": "Destroyable", "isFireable": true, "fireEffect": "Flames", "fireEffectLocation": "Stove",
       "pickups": ["Debris"]},
      {"type": "Shot", "destroyOnWall": true, "explodeOnDestroy": true, "shotExplosion": "Debris"},
      {"type": "Mine", "explosion": "Debris"},
      {"type": "Pickup", "randomItems": ["Health"]}]},
    {"name": "Plain", "components": [{"type": "Destroyable"}, {"type": "Shot"}]},
    {"name": "Hard Only", "components": [{"type": "DifficultyGate", "minDifficulty": 2, "maxDifficulty": 2}]})")
                  .empty());
}

}  // namespace
