// The stored settings read their default with nothing stored and without a store at all, and a
// stored value otherwise; storing writes the value at once.
#include "settings/game_settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"

namespace {

TEST(GameSettings, ReadTheDefaultUntilAValueIsStored) {
  engine::World bare;
  EXPECT_EQ(yf::Stored(bare, yf::kDifficultySetting), 1) << "no preferences store";
  EXPECT_EQ(yf::Stored(bare, yf::kLookSenseSetting), 0.5f);
  yf::Store(bare, yf::kUnitCapSetting, 80);  // nowhere to keep it: no effect
  EXPECT_EQ(yf::Stored(bare, yf::kUnitCapSetting), 50);

  engine::World world;
  auto& prefs = world.AddService(std::make_unique<engine::Preferences>(nullptr));
  EXPECT_EQ(yf::Stored(world, yf::kUnitCapSetting), 50);
  EXPECT_EQ(yf::Stored(world, yf::kForwardStickSetting), 1.0f);
  yf::Store(world, yf::kUnitCapSetting, 80);
  yf::Store(world, yf::kLookSenseSetting, 0.25f);
  EXPECT_EQ(prefs.GetInt("UnitCap", -1), 80);
  EXPECT_EQ(yf::Stored(world, yf::kUnitCapSetting), 80);
  EXPECT_EQ(yf::Stored(world, yf::kLookSenseSetting), 0.25f);
}

}  // namespace
