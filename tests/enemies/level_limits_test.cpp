// Level data that breaks a unit's or a generator's limit is refused by the loader, naming the
// object and field; data that keeps the limits loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/load_problems.h"

namespace {

// `objects` is the inside of the level's object list: one or more JSON objects with commas between
// them. Two templates stand ready for the cases to name. Icicle carries a Shot and a Rigidbody,
// while Puff has no components and so serves as the unusable weapon or unit.
std::vector<std::string> Problems(const std::string& objects) {
  return yftest::LoadProblems(
      R"({"templates": [{"name": "Icicle", "components": [{"type": "Shot"}, {"type": "Rigidbody"}]},
                        {"name": "Puff"}], "objects": [)" +
      objects + "]}");
}

TEST(EnemiesLevelLimits, EachBrokenLimitIsReportedWithItsField) {
  struct Case {
    const char* object;
    std::vector<std::string> problems;
  } cases[] = {
      {R"({"name": "U", "components": [{"type": "AIUnit", "physicalAttack": true, "rateOfFire": 0}]})",
       {"U: AIUnit.rateOfFire"}},
      {R"({"name": "U", "components": [{"type": "AIUnit", "physicalAttack": true, "rateOfFire": -0.5}]})",
       {"U: AIUnit.rateOfFire"}},
      {R"({"name": "U", "children": [{"name": "Muzzle"}],
           "components": [{"type": "AIUnit", "firePoints": ["U/Muzzle"], "rateOfFire": 0}]})",
       {"U: AIUnit.rateOfFire", "U: AIUnit.primaryWeapon"}},
      {R"({"name": "U", "children": [{"name": "Muzzle"}],
           "components": [{"type": "AIUnit", "firePoints": ["U/Muzzle"], "primaryWeapon": "Puff"}]})",
       {"U: AIUnit.primaryWeapon"}},
      {R"({"name": "G", "components": [{"type": "UnitGenerator", "unitsToMake": ["Puff"]}]})",
       {"G: UnitGenerator.unitsToMake"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // The whole list is compared, order included, so an extra report fails a case just as a
    // missing one does. The unit with a fire point, rate 0 and no weapon expects two entries, the
    // rate first.
    EXPECT_EQ(Problems(c.object), c.problems);
  }
}

TEST(EnemiesLevelLimits, DataWithinTheLimitsLoads) {
  // The rate 0.01 lies just above the refused 0, and the plain unit has neither an attack nor a
  // weapon, which is also accepted.
  EXPECT_TRUE(Problems(R"(
    {"name": "Brute", "components": [{"type": "AIUnit", "physicalAttack": true, "rateOfFire": 0.01}]},
    {"name": "Turret", "children": [{"name": "Muzzle"}],
     "components": [{"type": "AIUnit", "firePoints": ["Turret/Muzzle"], "primaryWeapon": "Icicle"}]},
    {"name": "Plain", "components": [{"type": "AIUnit"}]})")
                  .empty());
}

}  // namespace
