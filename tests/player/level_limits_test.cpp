// Player and weapon level data that breaks a limit is refused by the loader, naming the object
// and field; the shipped arena keeps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/scene_loader.h"
#include "support/load_problems.h"
#include "support/shipped_data.h"

namespace {

// A player object "P" (with its controller bindings unless told otherwise) and a weapon "W"
// owned by it; `weapon` and `player` are extra component fields (a weapon field given there
// takes the place of its default: a key twice in one object is an error of its own).
std::vector<std::string> Problems(const std::string& weapon, const std::string& player = R"("raycastPoint": "P")",
                                  bool withPad = true) {
  const auto unless = [&weapon](const char* key, const std::string& field) {
    return weapon.find("\"" + std::string(key) + "\"") == std::string::npos ? ", " + field : std::string();
  };
  const std::string text = R"({"templates": [
      {"name": "Ball", "components": [{"type": "Shot"}, {"type": "Rigidbody"}]},
      {"name": "Bare"}, {"name": "Spark"}],
    "objects": [
      {"name": "P", "components": [)" +
                           std::string(withPad ? R"({"type": "ConfiguredJoystick"}, )" : "") +
                           R"({"type": "CustomPlayer")" +
                           (player.find("\"weapons\"") == std::string::npos ? R"(, "weapons": ["P/W"])" : "") +
                           (player.empty() ? "" : ", " + player) +
                           R"(}],
       "children": [{"name": "W", "components": [{"type": "LineRenderer"},
         {"type": "Weapon")" + unless("parent", R"("parent": "P")") + unless("firePoint", R"("firePoint": "P/W")") +
                           (weapon.empty() ? "" : ", " + weapon) + "}]}]}]}";
  return yftest::LoadProblems(text);
}

TEST(PlayerLevelLimits, EachBrokenWeaponLimitIsReportedWithItsField) {
  struct Case {
    const char* weapon;
    std::vector<std::string> problems;
  } cases[] = {
      {"", {"P/W: Weapon.randomShots"}},
      {R"("randomShots": ["Bare"])", {"P/W: Weapon.randomShots"}},
      {R"("randomShots": ["Ball"], "burstMode": true, "firePoint": null)", {"P/W: Weapon.firePoint"}},
      {R"("randomShots": ["Ball"], "parent": null)", {"P/W: Weapon.parent"}},
      {R"("isRaycastGun": true)", {"P/W: Weapon.hitEffect"}},
      {R"("isLaser": true, "hitEffect": "Spark")", {"P/W: Weapon.line"}},
      {R"("isLaser": true, "line": "P/W")", {"P/W: Weapon.hitEffect"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    EXPECT_EQ(Problems(c.weapon), c.problems);
  }
}

TEST(PlayerLevelLimits, EachBrokenPlayerLimitIsReportedWithItsField) {
  const std::string gun = R"("randomShots": ["Ball"])";
  EXPECT_EQ(Problems(gun, ""), (std::vector<std::string>{"P: CustomPlayer.raycastPoint"}));
  EXPECT_EQ(Problems(gun, R"("raycastPoint": "P", "weapons": [])"),
            (std::vector<std::string>{"P: CustomPlayer.weapons"}));
  // Without controller bindings neither the player nor its weapon's parent will do.
  EXPECT_EQ(Problems(gun, R"("raycastPoint": "P")", false),
            (std::vector<std::string>{"P: CustomPlayer", "P/W: Weapon.parent"}));
}

TEST(PlayerLevelLimits, WeaponsOfEveryModeWithinTheLimitsLoad) {
  for (const char* weapon : {R"("randomShots": ["Ball"])", R"("randomShots": ["Ball"], "burstMode": true)",
                             R"("isRaycastGun": true, "hitEffect": "Spark")",
                             R"("isLaser": true, "cuttingLaser": true, "line": "P/W", "hitEffect": "Spark")"}) {
    SCOPED_TRACE(weapon);
    EXPECT_TRUE(Problems(weapon).empty());
  }
}

TEST(PlayerLevelLimits, TheSnowArenaLoads) {
  engine::LoadResult r = yftest::LoadShippedScene("SnowArena");
  EXPECT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
}

}  // namespace
