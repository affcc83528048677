// Enemy units at work: the seek roll, guarding and waking, rising, wandering, hunting with the
// standoff, the speed law, the central part, projectiles and strikes, freezing and thawing, and
// a unit left without a target.
#include <cmath>

#include "enemies/enemy_fixture.h"
#include "enemies/helper.h"

namespace yftest {
namespace {

using engine::Vec3;
using yf::AIUnit;

// A seed whose first integer draw from 0..99 gives `roll`: the seek roll is the first draw a
// unit makes when it starts, so seeding the game's generator with it sets the roll.
uint64_t SeedForRoll(int roll) {
  // The search has no upper end, so `roll` must be a value the draw can give, 0 to 99; with 100 it
  // would not find a seed.
  for (uint64_t seed = 1;; ++seed) {
    engine::Random r(seed);
    if (r.Range(0, 100) == roll) return seed;
  }
}

// Adds waiting on the game clock to the enemy fixture. The tests depend on when a unit's checks
// fall due, so they measure in game time and not in counted frames.
class AIUnitBehaviour : public EnemyFixture {
 protected:
  // Steps until `done` holds or `seconds` have passed; returns whether it held.
  template <class F>
  bool StepUntil(double seconds, F done) {
    const double end = world.time().gameTime + seconds;
    // The condition is tested after a step, not before the first one, so one that already holds
    // still costs a frame. The limit is game time: with the clock stopped, the loop would end only
    // through `done`.
    while (world.time().gameTime < end) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  double Now() const { return world.time().gameTime; }
};

// The comparison is strict: a roll of 90 against 90 guards, 91 seeks. It follows that 99 shuts
// seeking off altogether, and that -1 is needed to let even a roll of 0 seek, since 0 against 0
// still does not.
TEST_F(AIUnitBehaviour, SeekRollMustExceedTheGuardProbability) {
  struct Case {
    int roll, gaurdProbability;
    bool seeks;
  };
  for (const Case c : {Case{90, 90, false}, Case{91, 90, true}, Case{99, 90, true}, Case{99, 99, false},
                       Case{0, 0, false}, Case{0, -1, true}}) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll << ", gaurdProbability " << c.gaurdProbability);
    AIUnit* u = Flyer({0, 5, 0});
    u->gaurdProbability = c.gaurdProbability;
    // Seeded after the unit is made and right before the step in which it starts, so that the seek
    // roll is the first number drawn. A draw in between would shift the roll.
    engine::GameRandom().Seed(SeedForRoll(c.roll));
    Step();
    EXPECT_EQ(u->isSeekMode(), c.seeks);
    // A unit that does not seek wanders from the start.
    EXPECT_EQ(u->isRandomMove(), !c.seeks);
    world.Destroy(&u->gameObject());
    Step();
  }
}

// The highest roll is 99, and it must exceed the probability, so no seed can give a seeker. Three
// hundred seeds sample that.
TEST_F(AIUnitBehaviour, WithNinetyNineNoUnitSeeks) {
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    AIUnit* u = Flyer({0, 5, 0});
    u->gaurdProbability = 99;
    engine::GameRandom().Seed(seed);
    Step();
    ASSERT_FALSE(u->isSeekMode()) << "seed " << seed;
    world.Destroy(&u->gameObject());
  }
}

TEST_F(AIUnitBehaviour, GuardSleepsWithPartsHiddenUntilThePlayerComesNearerThanTen) {
  Floor();
  // Half a unit outside the waking distance of ten, so the checks run and find the player too far
  // away.
  Player({0, 3, 10.5f});
  AIUnit* u = Flyer({0, 3, 0}, /*guarding=*/true);
  engine::GameObject* wings = Create("Wings", &u->gameObject());
  u->activateObjects = {wings};
  Step();
  EXPECT_FALSE(wings->activeSelf());

  StepSeconds(6);  // a dozen attack checks at 10.5
  EXPECT_TRUE(u->gaurdMode);
  EXPECT_FALSE(wings->activeSelf());
  EXPECT_TRUE(Body(u)->IsSleeping());
  EXPECT_NEAR(Position(u).y, 3, 1e-4f) << "a sleeping guard neither falls nor drifts";

  // The guard is not told of the move. It notices at its next periodic check, which comes every
  // half second, hence the limit of 0.5 s below.
  playerObject->transform().SetPosition({0, 3, 9.9f});
  const double moved = Now();
  ASSERT_TRUE(StepUntil(1, [&] { return !u->gaurdMode; }));
  EXPECT_LE(Now() - moved, 0.5 + 1e-6) << "woken at the next check";
  EXPECT_TRUE(wings->activeSelf());
  EXPECT_FALSE(Body(u)->useGravity);
}

