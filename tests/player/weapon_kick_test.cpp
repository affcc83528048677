// The gun kicks back for a moment after each round it spends, and only then.
#include <gtest/gtest.h>

#include "app/register_types.h"
#include "engine/render/animator.h"
#include "player/weapon.h"
#include "player/weapon_kick.h"
#include "support/world_fixture.h"

namespace {

// Steps a gun that carries a weapon, an animator and a kick component, and reads the animator's
// attack flag after changing the round count by hand. The closing step of the fixture lets the
// components run with 10 rounds before a test alters them. Each test then sets a count, steps and
// looks at the flag.
class WeaponKickTest : public yftest::WorldFixture {
 protected:
  WeaponKickTest() {
    yf::RegisterAllTypes();
    engine::GameObject* gun = Create("Gun");
    weapon = gun->AddComponent<yf::Weapon>();
    weapon->defaultAmmo = 10;
    animator = gun->AddComponent<engine::Animator>();
    gun->AddComponent<yf::WeaponKick>()->kickSeconds = 0.05f;
    Step();
  }
  bool Kicking() const { return animator->GetBool(animator->attackBool); }

  yf::Weapon* weapon = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(WeaponKickTest, ARoundSpentKicksForItsTimeThenRests) {
  EXPECT_FALSE(Kicking());
  weapon->defaultAmmo = 9;
  Step();
  EXPECT_TRUE(Kicking());
  Step(2);  // 0.033 s
  EXPECT_TRUE(Kicking());
  Step(2);  // 0.067 s
  EXPECT_FALSE(Kicking());
}

TEST_F(WeaponKickTest, MoreRoundsFromAPickupDoNotKick) {
  weapon->defaultAmmo = 40;
  Step();
  EXPECT_FALSE(Kicking());
  // The drop is measured from the raised count: 39 is above the starting 10 but one below 40.
  weapon->defaultAmmo = 39;
  Step();
  EXPECT_TRUE(Kicking());
}

}  // namespace
