// What belongs to one run belongs to its World: the log and its clock, the game's random
// generator and the transform change counter. A second world coming and going leaves the first one its own.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

using namespace engine;

TEST(WorldOwnedState, ASecondWorldGoingAwayLeavesTheFirstOneItsClockAndGenerator) {
  World first;
  Log::SetEcho(false);  // the first world's log only: it goes with the world
  first.random().Seed(5);
  Random reference(5);
  for (int i = 0; i < 3; ++i) first.Step(0.5f);
  {
    World second;
    second.random().Seed(99);
    EXPECT_EQ(&GameRandom(), &second.random());
    second.Step(0.5f);
    GameObject* o = second.scene().CreateObject("moved");
    const uint64_t firstChanges = first.transformChanges();
    o->transform().SetPosition({1, 2, 3});
    EXPECT_EQ(first.transformChanges(), firstChanges);  // change counters are per world
    EXPECT_GT(second.transformChanges(), 0u);
  }
  EXPECT_EQ(World::Current(), &first);
  EXPECT_EQ(&GameRandom(), &first.random());
  EXPECT_EQ(GameRandom().Range(0, 1000000), reference.Range(0, 1000000));
  Log::Clear();
  Log::Warning("late");
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_EQ(Log::Entries()[0].frame, 3);
  EXPECT_DOUBLE_EQ(Log::Entries()[0].gameTime, 1.5);
}

}  // namespace