// The player stands 5 away from the outset, well inside the waking distance, so the moment the
// guard wakes is the moment of its first check. Several seeds are tried because the delay is
// random.
TEST_F(AIUnitBehaviour, FirstAttackCheckComesTwoToFourSecondsAfterStart) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    engine::GameRandom().Seed(seed);
    Player({0, 3, 5});
    AIUnit* u = Flyer({0, 3, 0}, true);
    const double start = Now();
    ASSERT_TRUE(StepUntil(5, [&] { return !u->gaurdMode; }));
    EXPECT_GE(Now() - start, 2 - 1e-6);
    // The clock is read after a whole frame, so a check due at 4 s may be seen up to one frame,
    // 1/60 s, later.
    EXPECT_LE(Now() - start, 4 + 1.0 / 60);
    world.Destroy(playerObject);
    world.Destroy(&u->gameObject());
    Step();
  }
}

TEST_F(AIUnitBehaviour, HurtGuardWakesAtOnce) {
  // Far beyond the waking distance of ten, so nothing but the damage can wake the guard.
  Player({0, 3, 50});
  AIUnit* u = Flyer({0, 3, 0}, true);
  engine::GameObject* wings = Create("Wings", &u->gameObject());
  u->activateObjects = {wings};
  auto* d = u->gameObject().AddComponent<yf::Destroyable>();
  Step();
  d->TakeDamage(1, nullptr, nullptr, false, false);
  // No step lies between the damage and these checks: the waking happens inside TakeDamage itself,
  // not in the next frame.
  EXPECT_FALSE(u->gaurdMode);
  EXPECT_TRUE(wings->activeSelf());
  EXPECT_TRUE(u->isRiseMode());
}

TEST_F(AIUnitBehaviour, WokenFlyerClimbsAtOneUnitPerSecondToFourAndStopsDead) {
  Floor();
  Player({0, 1, 100});  // far off, so the flyer hardly tilts while it climbs
  AIUnit* u = Flyer({0, 1, 0}, true);
  Step();
  u->WakeUp();
  StepSeconds(1);
  // One second at one unit a second from height 1 gives 2.
  EXPECT_NEAR(Position(u).y, 2, 0.05f);
  EXPECT_NEAR(Body(u)->velocity().y, 1, 0.01f);
  ASSERT_TRUE(StepUntil(4, [&] { return !u->isRiseMode(); }));
  EXPECT_GE(Position(u).y, 4);
  // A frame of climbing adds 1/60, about 0.017, so the flyer may pass 4 by that much before it is
  // stopped; 0.05 leaves room for it.
  EXPECT_LT(Position(u).y, 4.05f);
  EXPECT_EQ(Body(u)->velocity(), Vec3(0)) << "stops dead on reaching the height";
}

// The climb ends at a height and not after a time, so a flyer that starts at 6 has nothing to
// climb and must not be sent down to 4 either.
TEST_F(AIUnitBehaviour, FlyerWokenAboveFourStopsClimbingOnItsFirstFrame) {
  Player({0, 1, 100});
  AIUnit* u = Flyer({0, 6, 0}, true);
  Step();
  u->WakeUp();
  Step();
  EXPECT_FALSE(u->isRiseMode());
  EXPECT_EQ(Body(u)->velocity(), Vec3(0));
}

// The square reaches 220 to each side of the origin in x and z. At 220.5 the flyer is outside, and
// it draws a new wander goal each frame until it is back.
TEST_F(AIUnitBehaviour, FlyerOutsideTheSquarePicksANewGoalEveryFrameUntilBackInside) {
  Player({0, 1, 0});
  AIUnit* u = Flyer({220.5f, 10, 0}, false, /*seeker=*/false);
  Step();
  ASSERT_TRUE(u->isRandomMove());
  for (int i = 0; i < 5; ++i) {
    const Vec3 before = u->wanderGoal();
    Step();
    EXPECT_NE(u->wanderGoal(), before) << "frame " << i;
    // Guards the premise of the loop: had the flyer drifted back inside, keeping its goal would be
    // right.
    EXPECT_GT(Position(u).x, 220);
  }
  // Back inside, and far from its goal, it keeps the goal.
  u->transform().SetPosition({200, 10, 200});
  Step();
  const Vec3 goal = u->wanderGoal();
  // Makes sure the flyer cannot arrive at its goal during the next five frames, which would be
  // another reason for a new one.
  ASSERT_GT(engine::Distance(Position(u), goal), 20);
  Step(5);
  EXPECT_EQ(u->wanderGoal(), goal);
  world.Destroy(&u->gameObject());
  Step();
  // Past any of the other three sides alike.
  for (const Vec3 outside : {Vec3(-220.5f, 10, 0), Vec3(0, 10, 220.5f), Vec3(0, 10, -220.5f)}) {
    SCOPED_TRACE(testing::Message() << outside.x << ", " << outside.z);
    AIUnit* v = Flyer(outside, false, /*seeker=*/false);
    Step();
    const Vec3 before = v->wanderGoal();
    Step();
    EXPECT_NE(v->wanderGoal(), before);
    world.Destroy(&v->gameObject());
    Step();
  }
}

