// Shots on their own: timed removal, walls, meeting other shots, and the explosion they leave.
#include "combat/shot.h"

#include "combat_fixture.h"

namespace {

using yf::Shot;

class ShotTest : public yftest::CombatFixture {
 protected:
  ShotTest() { Template("Boom"); }

  // Both switches are set before the shot's first step. The template Boom has to exist in the
  // current scene, or the lookup has nothing to find.
  Shot* ExplodingShot(bool onWall, bool onDestroy, const std::string& name = "Shot") {
    Shot* s = MakeShot(5, 0, nullptr, name);
    s->shotExplosion = scene().FindTemplate("Boom");
    s->destroyOnWall = onWall;
    s->explodeOnDestroy = onDestroy;
    return s;
  }
  engine::GameObject* Wall() {
    engine::GameObject* w = Create("Wall");
    w->tag = "Wall";
    return w;
  }
};

TEST_F(ShotTest, TimedShotGoesAfterItsLifetimeAndLeavesItsExplosionWhereItWas) {
  Shot* s = ExplodingShot(false, true);
  s->destroyByTime = true;
  s->destroyTime = 1.5f;
  s->transform().SetPosition({3, 4, 5});
  // The shot removes itself, so its end is followed through a handle.
  engine::ObjectHandle shot = &s->gameObject();
  Step();  // start
  const double started = world.time().gameTime;
  // Just short of the 1.5 s lifetime: the shot must still be there and must not have exploded
  // early.
  StepSeconds(1.4);
  EXPECT_TRUE(shot);
  EXPECT_EQ(Live("Boom"), 0u);
  while (shot) Step();
  EXPECT_NEAR(world.time().gameTime - started, 1.5, 2 * kFrameDelta);
  ASSERT_EQ(Live("Boom"), 1u);
  // The explosion is the newest object, so it is the last in the scene's list.
  EXPECT_EQ(scene().objects().back()->transform().position(), engine::Vec3(3, 4, 5));
}

TEST_F(ShotTest, AParentedShotExplodesWhereItStandsInTheWorld) {
  engine::GameObject* carrier = Create("Carrier");
  carrier->transform().SetPosition({10, 0, 0});
  Shot* s = ExplodingShot(false, true);
  s->gameObject().SetParent(carrier, false);
  // The carrier stands at x 10 and the shot at local (0, 1, 0), so the explosion belongs at (10,
  // 1, 0). Using the local position by mistake would put it at x 0.
  s->transform().SetLocalPosition({0, 1, 0});
  Step();
  world.Destroy(&s->gameObject());
  Step();
  ASSERT_EQ(Live("Boom"), 1u);
  const engine::Vec3 at = scene().objects().back()->transform().position();
  EXPECT_NEAR(at.x, 10, 1e-5);
  EXPECT_NEAR(at.y, 1, 1e-5);
}

TEST_F(ShotTest, WallRules) {
  // Hitting a wall matters only with destroyOnWall, which removes the shot and leaves one
  // explosion; explodeOnDestroy adds another for the removal itself.
  struct Case {
    bool onWall, onDestroy;
    bool removed;
    size_t explosions;
  } cases[] = {
      {false, false, false, 0},  // walls do not stop ordinary shots
      {true, false, true, 1},
      {false, true, false, 0},  // not removed, so nothing to explode yet
      {true, true, true, 2},    // the wall hit and the removal each leave one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "destroyOnWall " << c.onWall << " explodeOnDestroy " << c.onDestroy);
    Shot* s = ExplodingShot(c.onWall, c.onDestroy);
    engine::GameObject* wall = Wall();
    Step();
    engine::ObjectHandle shot = &s->gameObject();
    Touch(*shot.Get(), *wall);
    Step();
    EXPECT_EQ(!shot, c.removed);
    EXPECT_EQ(Live("Boom"), c.explosions);
    EXPECT_EQ(Live("Wall"), 1u);
    // A fresh scene drops the explosions of this case, so the next count starts at zero. Templates
    // belong to the scene, so Boom has to be made again.
    world.SetScene(std::make_unique<engine::Scene>("Next"));
    Template("Boom");
  }
}

TEST_F(ShotTest, ShotsThatMeetBothVanishWhateverTheirTeamsAndEachLeavesItsExplosion) {
  Shot* mine = ExplodingShot(false, true, "PlayerShot");
  Shot* theirs = ExplodingShot(false, true, "EnemyShot");
  // The shots are put on different teams, yet they must cancel each other out like any other pair.
  theirs->shotTeam = 2;
  Step();
  Touch(mine->gameObject(), theirs->gameObject());
  Step();
  EXPECT_EQ(Live("PlayerShot"), 0u);
  EXPECT_EQ(Live("EnemyShot"), 0u);
  EXPECT_EQ(Live("Boom"), 2u);
}

TEST_F(ShotTest, OnlyOneSideOfAMeetingNeedsToHearOfIt) {
  Shot* a = MakeShot(5, 0, nullptr, "A");
  Shot* b = MakeShot(5, 0, nullptr, "B");
  Step();
  // Only one collision message is sent, with A as its receiver, and that must be enough to remove
  // B too.
  world.SendCollisionEnter(a->gameObject(), b->gameObject());
  Step();
  EXPECT_EQ(Live("A") + Live("B"), 0u);
}

TEST_F(ShotTest, UnloadingTheSceneLeavesNoExplosionsAndNoWarnings) {
  ExplodingShot(false, true);
  Step();
  // The shot is set to explode on removal, but replacing the scene removes it as well. Creating an
  // explosion at that moment must not be attempted, and the empty log is the evidence.
  world.SetScene(std::make_unique<engine::Scene>("Next"));
  EXPECT_TRUE(engine::Log::Entries().empty());
}

}  // namespace
