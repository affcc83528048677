// The stored settings: each reads its own fallback with nothing stored, with a value of another
// type stored, and without a store at all; a stored value otherwise; storing reaches the disk at
// once, so a later run of the game reads it.
#include "settings/game_settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/scratch_dir.h"

namespace {

using yf::Setting;

const Setting<int>* const kIntSettings[] = {&yf::kDifficultySetting, &yf::kUnitCapSetting, &yf::kHighScoreSetting};
const Setting<float>* const kFloatSettings[] = {&yf::kLookSenseSetting, &yf::kForwardStickSetting,
                                                &yf::kSidewaysStickSetting};

TEST(GameSettings, NothingStoredNoStoreOrAValueOfAnotherTypeReadsTheFallback) {
  engine::World bare;
  engine::World world;
  auto& prefs = world.AddService(std::make_unique<engine::Preferences>(nullptr));
  for (const auto* s : kIntSettings) {
    SCOPED_TRACE(s->key);
    EXPECT_EQ(yf::Stored(bare, *s), s->fallback);
    EXPECT_EQ(yf::Stored(world, *s), s->fallback);
    prefs.SetString(s->key, "many");
    EXPECT_EQ(yf::Stored(world, *s), s->fallback);
    yf::Store(bare, *s, s->fallback + 7);  // nowhere to keep it: no effect
    EXPECT_EQ(yf::Stored(bare, *s), s->fallback);
  }
  for (const auto* s : kFloatSettings) {
    SCOPED_TRACE(s->key);
    EXPECT_EQ(yf::Stored(bare, *s), s->fallback);
    EXPECT_EQ(yf::Stored(world, *s), s->fallback);
    prefs.SetString(s->key, "fast");
    EXPECT_EQ(yf::Stored(world, *s), s->fallback);
  }
}

TEST(GameSettings, AStoredValueIsReadAndIsOnTheDiskAtOnce) {
  // Each kind of setting on its own, so one save cannot stand in for the other.
  for (const bool asFloat : {false, true}) {
    SCOPED_TRACE(asFloat ? "float" : "int");
    yftest::ScratchDir dir;
    {
      engine::World world;
      auto& data = world.AddService(std::make_unique<engine::DataDirectory>(dir.path()));
      world.AddService(std::make_unique<engine::Preferences>(&data));
      if (asFloat) {
        yf::Store(world, yf::kLookSenseSetting, 0.25f);
        EXPECT_EQ(yf::Stored(world, yf::kLookSenseSetting), 0.25f);
      } else {
        yf::Store(world, yf::kUnitCapSetting, 80);
        EXPECT_EQ(yf::Stored(world, yf::kUnitCapSetting), 80);
      }
    }
    // A later run of the game, reading the same directory.
    engine::World later;
    auto& data = later.AddService(std::make_unique<engine::DataDirectory>(dir.path()));
    later.AddService(std::make_unique<engine::Preferences>(&data));
    if (asFloat) {
      EXPECT_EQ(yf::Stored(later, yf::kLookSenseSetting), 0.25f);
    } else {
      EXPECT_EQ(yf::Stored(later, yf::kUnitCapSetting), 80);
    }
  }
}

}  // namespace