TEST_F(AIUnitBehaviour, FlyerOnTheEdgeOfTheSquareIsStillInside) {
  Player({0, 1, 0});
  for (const Vec3 edge : {Vec3(220, 10, 0), Vec3(-220, 10, 0), Vec3(0, 10, 220), Vec3(0, 10, -220)}) {
    SCOPED_TRACE(testing::Message() << edge.x << ", " << edge.z);
    AIUnit* u = Flyer({0, 10, 0}, false, false);
    Step();
    ASSERT_TRUE(u->isRandomMove());
    u->transform().SetPosition(edge);
    // With its velocity cleared, nothing left over from wandering carries the flyer across the
    // edge before its position is judged.
    Body(u)->SetVelocity(Vec3(0));
    const Vec3 goal = u->wanderGoal();
    Step();
    EXPECT_EQ(u->wanderGoal(), goal);
    world.Destroy(&u->gameObject());
    Step();
  }
}

// A flyer's limit is a fixed 5: at 5.2 it wanders on, at 4.8 it hunts. With nonSeekDistance at 50,
// both places would count as near if that field were the one consulted.
TEST_F(AIUnitBehaviour, WanderingFlyerHuntsAPlayerNearerThanFive) {
  Player({0, 10, 0});
  AIUnit* u = Flyer({0, 10, 5.2f}, false, false);
  u->nonSeekDistance = 50;  // not what ends a flyer's wandering
  Step();
  ASSERT_TRUE(u->isRandomMove());
  EXPECT_TRUE(u->isRandomMove());
  u->transform().SetPosition({0, 10, 4.8f});
  Step();
  EXPECT_FALSE(u->isRandomMove());
}

TEST_F(AIUnitBehaviour, WanderingWalkerHuntsAPlayerNearerThanNonSeekDistance) {
  Floor();
  Player({0, 0, 20.5f});
  AIUnit* u = Walker({0, 0, 0}, false, false);
  Step();
  ASSERT_TRUE(u->isRandomMove());
  StepSeconds(0.5);
  EXPECT_TRUE(u->isRandomMove());
  // The walker has wandered for half a second, so the player is placed relative to where it stands
  // now and not to where it began.
  const Vec3 p = Position(u);
  playerObject->transform().SetPosition(p + Vec3(0, 0, 19.5f));
  Step();
  EXPECT_FALSE(u->isRandomMove());
  // Hunting from here: it heads for the player.
  StepSeconds(2);
  EXPECT_LT(engine::Distance(Position(u), playerObject->transform().position()), 19);
}

// The limit of 20 is strict: at exactly 20 the walker wanders on, at 19.99 it hunts.
TEST_F(AIUnitBehaviour, WanderingWalkerAtExactlyNonSeekDistanceKeepsWandering) {
  struct Case {
    float distance;
    bool wanders;
  };
  for (const Case c : {Case{20, true}, Case{19.99f, false}}) {
    SCOPED_TRACE(c.distance);
    Floor();
    Player({0, 0, 50});
    AIUnit* u = Walker({0, 0, 0}, false, false);
    Step();
    ASSERT_TRUE(u->isRandomMove());
    Agent(u)->speed = 0;  // it stays where it stands, so the distance is exact
    Step(3);
    const Vec3 p = Position(u);
    playerObject->transform().SetPosition(p + Vec3(0, 0, c.distance));
    // Adding the offset to an arbitrary position may round. This stops the test if the distance is
    // not exactly the one the case is about.
    ASSERT_EQ(engine::Distance(p, playerObject->transform().position()), c.distance);
    Step();
    EXPECT_EQ(u->isRandomMove(), c.wanders);
    // Clears the floor and the player along with the unit, because each case builds its own.
    for (const auto& o : scene().objects()) world.Destroy(o.get());
    Step();
  }
}

TEST_F(AIUnitBehaviour, WanderingWalkerWithinFifteenOfItsGoalPicksAnotherAndGivesNoDestinationThatFrame) {
  // The larger floor gives room for distant goals, and the player starts far beyond
  // nonSeekDistance, so that it does not end the wandering.
  Floor(400);
  Player({0, 0, 190});
  AIUnit* u = Walker({0, 0, 0}, false, false);
  Step(2);
  ASSERT_TRUE(u->isRandomMove());
  const Vec3 goal = u->wanderGoal();
  const Vec3 heading = Agent(u)->destination();
  // Heights are left out, since the destination lies on the navigation mesh and the goal need not.
  // The slack covers the shift from the goal to the mesh.
  ASSERT_LT(engine::Distance({heading.x, 0, heading.z}, {goal.x, 0, goal.z}), 1.5f);
  u->transform().SetPosition(goal + Vec3(0, 0, 15.5f));
  Step();
  ASSERT_EQ(u->wanderGoal(), goal) << "15.5 away it keeps its goal";
  u->transform().SetPosition(goal + Vec3(0, 0, 14.9f));
  Step();
  EXPECT_NE(u->wanderGoal(), goal) << "a new goal";
  // Picking a goal and heading for it are separate frames: the agent still holds the old
  // destination here.
  EXPECT_EQ(Agent(u)->destination(), heading) << "no destination given in that frame";
  EXPECT_TRUE(u->isRandomMove());
}

