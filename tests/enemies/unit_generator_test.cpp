// The generator's creation cycle: the first unit, the length of a cycle per difficulty, the enemy
// cap at the creation turn, preferences changed while the level runs, freezing past a due
// phase, travelling between wander goals, and generators with nothing to create.
#include "enemies/unit_generator.h"

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/register_types.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_settings.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/storage/preferences.h"
#include "support/world_fixture.h"

namespace {

using yf::UnitGenerator;

constexpr float kDt = 1.0f / 60.0f;  // the fixture's frame delta
// A phase runs on the first frame after its time, so each of a cycle's three phases may come
// up to a frame late.
constexpr double kLate = 3 * kDt + 1e-6;

// Tests drive the generator by stepping the world and watching creationPhase(). Phase 0 is the
// wait with the parts hidden; when it ends the parts come up. Phase 1 lasts 2 s and ends in the
// creation turn. Phase 2 lasts another 2 s, then hides the parts and starts the next wait.
class UnitGeneratorTest : public yftest::WorldFixture {
 protected:
  // The tag on the template passes to the units made from it, which is how Units() and the cap see
  // them. The template itself is not counted: a scene with no unit made yet gives 0.
  UnitGeneratorTest() {
    yf::RegisterAllTypes();
    prefs = &world.AddService(std::make_unique<engine::Preferences>(nullptr));
    prefs->SetInt("Difficulty", 1);
    prefs->SetInt("UnitCap", 50);
    unit = scene().CreateTemplate("Elf");
    unit->tag = "AIUnit";
  }

  // A standing generator with one unit template, a drop point and one part shown while it works.
  UnitGenerator* Generator(const std::string& name = "Generator") {
    engine::GameObject* o = Create(name);
    engine::GameObject* drop = Create("DropPoint", o);
    drop->transform().SetLocalPosition({0, 1, 2});
    drop->transform().SetLocalRotation(engine::FromEuler({0, 90, 0}));
    // Overwritten by each call, so with several generators `portal` is the part of the one built
    // last.
    portal = Create("Portal", o);
    auto* g = o->AddComponent<UnitGenerator>();
    g->unitsToMake = {unit};
    g->activateObjects = {portal};
    g->dropPosition = drop;
    return g;
  }
  // Plain objects tagged "AIUnit", as the level's own units would be.
  void PlaceUnits(int n) {
    for (int i = 0; i < n; ++i) Create("LevelUnit")->tag = "AIUnit";
  }
  size_t Units() const { return world.CountWithTag("AIUnit"); }
  double Now() const { return world.time().gameTime; }

  // Steps until a unit more than `before` exists, or `limit` seconds pass; the time of creation.
  double NextCreation(double limit = 60) {
    // The count is taken once, on entry. A unit removed during the wait would hide a creation, so
    // removals have to take effect before the call. The result is -1 when the time runs out, which
    // callers catch by asserting a time above 0.
    const size_t before = Units();
    const double end = Now() + limit;
    while (Now() < end) {
      Step();
      if (Units() > before) return Now();
    }
    return -1;
  }
  // Steps until the generator has run its creation turn (phase 1 done); the time it ran.
  double NextCreationTurn(const UnitGenerator& g, double limit = 60) {
    const double end = Now() + limit;
    while (Now() < end) {
      // The phase is read on both sides of one step, so a turn is noticed even when the cap or a
      // missing template keeps it from making a unit; NextCreation would miss such a turn.
      const int was = g.creationPhase();
      Step();
      if (was == 1 && g.creationPhase() == 2) return Now();
    }
    return -1;
  }

  engine::Preferences* prefs = nullptr;
  engine::GameObject* unit = nullptr;
  engine::GameObject* portal = nullptr;
};

TEST_F(UnitGeneratorTest, FirstUnitComesFourToSevenSecondsAfterStart) {
  double earliest = 100, latest = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    engine::GameRandom().Seed(seed);
    for (const auto& o : scene().objects()) world.Destroy(o.get());
    // Destroyed objects stay in the scene until the frame ends, so this step clears the previous
    // round before the next generator is built.
    Step();
    UnitGenerator* g = Generator();
    Step();  // the start step runs in this frame
    const double started = Now();
    EXPECT_FALSE(portal->activeSelf()) << "parts hidden at start";
    // The first wait is 2 to 5 s and the parts then show for 2 s, which gives 4 to 7 s in all. A
    // time-out makes this negative and fails the lower bound.
    const double created = NextCreation(10) - started;
    EXPECT_GE(created, 4.0);
    EXPECT_LE(created, 7.0 + kLate);
    EXPECT_TRUE(portal->activeSelf()) << "parts still shown when the unit appears";
    EXPECT_EQ(g->creationPhase(), 2);
    earliest = std::min(earliest, created);
    latest = std::max(latest, created);
  }
  EXPECT_LT(earliest, 4.5) << "the first phase may come 2 s after start";
  EXPECT_GT(latest, 6.5) << "and as late as 5 s";
}

