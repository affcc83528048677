// What the damage model drives on an enemy unit and a generator: waking, wander goals, freezing.
#include "enemies/ai_unit.h"

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "enemies/unit_generator.h"
#include "enemies/unit_outline.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "support/world_fixture.h"

namespace {

using yf::AIUnit;
using yf::UnitGenerator;

// Each test sets a unit's fields between creating it and the first Step(), because starting is
// when the unit acts on them: it hides a guard's parts and outlines its meshes.
class AIUnitTest : public yftest::WorldFixture {
 protected:
  AIUnitTest() { yf::RegisterAllTypes(); }

  AIUnit* Unit(bool guarding, bool walker, engine::Vec3 at = {0, 2.5f, 0}) {
    engine::GameObject* o = Create("Unit");
    o->transform().SetPosition(at);
    // The NavAgent alone makes a unit a walker here, and it is added first so that it is already
    // present when AIUnit arrives.
    if (walker) o->AddComponent<engine::NavAgent>();
    auto* u = o->AddComponent<AIUnit>();
    u->gaurdMode = guarding;
    return u;
  }
};

TEST_F(AIUnitTest, GuardingUnitHidesItsPartsUntilItWakesWithItsSound) {
  auto* mixer = &world.AddService(std::make_unique<engine::AudioMixer>());
  mixer->UseDummyDriver();
  engine::GameObject* wings = Create("Wings");
  AIUnit* u = Unit(true, false);
  auto* body = u->gameObject().AddComponent<engine::Rigidbody>();
  u->gameObject().AddComponent<engine::AudioSource>()->clip = "enemyAttack";
  // The null entry stands for an empty slot in the list; both hiding at start and showing on
  // waking have to step over it.
  u->activateObjects = {wings, nullptr};
  Step();
  EXPECT_FALSE(wings->activeSelf());
  EXPECT_TRUE(mixer->history().empty()) << "a guard sleeps in silence";

  u->WakeUp();
  EXPECT_TRUE(wings->activeSelf());
  EXPECT_FALSE(u->gaurdMode);
  EXPECT_TRUE(u->isRiseMode());
  EXPECT_FALSE(body->useGravity);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_FALSE(u->isRandomMove());  // a woken guard hunts at once
  // Comparing the whole history also fails if the clip plays twice. The empty check before
  // WakeUp() ties this one entry to waking.
  EXPECT_EQ(mixer->history(), std::vector<std::string>{"enemyAttack"}) << "waking is heard";
}

// Every mesh of a unit, its parts' too, gets the outline when it starts; a rim of its own from
// the level data, however faint, stays.
TEST_F(AIUnitTest, EveryMeshOfAUnitIsOutlinedUnlessItHasARimOfItsOwn) {
  AIUnit* u = Unit(false, false);
  auto* body = u->gameObject().AddComponent<engine::MeshRenderer>();
  auto* wing = Create("Wing", &u->gameObject())->AddComponent<engine::MeshRenderer>();
  auto* eye = Create("Eye", &u->gameObject())->AddComponent<engine::MeshRenderer>();
  // Set before Step(), since the outline is applied at start and must find this rim already there.
  eye->rimLight = {1, 0.2f, 0.1f, 0.5f};
  Step();
  EXPECT_EQ(body->rimLight, yf::kUnitOutline);
  EXPECT_EQ(wing->rimLight, yf::kUnitOutline);
  EXPECT_EQ(eye->rimLight, engine::Color(1, 0.2f, 0.1f, 0.5f));
}

TEST_F(AIUnitTest, UnitThatDoesNotGuardKeepsItsPartsShown) {
  engine::GameObject* wings = Create("Wings");
  AIUnit* u = Unit(false, false);
  u->activateObjects = {wings};
  Step();
  EXPECT_TRUE(wings->activeSelf());
}

TEST_F(AIUnitTest, WakingWithoutABodyOrSoundIsFine) {
  AIUnit* u = Unit(true, false);
  Step();
  u->WakeUp();
  EXPECT_FALSE(u->gaurdMode);
}

TEST_F(AIUnitTest, FreezeHaltsAndThawSendsTheUnitWandering) {
  AIUnit* u = Unit(false, false);
  u->gaurdProbability = -1;  // a seeker: it hunts rather than wanders until it thaws
  Step();
  // The argument means release: false halts the unit, true thaws it.
  u->Freeze(false);
  EXPECT_TRUE(u->isFrozen());
  EXPECT_FALSE(u->isRandomMove());
  u->Freeze(true);
  EXPECT_FALSE(u->isFrozen());
  // The goal can only come from the thaw, as the unit had none while frozen.
  EXPECT_TRUE(u->isRandomMove());
  u->ClearRandomMove();
  EXPECT_FALSE(u->isRandomMove());
}

TEST_F(AIUnitTest, GuardingUnitPicksNoWanderGoal) {
  AIUnit* u = Unit(true, false);
  Step();
  // Thawing needs no earlier freeze, so this call simply asks for a wander goal, which a guard
  // must refuse.
  u->Freeze(true);
  EXPECT_FALSE(u->isRandomMove());
}

TEST_F(AIUnitTest, WanderGoalsStayInTheArenaAndWalkersKeepTheirHeight) {
  for (bool walker : {false, true}) {
    SCOPED_TRACE(walker ? "walker" : "flyer");
    AIUnit* u = Unit(false, walker);
    Step();
    for (int i = 0; i < 200; ++i) {
      // Each thaw picks a fresh goal, so 200 rounds sample the random range rather than trust a
      // single draw.
      u->Freeze(true);
      const engine::Vec3 g = u->wanderGoal();
      EXPECT_LE(std::abs(g.x), 180);
      EXPECT_LE(std::abs(g.z), 180);
      if (walker) {
        // 2.5 is the default height in Unit(); a walker's goal keeps it, while a flyer's height is
        // drawn from 5 to 15.
        EXPECT_FLOAT_EQ(g.y, 2.5f);
      } else {
        EXPECT_GE(g.y, 5);
        EXPECT_LE(g.y, 15);
      }
    }
  }
}

TEST_F(AIUnitTest, GeneratorFreezesAndThawsToANewSpot) {
  auto* g = Create("Generator")->AddComponent<UnitGenerator>();
  Step();
  g->Freeze(false);
  EXPECT_TRUE(g->isFrozen());
  // Read while still frozen, so the later comparison shows that the thaw itself moved the goal.
  const engine::Vec3 before = g->wanderGoal();
  g->Freeze(true);
  EXPECT_FALSE(g->isFrozen());
  EXPECT_NE(g->wanderGoal(), before);
  EXPECT_GE(g->wanderGoal().y, 5);
  EXPECT_LE(g->wanderGoal().y, 15);
}

}  // namespace