// Units released from guarding by hand stand still at their place, with no climb to make, so
// the distance to the player is exact when the frame step judges it.
TEST_F(AIUnitBehaviour, AtExactlyStandoffAFlyerStillMovesAndAWalkerStops) {
  Floor();
  Player({0, 0.5f, 0});
  AIUnit* flyer = Flyer({0, 4.5f, -3}, true);
  AIUnit* walker = Walker({10, 0, 0}, true);
  Body(flyer)->useGravity = false;
  Step(3);
  const Vec3 w = Position(walker);
  walker->transform().SetPosition(w);  // already on the mesh
  playerObject->transform().SetPosition(w + Vec3(0, 0, 5));
  // The offset to the player is 4 down and 3 along, a 3-4-5 triangle, so the distance is exactly 5
  // without rounding trouble. The two asserts below confirm it for both units.
  flyer->transform().SetPosition(w + Vec3(0, 4, 2));  // (0, 4, -3) from the player
  ASSERT_EQ(engine::Distance(Position(flyer), playerObject->transform().position()), 5.0f);
  ASSERT_EQ(engine::Distance(Position(walker), playerObject->transform().position()), 5.0f);
  flyer->gaurdMode = false;
  walker->gaurdMode = false;
  Step();
  EXPECT_GT(glm::length(Body(flyer)->velocity()), 0) << "a flyer stops only when strictly nearer";
  EXPECT_TRUE(Bool(walker, "PauseWalk")) << "a walker moves only when strictly farther";
  // A walker is halted by making its own place the destination, so the agent has nowhere left to
  // go.
  EXPECT_NEAR(engine::Distance(Agent(walker)->destination(), w), 0, 0.3f);

  // A hair nearer, the flyer stops too; a hair farther, the walker goes.
  flyer->transform().SetPosition(w + Vec3(0, 4, 2.03f));
  // The flyer is now 4 up and 2.98 along from the player, about 4.99 away and thus inside the
  // standoff, while the walker at 5.01 is just outside it.
  playerObject->transform().SetPosition(w + Vec3(0, 0, 5.01f));
  Step();
  EXPECT_EQ(Body(flyer)->velocity(), Vec3(0));
  EXPECT_TRUE(Bool(flyer, "PauseWalk"));
  EXPECT_FALSE(Bool(walker, "PauseWalk"));
  EXPECT_NEAR(engine::Distance(Agent(walker)->destination(), playerObject->transform().position()), 0, 0.3f);
}

TEST_F(AIUnitBehaviour, HuntingWalkerHoldsOffAtTheStandoffDistance) {
  Floor();
  Player({0, 1, 20});
  AIUnit* u = Walker({0, 0, 0});
  Step();
  StepSeconds(10);
  const float d = engine::Distance(Position(u), playerObject->transform().position());
  // The band is lopsided: the walker may come to rest up to 1.5 inside the standoff but hardly
  // outside it, as it must have closed in before it stops.
  EXPECT_LE(d, u->standoffDistance + 0.2f);
  EXPECT_GT(d, u->standoffDistance - 1.5f);
  EXPECT_TRUE(Bool(u, "PauseWalk"));
}

TEST_F(AIUnitBehaviour, SpeedLawFollowsTheRunningClock) {
  Player({0, 5, 100});
  AIUnit* u = Flyer({0, 5, 0}, true);
  Body(u)->useGravity = false;
  // Asleep (velocity 0) through frame 29; released for frame 30, at T = 0.5 s.
  Step(29);
  // Frame 30 at 60 frames a second falls at 0.5 s. The flag is cleared directly because WakeUp
  // would start a climb and set a velocity of its own.
  u->gaurdMode = false;
  Step();
  ASSERT_NEAR(Now(), 0.5, 1e-6);
  EXPECT_NEAR(glm::length(Body(u)->velocity()), 1, 1e-4f) << "0 + 2 × 0.5";
  // From T = 2 s on the clamp holds it at `speed`, from rest too.
  StepSeconds(1.6);
  // Guarding again brings the velocity back to 0 at a little over 2 s. On release the law gives 0
  // + 2 × 2.1, about 4.2, cut to 4: it reads the running clock and not the time since release, so
  // a unit at rest reaches full speed in a single frame.
  u->gaurdMode = true;
  Step();
  ASSERT_EQ(Body(u)->velocity(), Vec3(0));
  u->gaurdMode = false;
  Step();
  EXPECT_NEAR(glm::length(Body(u)->velocity()), 4, 1e-4f);
  StepSeconds(1);
  EXPECT_NEAR(glm::length(Body(u)->velocity()), 4, 1e-3f);
}

