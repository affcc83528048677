// A difficulty gate keeps its object, and what stands under it, only on the difficulties of its
// range, read from the stored "Difficulty" when the level starts.
#include <gtest/gtest.h>

#include "combat/difficulty_gate.h"
#include "combat_fixture.h"

namespace {

class DifficultyGateTest : public yftest::CombatFixture {};

TEST_F(DifficultyGateTest, KeepsItsObjectOnlyWithinItsRange) {
  struct Case {
    int stored, min, max;
    bool kept;
  } cases[] = {
      {0, 2, 3, false}, {1, 2, 3, false}, {2, 2, 3, true}, {3, 2, 3, true},  // from "Hard" on
      {0, 0, 0, true},  {1, 0, 0, false},                                      // "Easy" only
      {3, 0, 3, true},  {7, 0, 3, false},                                      // a value no menu stores
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", range " << c.min << ".." << c.max);
    prefs->SetInt("Difficulty", c.stored);
    engine::GameObject* group = Create("Group");
    auto* gate = group->AddComponent<yf::DifficultyGate>();
    gate->minDifficulty = c.min;
    gate->maxDifficulty = c.max;
    const engine::ObjectHandle unit = Create("Unit", group)->handle();
    const engine::ObjectHandle groupHandle = group->handle();
    Step(2);
    EXPECT_EQ(!Gone(groupHandle), c.kept);
    EXPECT_EQ(!Gone(unit), c.kept) << "what stands under it goes with it";
    if (c.kept) world.Destroy(group);
    Step(1);
  }
}

// What a gate removes never starts: a unit under it draws nothing from the game's generator.
TEST_F(DifficultyGateTest, WhatItRemovesNeverStarts) {
  prefs->SetInt("Difficulty", 0);
  engine::GameObject* group = Create("Hard Only");
  group->AddComponent<yf::DifficultyGate>()->minDifficulty = 2;
  Create("Unit", group)->AddComponent<yftest::Recorder>()->label = "unit";
  yftest::Recorder::Journal().clear();
  Step(2);
  for (const std::string& line : yftest::Recorder::Journal()) EXPECT_NE(line, "unit:start");
}

// The difficulty is read once, at the start: a later choice counts from the level's next start.
TEST_F(DifficultyGateTest, ReadsTheDifficultyOnceAtTheStart) {
  prefs->SetInt("Difficulty", 3);
  auto* gate = Create("Insane Only")->AddComponent<yf::DifficultyGate>();
  gate->minDifficulty = 3;
  const engine::ObjectHandle kept = gate->gameObject().handle();
  Step(1);
  prefs->SetInt("Difficulty", 0);
  Step(2);
  EXPECT_FALSE(Gone(kept));
}

}  // namespace