TEST_F(UnitGeneratorTest, UnitAppearsAtTheDropPointFacingItsWay) {
  UnitGenerator* g = Generator();
  g->transform().SetPosition({10, 0, -4});
  ASSERT_GT(NextCreation(), 0);
  // A new object goes to the end of the scene's list, so the last one is the unit just made. Its
  // expected place is the generator's (10, 0, -4) plus the drop point's offset (0, 1, 2).
  const engine::GameObject* made = scene().objects().back().get();
  EXPECT_EQ(made->name, "Elf");
  EXPECT_NEAR(engine::Distance(made->transform().position(), {10, 1, -2}), 0, 1e-4f);
  EXPECT_NEAR(made->transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(UnitGeneratorTest, CycleLastsTwoPlusTwoPlusTheDifficultyWait) {
  struct Case {
    int difficulty;
    double waitMin, waitMax;
  };
  // Values outside 0 to 3 get the same wait as 0, but startDifficulty() still reports them as they
  // were set.
  const Case cases[] = {{0, 15, 20}, {1, 10, 15}, {2, 5, 10}, {3, 5, 8}, {4, 15, 20}, {-1, 15, 20}, {99, 15, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    for (const auto& o : scene().objects()) world.Destroy(o.get());
    Step();
    prefs->SetInt("Difficulty", c.difficulty);
    UnitGenerator* g = Generator();
    Step();
    EXPECT_EQ(g->startDifficulty(), c.difficulty);
    double shortest = 100, longest = 0;
    // The first creation follows the start delay and not the difficulty's wait, so it only marks
    // where the measuring begins.
    double last = NextCreation();
    for (int cycle = 0; cycle < 25; ++cycle) {
      const double t = NextCreation();
      ASSERT_GT(t, 0);
      shortest = std::min(shortest, t - last);
      longest = std::max(longest, t - last);
      last = t;
    }
    // From one creation to the next come 2 s until the parts hide, the wait, and 2 s with the
    // parts up: 14 to 19 s for difficulty 1. Phases run late but not early, so only the upper
    // bound has a tolerance.
    EXPECT_GE(shortest, 4 + c.waitMin);
    EXPECT_LE(longest, 4 + c.waitMax + kLate);
    // The waits are drawn over the whole range, not fixed.
    EXPECT_LT(shortest, 4 + c.waitMin + 0.3 * (c.waitMax - c.waitMin));
    // For difficulty 1 the shortest of the 25 cycles must be under 15.5 s and the longest over
    // 17.5 s. An even draw misses one of these ends about once in 7500 runs.
    EXPECT_GT(longest, 4 + c.waitMax - 0.3 * (c.waitMax - c.waitMin));
  }
}

TEST_F(UnitGeneratorTest, PartsShowForFourSecondsAroundTheCreation) {
  UnitGenerator* g = Generator();
  Step();
  // Watch one whole cycle from the first time the parts come up.
  while (!portal->activeSelf()) Step();
  const double shown = Now();
  EXPECT_EQ(g->creationPhase(), 1);
  const engine::Vec3 goal = g->wanderGoal();
  while (portal->activeSelf()) {
    ASSERT_EQ(g->wanderGoal(), goal) << "kept while the parts show";
    Step();
  }
  // Two phases of 2 s each: one before the creation and one after it.
  EXPECT_NEAR(Now() - shown, 4, kLate);
  EXPECT_EQ(g->creationPhase(), 0);
  EXPECT_NE(g->wanderGoal(), goal) << "the wait begins with a new wander goal";
  EXPECT_EQ(Units(), 1u);
}

TEST_F(UnitGeneratorTest, AtExactlyTheCapNothingIsMadeUntilOneFullCycleLater) {
  prefs->SetInt("UnitCap", 5);
  PlaceUnits(5);
  UnitGenerator* g = Generator();
  // No unit appears at this turn, so it has to be recognised by the phase and not by the count.
  const double refused = NextCreationTurn(*g);
  ASSERT_GT(refused, 0);
  EXPECT_EQ(Units(), 5u) << "the test is strictly less than the cap";
  EXPECT_EQ(g->creationPhase(), 2) << "the cycle goes on";
  // One unit falls right after the refused turn; there is no retry before the next cycle.
  for (const auto& o : scene().objects()) {
    if (o->name == "LevelUnit") {
      world.Destroy(o.get());
      break;
    }
  }
  // NextCreation has to start from a count of 4. Called before this step it would remember 5, and
  // the new unit, which only brings the count back to 5, would go unnoticed.
  Step();  // the removal takes effect at the end of the frame
  const double created = NextCreation();
  ASSERT_GT(created, 0);
  EXPECT_EQ(Units(), 5u);
  EXPECT_GE(created - refused, 4 + 10);  // "Normal": 2 + 2 + 10 to 15 s
  EXPECT_LE(created - refused, 4 + 15 + kLate);
}

TEST_F(UnitGeneratorTest, CapCountsEveryTaggedObjectWhicheverGeneratorMadeIt) {
  prefs->SetInt("UnitCap", 6);
  std::vector<UnitGenerator*> generators;
  for (int i = 0; i < 4; ++i) generators.push_back(Generator("Generator" + std::to_string(i)));
  PlaceUnits(2);
  // Each generator has a turn at least about every 19 s, so the four together have far more turns
  // than the four free places. The count stops at 6 because of the cap and not for lack of time.
  StepSeconds(180);
  EXPECT_EQ(Units(), 6u);
}

TEST_F(UnitGeneratorTest, UnitCapChangedWhileRunningCountsAtTheNextTurn) {
  prefs->SetInt("UnitCap", 2);
  PlaceUnits(2);
  UnitGenerator* g = Generator();
  ASSERT_GT(NextCreationTurn(*g), 0);
  EXPECT_EQ(Units(), 2u);
  prefs->SetInt("UnitCap", 3);  // raised between two turns
  ASSERT_GT(NextCreationTurn(*g), 0);
  EXPECT_EQ(Units(), 3u);
  prefs->SetInt("UnitCap", 3);
  ASSERT_GT(NextCreationTurn(*g), 0);
  EXPECT_EQ(Units(), 3u);
  // A turn makes one unit at most, however much room there is: a cap of 500 takes the count from 3
  // to 4 and no further.
  prefs->SetInt("UnitCap", 500);
  ASSERT_GT(NextCreationTurn(*g), 0);
  EXPECT_EQ(Units(), 4u);
}

TEST_F(UnitGeneratorTest, DifficultyCountsOnlyForGeneratorsThatStartAfterTheChange) {
  prefs->SetInt("Difficulty", 3);
  UnitGenerator* early = Generator("Early");
  // The difficulty is read when the generator starts. Without this step both generators would
  // start with 0.
  Step();
  prefs->SetInt("Difficulty", 0);
  UnitGenerator* late = Generator("Late");
  Step();
  EXPECT_EQ(early->startDifficulty(), 3);
  EXPECT_EQ(late->startDifficulty(), 0);
  // Each keeps the pace of the difficulty it started with: "Insane" 5 to 8 s, "Easy" 15 to 20 s.
  for (auto [g, waitMin, waitMax] : {std::tuple{early, 5.0, 8.0}, std::tuple{late, 15.0, 20.0}}) {
    for (int cycle = 0; cycle < 8; ++cycle) {
      while (g->creationPhase() != 2) Step();
      while (g->creationPhase() == 2) Step();
      // The loops above stop in the very frame that ended phase 2, when the due time has just been
      // set to now plus the wait. The bounds therefore need no allowance for late frames.
      const double wait = g->nextPhaseTime() - Now();
      EXPECT_GE(wait, waitMin);
      EXPECT_LE(wait, waitMax);
    }
  }
}

TEST_F(UnitGeneratorTest, FrozenPastItsDuePhaseRunsItOnTheFirstFrameAfterTheThaw) {
  for (int pending : {0, 1, 2}) {
    SCOPED_TRACE(pending);
    for (const auto& o : scene().objects()) world.Destroy(o.get());
    Step();
    UnitGenerator* g = Generator();
    Step();
    while (g->creationPhase() != pending) Step();
    const double due = g->nextPhaseTime();
    const size_t units = Units();
    const bool shown = portal->activeSelf();
    // The argument says whether the generator may run: false freezes it, true lets it go on.
    g->Freeze(false);
    // Whatever the pending phase, this ends about 30 s past its due time.
    StepSeconds(due - Now() + 30);  // long past the due time
    EXPECT_EQ(g->creationPhase(), pending) << "nothing runs while frozen";
    EXPECT_EQ(g->nextPhaseTime(), due) << "the due time is not moved";
    EXPECT_EQ(Units(), units);
    EXPECT_EQ(portal->activeSelf(), shown);
    g->Freeze(true);
    Step();
    // One step runs one phase, however late it is; the time lost is not made up by running several
    // at once.
    EXPECT_EQ(g->creationPhase(), (pending + 1) % 3) << "the due phase ran at once";
    EXPECT_EQ(Units(), units + (pending == 1 ? 1 : 0));
    // The parts come up when phase 0 ends, stay up through the creation, and go down when phase 2
    // ends.
    EXPECT_EQ(portal->activeSelf(), pending != 2);
  }
}

TEST_F(UnitGeneratorTest, NothingToCreateLetsTheCycleGoOn) {
  struct Case {
    const char* what;
    bool emptyList;
    bool noDropPoint;
  };
  for (const Case& c : {Case{"no unit templates", true, false}, Case{"no drop point", false, true},
                        Case{"neither", true, true}}) {
    SCOPED_TRACE(c.what);
    for (const auto& o : scene().objects()) world.Destroy(o.get());
    Step();
    UnitGenerator* g = Generator();
    if (c.emptyList) g->unitsToMake.clear();
    if (c.noDropPoint) g->dropPosition = nullptr;
    int turns = 0, shows = 0;
    bool wasShown = false;
    // At this difficulty 60 s is enough for three rounds even with the longest waits: the turns
    // then come near 7, 26 and 45 s, and the parts come up 2 s before each.
    const double end = Now() + 60;
    while (Now() < end) {
      const int was = g->creationPhase();
      Step();
      if (was == 1 && g->creationPhase() == 2) ++turns;
      if (portal->activeSelf() && !wasShown) ++shows;
      wasShown = portal->activeSelf();
    }
    EXPECT_GE(turns, 3) << "the cycle keeps turning";
    EXPECT_GE(shows, 3) << "and keeps showing its parts";
    EXPECT_EQ(Units(), 0u);
  }
}

TEST_F(UnitGeneratorTest, DropPointRemovedDuringTheLevelCreatesNothingFromThen) {
  UnitGenerator* g = Generator();
  ASSERT_GT(NextCreation(), 0);
  // The generator, its unit list and its cycle stay. The 60 s that follow hold at least three more
  // turns, each of which would make a unit if the drop point were still there.
  world.Destroy(g->dropPosition.Get());
  StepSeconds(60);
  EXPECT_EQ(Units(), 1u);
}

TEST_F(UnitGeneratorTest, UnitTemplateDrawnUniformlyFromTheList) {
  engine::GameObject* other = scene().CreateTemplate("Gnome");
  other->tag = "AIUnit";
  // The shortest waits give cycles of 9 to 12 s, so 20 minutes yield at least about 100 units and
  // at most about 134, well below the cap set next.
  prefs->SetInt("Difficulty", 3);
  prefs->SetInt("UnitCap", 500);
  UnitGenerator* g = Generator();
  g->unitsToMake = {unit, other};
  StepSeconds(60 * 20);
  int elves = 0, gnomes = 0;
  for (const auto& o : scene().objects()) {
    elves += o->name == "Elf";
    gnomes += o->name == "Gnome";
  }
  EXPECT_GT(elves + gnomes, 90);
  // An even draw gives each template about half. Asking for more than a third leaves room for
  // chance: of 114 units, 39 of each kind are enough.
  EXPECT_GT(elves, (elves + gnomes) / 3);
  EXPECT_GT(gnomes, (elves + gnomes) / 3);
}

TEST_F(UnitGeneratorTest, WithoutPreferencesTheDefaultsHold) {
  // A world without a preferences store reads "Difficulty" 1 and "UnitCap" 50.
  engine::World bare;
  bare.SetScene(std::make_unique<engine::Scene>("Bare"));
  engine::GameObject* t = bare.scene().CreateTemplate("Elf");
  t->tag = "AIUnit";
  engine::GameObject* o = bare.scene().CreateObject("Generator");
  auto* g = o->AddComponent<UnitGenerator>();
  g->unitsToMake = {t};
  g->dropPosition = o;
  // One place is left under the default cap. The 120 s below hold several turns, so a count of
  // exactly 50 shows that the first was allowed and the later ones refused.
  for (int i = 0; i < 49; ++i) bare.scene().CreateObject("LevelUnit")->tag = "AIUnit";
  bare.Step(kDt);
  EXPECT_EQ(g->startDifficulty(), 1);
  for (int i = 0; i < 60 * 120; ++i) bare.Step(kDt);
  EXPECT_EQ(bare.CountWithTag("AIUnit"), 50u);
}

// A travelling generator on a floor that covers the whole wander range.
class TravellingGeneratorTest : public UnitGeneratorTest {
 protected:
  TravellingGeneratorTest() {
    world.AddService(std::make_unique<engine::Physics>());
    nav = &world.AddService(std::make_unique<engine::Navigation>());
    engine::GameObject* floor = Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches 200 from the
    // origin each way, and the coarse cells keep a mesh of that size small.
    floor->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    floor->AddComponent<engine::NavMeshSettings>()->cellSize = 1;
    // The mesh is built from the scene's colliders, so the floor has to exist first. A constructor
    // cannot use ASSERT_TRUE, which returns from the function.
    EXPECT_TRUE(nav->BuildNavMesh(scene()));
  }
  UnitGenerator* Travelling() {
    UnitGenerator* g = Generator("Sleigh");
    // The agent is what makes the generator travel. It is added before the first step, so it is
    // there when the generator starts.
    agent = g->gameObject().AddComponent<engine::NavAgent>();
    agent->speed = 8;
    return g;
  }
  engine::Navigation* nav = nullptr;
  engine::NavAgent* agent = nullptr;
};

TEST_F(TravellingGeneratorTest, HeadsForItsGoalKeepingItsHeight) {
  UnitGenerator* g = Travelling();
  Step(2);
  const engine::Vec3 goal = g->wanderGoal();
  EXPECT_NEAR(goal.y, g->transform().position().y, 0.5f) << "a walker keeps its height";
  ASSERT_TRUE(agent->hasPath());
  // Heights are left out, and 1.5 allows for the destination being moved to the nearest point of a
  // mesh with cells of 1.
  EXPECT_LT(engine::Distance({agent->destination().x, 0, agent->destination().z}, {goal.x, 0, goal.z}), 1.5f);
  const float before = engine::Distance(g->transform().position(), goal);
  StepSeconds(3);
  // At speed 8 the agent could cover 24 in 3 s; 10 leaves room for speeding up and turning.
  EXPECT_LT(engine::Distance(g->transform().position(), goal), before - 10);
}

TEST_F(TravellingGeneratorTest, WithinFifteenOfItsGoalPicksAnotherAndGivesNoDestinationThatFrame) {
  UnitGenerator* g = Travelling();
  Step(2);
  const engine::Vec3 goal = g->wanderGoal();
  // Kept to show that the frame which picks a new goal leaves the agent's old destination alone.
  const engine::Vec3 heading = agent->destination();
  // Put the generator 14.9 from its goal; the agent follows its object.
  g->transform().SetPosition(goal + engine::Vec3(14.9f, 0, 0));
  Step();
  const engine::Vec3 next = g->wanderGoal();
  EXPECT_NE(next, goal) << "a new goal";
  EXPECT_EQ(agent->destination(), heading) << "no destination given in that frame";
  Step();
  EXPECT_LT(engine::Distance({agent->destination().x, 0, agent->destination().z}, {next.x, 0, next.z}), 1.5f)
      << "the new goal is given from the next frame";
}

TEST_F(TravellingGeneratorTest, AtFifteenOrMoreItKeepsItsGoal) {
  UnitGenerator* g = Travelling();
  Step(2);
  const engine::Vec3 goal = g->wanderGoal();
  // At speed 8 the agent moves about 0.13 in a frame, so from 15.5 it is still beyond 15 whether
  // the distance is measured before or after the move.
  g->transform().SetPosition(goal + engine::Vec3(0, 0, 15.5f));
  Step();
  EXPECT_EQ(g->wanderGoal(), goal);
}

TEST_F(TravellingGeneratorTest, FreezeStopsItWhereItStandsAndTheThawSendsItOn) {
  UnitGenerator* g = Travelling();
  StepSeconds(2);
  g->Freeze(false);
  const engine::Vec3 stopped = g->transform().position();
  // Checked without a step in between: Freeze itself has to send the agent to where it stands,
  // since a frozen generator gives no further destinations.
  EXPECT_LT(engine::Distance(agent->destination(), stopped), 1.5f);
  StepSeconds(5);
  EXPECT_LT(engine::Distance(g->transform().position(), stopped), 1.0f) << "stands where it was frozen";
  const engine::Vec3 goal = g->wanderGoal();
  g->Freeze(true);
  // The thaw also draws the new goal within the call, before another frame runs.
  EXPECT_NE(g->wanderGoal(), goal);
  StepSeconds(2);
  EXPECT_GT(engine::Distance(g->transform().position(), stopped), 5.0f) << "travels again";
}

}  // namespace