TEST_F(AIUnitBehaviour, HuntingFlyerLeadsThePlayerFourUnitsAboveIt) {
  Player({0, 1, 30});
  AIUnit* u = Flyer({0, 5, 0});
  StepSeconds(8);
  const Vec3 p = Position(u);
  // The player is at height 1, and four above it is 5, the flyer's own height, so it should
  // neither climb nor sink on the way.
  EXPECT_NEAR(p.y, 5, 0.5f);
  EXPECT_LT(engine::Distance(p, playerObject->transform().position()), 6);
}

TEST_F(AIUnitBehaviour, HuntingFlyerHeadsStraightForATargetThatIsNoPlayer) {
  engine::GameObject* target = Create("Snowman");
  target->tag = "Player";  // found as the target, but with no CustomPlayer on it
  target->transform().SetPosition({0, 1, 30});
  AIUnit* u = Flyer({0, 5, 0});
  StepSeconds(1);
  const Vec3 toTarget = glm::normalize(target->transform().position() - Position(u));
  EXPECT_GT(glm::dot(u->transform().forward(), toTarget), 0.999f) << "aimed at the target itself, not above it";
  StepSeconds(7);
  // Down from 5. Had it kept four units above the target, as it does with a player, it would still
  // be at 5.
  EXPECT_LT(Position(u).y, 2.5f);
  EXPECT_LT(engine::Distance(Position(u), target->transform().position()), 6);
}

TEST_F(AIUnitBehaviour, FarNonSeekerKeepsItsVelocityAndStillTurnsToMeetThePlayer) {
  Player({30, 5, 0});
  AIUnit* u = Flyer({0, 5, 0}, true, false);
  Body(u)->useGravity = false;
  Step();
  u->gaurdMode = false;  // hunting, not wandering, 30 > nonSeekDistance away
  // Pointed away from the player's direction and with gravity off, so any change of speed or
  // heading made by the unit would show.
  Body(u)->SetVelocity({0, 0, -1});
  Step();
  StepSeconds(2);
  EXPECT_LT(engine::Distance(Body(u)->velocity(), Vec3(0, 0, -1)), 1e-4f) << "its speed is not set from afar";
  // The meeting point depends on the unit's own drift as well, so it is worked out again from the
  // present position and velocity and differs slightly from where the player stands.
  const Vec3 meeting =
      yf::Helper::FirstOrderIntercept(Position(u), Body(u)->velocity(), u->speed, playerObject->transform().position(), Vec3(0));
  EXPECT_GT(glm::dot(u->transform().forward(), glm::normalize(meeting - Position(u))), 0.999f)
      << "it turns to meet the player all the same";
}

TEST_F(AIUnitBehaviour, CentralPartTurnsToThePlayerIndependentlyOfTheBody) {
  Player({10, 0, 10});
  AIUnit* u = Flyer({0, 8, 0});
  u->standoffDistance = 100;  // the body stays where it is
  engine::GameObject* turret = Create("Turret", &u->gameObject());
  u->centralRotator = turret;
  StepSeconds(3);
  const Vec3 toPlayer = glm::normalize(playerObject->transform().position() - turret->transform().position());
  EXPECT_GT(glm::dot(turret->transform().forward(), toPlayer), 0.999f) << "pitch included";
  // The player is 8 below and about 14 away on the level, so the direct line slopes by about
  // -0.49. A part that turned about the vertical alone would stay near 0.
  EXPECT_LT(turret->transform().forward().y, -0.4f);
}

TEST_F(AIUnitBehaviour, FlyerAndCentralPartTurnTwiceTheFrameDeltaOfTheWayEachFrame) {
  Player({30, 8, 0});  // a quarter turn to the right, level
  AIUnit* u = Flyer({0, 8, 0});
  u->standoffDistance = 100;
  engine::GameObject* turret = Create("Turret", &u->gameObject());
  u->centralRotator = turret;
  Step();
  const float turned = engine::AngleBetween(u->transform().forward(), Vec3(0, 0, 1));
  // In one frame the body covers 2 × 1/60 of the 90 degrees, which is 3. The part is carried along
  // by those 3 and adds about 3 of its own, hence twice the angle below.
  EXPECT_NEAR(turned, 90 * 2 / 60.0f, 0.05f) << "rotationSpeed 2 × 1/60 of the quarter turn";
  EXPECT_NEAR(engine::AngleBetween(turret->transform().forward(), Vec3(0, 0, 1)), 2 * turned, 0.3f)
      << "the part turns on its own, on top of the body";
}

