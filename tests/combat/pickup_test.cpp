// Pickups choose the item they carry when they start.
#include "combat/pickup.h"

#include <map>

#include "combat_fixture.h"

namespace {

class PickupTest : public yftest::CombatFixture {};

TEST_F(PickupTest, OneEntryIsAlwaysCarried) {
  // The choice is random, so it is repeated to catch an occasional wrong pick.
  for (int i = 0; i < 20; ++i) {
    auto* p = Create("Crate")->AddComponent<yf::Pickup>();
    p->randomItems = {"Health"};
    Step();
    EXPECT_EQ(p->selectedItem, "Health");
  }
}

TEST_F(PickupTest, EveryEntryComesUpInRoughlyEqualShare) {
  std::map<std::string, int> seen;
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    auto* p = Create("Crate")->AddComponent<yf::Pickup>();
    // The list must be filled before the step, because the item is chosen when the pickup starts.
    p->randomItems = {"Health", "Laser", "Ice Rocket"};
    Step();
    ++seen[p->selectedItem];
    world.Destroy(&p->gameObject());
  }
  ASSERT_EQ(seen.size(), 3u);
  // With 3000 draws the expected share is 1000 and the tolerance 120, more than four standard
  // deviations of about 26.
  for (const auto& [item, count] : seen) EXPECT_NEAR(count, n / 3, n * 0.04) << item;
}

}  // namespace