TEST_F(AIUnitBehaviour, CentralPartFacesWhereAMovingPlayerIsNotWhereItWillBe) {
  Player({10, 0, 10});
  auto* body = playerObject->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  body->SetVelocity({1, 0, 0});
  AIUnit* u = Flyer({0, 8, 0});
  u->standoffDistance = 100;
  engine::GameObject* turret = Create("Turret", &u->gameObject());
  u->centralRotator = turret;
  StepSeconds(3);
  const Vec3 toPlayer = glm::normalize(playerObject->transform().position() - turret->transform().position());
  // The part eases towards a target that keeps moving and so trails it by a little. Four degrees
  // allow for that lag yet stay far from the meeting point.
  EXPECT_LT(engine::AngleBetween(turret->transform().forward(), toPlayer), 4.0f)
      << "the meeting point lies some twenty degrees ahead";
}

TEST_F(AIUnitBehaviour, NonSeekerFarAwayDoesNotTurnItsCentralPart) {
  Player({0, 0, 30});
  AIUnit* u = Flyer({0, 8, 0}, true, false);
  Step();
  u->gaurdMode = false;  // hunting, not wandering, 30 > nonSeekDistance away
  engine::GameObject* turret = Create("Turret", &u->gameObject());
  // Turned to face along x while the player lies along z, so even a small turn towards the player
  // would show.
  turret->transform().SetRotation(engine::FromEuler({0, 90, 0}));
  u->centralRotator = turret;
  StepSeconds(2);
  EXPECT_GT(glm::dot(turret->transform().forward(), Vec3(1, 0, 0)), 0.999f);
}

TEST_F(AIUnitBehaviour, ShotsLeaveFromFirePointsInTurnOnTeamTwoLedAtTheMeetingPoint) {
  Player({0, 10, 12});
  auto* body = playerObject->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  body->SetVelocity({5, 0, 0});
  AIUnit* u = Flyer({0, 10, 0});
  u->standoffDistance = 50;  // holds still: its own velocity stays zero
  u->primaryWeapon = ShotTemplate(10, /*team=*/0);
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    engine::GameObject* fp = Create("FirePoint", &u->gameObject());
    fp->transform().SetLocalPosition({x, 0, 0.5f});
    u->firePoints.push_back(fp);
  }
  // The unit's own first attack check comes no sooner than 2 s after its start, so after two
  // frames no shot but those fired by hand below can exist.
  Step(2);
  ASSERT_EQ(Body(u)->velocity(), Vec3(0));

  const Vec3 targetPosition = playerObject->transform().position();
  const Vec3 targetVelocity = body->velocity();
  ASSERT_EQ(targetVelocity, Vec3(5, 0, 0));
  const int order[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(u->nextFirePoint(), order[i]);
    // Read before firing, because firing moves the turn on to the next point. No step runs inside
    // the loop, so the muzzles and the target stay put for all four shots.
    const Vec3 muzzle = u->firePoints[order[i]]->transform().position();
    u->HandleFiring();
    const auto shots = Live("Icicle");
    ASSERT_EQ(shots.size(), size_t(i + 1));
    engine::GameObject* shot = shots.back();
    EXPECT_EQ(shot->transform().position(), muzzle);
    EXPECT_EQ(shot->GetComponent<yf::Shot>()->shotTeam, 2);
    const Vec3 v = shot->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(v), 10, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(v), shot->transform().forward()), 0.9999f);
    // Shot and player reach the same point at the same time.
    const Vec3 aim = yf::Helper::FirstOrderIntercept(muzzle, Vec3(0), 10, targetPosition, targetVelocity);
    // Distance over shot speed is the flight time. For the middle muzzle, some 11.5 from the
    // player's line, it is about 1.3 s, in which the player at 5 a second covers over 6 units.
    const float t = engine::Distance(aim, muzzle) / 10;
    EXPECT_GT(aim.x, targetPosition.x + 1) << "led, not aimed at the present position";
    const Vec3 miss = (muzzle + v * t) - (targetPosition + targetVelocity * t);
    EXPECT_LT(glm::length(miss), 1e-3f);
  }
  EXPECT_EQ(scene().FindTemplate("Icicle")->GetComponent<yf::Shot>()->shotTeam, 0) << "the template keeps its team";
}

TEST_F(AIUnitBehaviour, AMovingUnitsShotFliesAtShotSpeedWithoutTheUnitsOwnVelocity) {
  Player({0, 10, 14});
  AIUnit* u = Flyer({0, 10, 0});
  u->primaryWeapon = ShotTemplate(10);
  engine::GameObject* muzzle = Create("FirePoint", &u->gameObject());
  u->firePoints = {muzzle};
  // Long enough to get up speed, and still short of the first attack check at 2 s, so the single
  // shot found below is the one fired by hand.
  StepSeconds(1.5);
  const Vec3 own = Body(u)->velocity();
  ASSERT_GT(glm::length(own), 2) << "the unit flies at the player";
  const Vec3 from = muzzle->transform().position();
  u->HandleFiring();
  const auto shots = Live("Icicle");
  ASSERT_EQ(shots.size(), 1u);
  const Vec3 v = shots[0]->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(glm::length(v), 10, 1e-3f);
  // The unit's own velocity enters the choice of the aiming point but is not added to the shot,
  // whose speed stays at 10.
  const Vec3 aim = yf::Helper::FirstOrderIntercept(from, own, 10, playerObject->transform().position(), Vec3(0));
  EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(aim - from)), 0.9999f);
}

TEST_F(AIUnitBehaviour, ShotsLeadATargetThatWalksOnTheNavigationMesh) {
  Floor();
  Player({0, 0, 12});
  auto* walker = playerObject->AddComponent<engine::NavAgent>();
  walker->speed = 3;
  AIUnit* u = Flyer({0, 1, 0});
  u->standoffDistance = 50;
  u->primaryWeapon = ShotTemplate(10);
  engine::GameObject* muzzle = Create("FirePoint", &u->gameObject());
  u->firePoints = {muzzle};
  Step();
  walker->SetDestination({30, 0, 12});
  // Gives the agent time to get going. Its velocity is read afterwards, as the lead is computed
  // from the present velocity and not from the speed it is set to.
  StepSeconds(1);
  const Vec3 targetVelocity = walker->velocity();
  ASSERT_GT(glm::length(targetVelocity), 2);
  const Vec3 from = muzzle->transform().position();
  const Vec3 aim = yf::Helper::FirstOrderIntercept(from, Vec3(0), 10, playerObject->transform().position(), targetVelocity);
  u->HandleFiring();
  const auto shots = Live("Icicle");
  ASSERT_EQ(shots.size(), 1u);
  const Vec3 v = shots[0]->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(aim - from)), 0.9999f) << "led by the agent's velocity";
}

TEST_F(AIUnitBehaviour, DestroyedFirePointIsDroppedAtItsTurnWithoutFiring) {
  Player({0, 10, 8});
  AIUnit* u = Flyer({0, 10, 0});
  u->standoffDistance = 50;
  u->primaryWeapon = ShotTemplate(20);
  engine::GameObject* a = Create("A", &u->gameObject());
  engine::GameObject* b = Create("B", &u->gameObject());
  u->firePoints = {a, b};
  Step();
  u->HandleFiring();  // from A
  world.Destroy(b);
  // After this step the fire point is really gone, while its entry stays in the list until its
  // turn comes: the removal happens in HandleFiring and uses up that turn.
  Step();
  u->HandleFiring();  // B's turn: dropped, nothing fired
  EXPECT_EQ(Live("Icicle").size(), 1u);
  EXPECT_EQ(u->firePoints.size(), 1u);
  u->HandleFiring();  // from A again
  EXPECT_EQ(Live("Icicle").size(), 2u);

  u->firePoints.clear();
  u->HandleFiring();
  EXPECT_EQ(Live("Icicle").size(), 2u) << "no fire points, no shots";
}

TEST_F(AIUnitBehaviour, NoShotsBeyondFiringRange) {
  Player({0, 10, 15});
  AIUnit* u = Flyer({0, 10, 0});
  u->standoffDistance = 50;
  u->primaryWeapon = ShotTemplate(20);
  u->firePoints = {Create("Muzzle", &u->gameObject())};
  Step();
  u->HandleFiring();
  EXPECT_TRUE(Live("Icicle").empty()) << "15 is not nearer than firingRange 15";
}

TEST_F(AIUnitBehaviour, StrikeCostsOneHundredPerCheckAndAttackEndsAfterAFifthOfASecond) {
  Floor();
  // About 2.7 from the walker, counting the height: inside the firing range of 3 and outside the
  // standoff of 2.
  yf::CustomPlayer* player = Player({0, 1, 2.5f});
  AIUnit* u = Walker({0, 0, 0});
  u->physicalAttack = true;
  u->standoffDistance = 2;
  u->firingRange = 3;
  // The first check comes at 4 s at the latest, so 4.1 s is enough to see the first strike.
  ASSERT_TRUE(StepUntil(4.1, [&] { return player->health < 2000; }));
  const double firstStrike = Now();
  EXPECT_EQ(player->health, 1900);
  EXPECT_TRUE(Bool(u, "Attack"));
  ASSERT_TRUE(StepUntil(1, [&] { return !Bool(u, "Attack"); }));
  EXPECT_GT(Now() - firstStrike, 0.2 - 1e-6);
  // The flag is seen to fall only after a frame has ended, so a frame and a half is allowed on top
  // of the 0.2 s.
  EXPECT_LE(Now() - firstStrike, 0.2 + 1.5 / 60);
  // One strike per check, every half second.
  StepUntil(1.9 - (Now() - firstStrike), [] { return false; });
  // Checks follow 0.5, 1.0 and 1.5 s after the first strike. The one at 2.0 lies past the 1.9 s
  // waited, which leaves three more strikes.
  EXPECT_EQ(player->health, 1900 - 3 * 100);
}

TEST_F(AIUnitBehaviour, StrikeWithoutAnAnimatorStillHurts) {
  yf::CustomPlayer* player = Player({0, 1, 2});
  AIUnit* u = Flyer({0, 1, 0});
  u->physicalAttack = true;
  u->animator = nullptr;
  Step();
  u->HandleFiring();
  EXPECT_EQ(player->health, 1900);
  // Without an animator there is no Attack flag to take back, so no delayed call may be left
  // waiting.
  EXPECT_FALSE(u->IsInvoking("StopAttack"));
}

TEST_F(AIUnitBehaviour, HuntedFrozenAndThawedUnitWandersAgain) {
  Player({0, 5, 10});
  AIUnit* u = Flyer({0, 5, 0});
  u->standoffDistance = 3;
  u->primaryWeapon = ShotTemplate(20);
  u->firePoints = {Create("Muzzle", &u->gameObject())};
  auto* d = u->gameObject().AddComponent<yf::Destroyable>();
  d->freezable = true;
  d->frozenHealth = 1;
  StepSeconds(1);
  ASSERT_FALSE(u->isRandomMove());

  d->TakeDamage(2, nullptr, nullptr, false, true);  // a freezing beam
  ASSERT_TRUE(u->isFrozen());
  const engine::Quat heading = u->transform().rotation();
  // Outlasts the latest first check at 4 s, and the player stands within firing range, so a unit
  // that still attacked would have fired by now.
  StepSeconds(5);
  EXPECT_TRUE(Live("Icicle").empty()) << "a frozen unit never attacks";
  // A quaternion and its negative are the same rotation, so the sign of the product is dropped
  // before comparing.
  EXPECT_GT(std::fabs(glm::dot(u->transform().rotation(), heading)), 0.99999f) << "nor turns";

  // Called with true on a frozen unit, this thaws it. The unit was hunting before, yet it comes
  // back wandering.
  u->Freeze(true);
  EXPECT_FALSE(u->isFrozen());
  EXPECT_TRUE(u->isRandomMove());
  // A wandering flyer turns to hunting when a player comes nearer than 5, so the player is taken
  // out of reach for the three seconds below.
  playerObject->transform().SetPosition({0, 5, -100});  // out of its way
  StepSeconds(3);
  EXPECT_TRUE(u->isRandomMove());
  const Vec3 toGoal = glm::normalize(u->wanderGoal() - Position(u));
  EXPECT_GT(glm::dot(u->transform().forward(), toGoal), 0.95f) << "heading for its wander goal";
}

TEST_F(AIUnitBehaviour, UnitWithoutATargetStandsStillAndNeverAttacks) {
  Floor();
  AIUnit* flyer = Flyer({0, 5, 0});
  flyer->primaryWeapon = ShotTemplate(20);
  flyer->firePoints = {Create("Muzzle", &flyer->gameObject())};
  // A range this large rules out distance as the reason for the silence: if no shot appears, it is
  // because there is no target.
  flyer->firingRange = 1e6f;
  AIUnit* walker = Walker({5, 0, 0});
  // Shows that the lack of a target actively stops a moving unit within one frame, rather than
  // leaving it to coast.
  Body(flyer)->SetVelocity({3, 0, 0});
  Step();
  EXPECT_EQ(flyer->currentTarget(), nullptr);
  EXPECT_EQ(Body(flyer)->velocity(), Vec3(0));
  EXPECT_TRUE(Bool(flyer, "PauseWalk"));
  EXPECT_TRUE(Bool(walker, "PauseWalk"));
  const Vec3 w = Position(walker);
  StepSeconds(5);
  EXPECT_LT(engine::Distance(Position(walker), w), 0.1f);
  // Even if one frame's travel at 3 a second slips through before the stop, that is 0.05 and
  // within the limit.
  EXPECT_LT(engine::Distance(Position(flyer), Vec3(0, 5, 0)), 0.1f);
  EXPECT_TRUE(Live("Icicle").empty());
}

TEST_F(AIUnitBehaviour, UnitWhosePlayerIsGoneStopsHunting) {
  Player({0, 5, 30});
  AIUnit* u = Flyer({0, 5, 0});
  StepSeconds(3);
  ASSERT_GT(glm::length(Body(u)->velocity()), 1);
  world.Destroy(playerObject);
  // The unit must cope with its target vanishing in mid-hunt: it lets go of the reference and
  // cancels the speed it had, without any call from outside.
  Step(2);
  EXPECT_EQ(u->currentTarget(), nullptr);
  EXPECT_EQ(Body(u)->velocity(), Vec3(0));
}

}  // namespace
}  // namespace yftest
