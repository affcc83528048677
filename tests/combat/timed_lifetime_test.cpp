// The timed-lifetime pieces: DestroyByTime, and CreateObjectOnDestroy with its frozen and
// no-spawn flags.
#include "combat/create_object_on_destroy.h"
#include "combat/destroy_by_time.h"
#include "combat_fixture.h"

namespace {

using yf::CreateObjectOnDestroy;

class TimedLifetimeTest : public yftest::CombatFixture {
 protected:
  TimedLifetimeTest() {
    stump = Template("Stump");
    // The spawned copy should keep only the height 0.25 and the rotation; x 100 and z -7 are there
    // to be replaced, and would show up if they were copied.
    stump->transform().SetPosition({100, 0.25f, -7});
    stump->transform().SetRotation(engine::AngleAxis(30, engine::kUp));
  }

  // Gives a spawner that leaves a Stump behind. Tests set its position and flags afterwards, and
  // the timer runs from its first step.
  CreateObjectOnDestroy* Spawner(float destroyTime, engine::GameObject* parent = nullptr) {
    auto* s = Create("Tree", parent)->AddComponent<CreateObjectOnDestroy>();
    s->createObject = stump;
    s->destroyTime = destroyTime;
    return s;
  }
  // Returns the first living Stump in the scene, or null if nothing was spawned.
  engine::GameObject* SpawnedStump() {
    for (const auto& o : scene().objects()) {
      if (o->name == "Stump" && o->life()) return o.get();
    }
    return nullptr;
  }

  engine::GameObject* stump = nullptr;
};

TEST_F(TimedLifetimeTest, DestroyByTimeRemovesItsObjectAfterItsLifetime) {
  auto* timer = Create("Smoke")->AddComponent<yf::DestroyByTime>();
  engine::ObjectHandle smoke = &timer->gameObject();
  Step();
  const double started = world.time().gameTime;
  while (smoke) Step();
  // No lifetime is set, so this also fixes the default of one second, within two frames.
  EXPECT_NEAR(world.time().gameTime - started, 1.0, 2 * kFrameDelta);
}

TEST_F(TimedLifetimeTest, TimedOutSpawnerLeavesTheTemplateAtItsStoredHeightAndRotation) {
  CreateObjectOnDestroy* s = Spawner(3);
  s->transform().SetPosition({4, 9, 6});
  engine::ObjectHandle tree = &s->gameObject();
  Step();
  // Checked at 2.9 s and again at 3.1 s, either side of the three-second lifetime.
  StepSeconds(2.9);
  EXPECT_TRUE(tree);
  StepSeconds(0.2);
  EXPECT_FALSE(tree);
  engine::GameObject* left = SpawnedStump();
  ASSERT_NE(left, nullptr);
  const engine::Vec3 p = left->transform().position();
  // x and z come from the spawner and y from the template, so (4, 9, 6) and a stored height of
  // 0.25 give (4, 0.25, 6).
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 0.25f);
  EXPECT_FLOAT_EQ(p.z, 6);
  EXPECT_NEAR(left->transform().eulerAngles().y, 30, 1e-3);
}

TEST_F(TimedLifetimeTest, StartDetachesItFromAMovingParent) {
  engine::GameObject* cart = Create("Cart");
  CreateObjectOnDestroy* s = Spawner(3, cart);
  s->transform().SetLocalPosition({0, 1, 0});
  Step();
  EXPECT_EQ(s->gameObject().parent(), nullptr);
  cart->transform().SetPosition({50, 0, 0});
  // The cart was at its starting place when the spawner let go, so the world position stays (0, 1,
  // 0); a spawner still attached would have moved to x 50.
  EXPECT_EQ(s->transform().position(), engine::Vec3(0, 1, 0));
}

TEST_F(TimedLifetimeTest, FrozenSpawnerNeverRunsOutButStillSpawnsWhenRemovedOtherwise) {
  CreateObjectOnDestroy* s = Spawner(1);
  engine::ObjectHandle tree = &s->gameObject();
  Step();
  // Set after the start, when the one-second timer is already running, so the flag must also hold
  // back a timer under way.
  s->frozen = true;
  StepSeconds(5);
  EXPECT_TRUE(tree);
  // Freezing stops only the timeout; removal by any other route still leaves the stump.
  world.Destroy(tree.Get());
  Step();
  EXPECT_NE(SpawnedStump(), nullptr);
}

TEST_F(TimedLifetimeTest, NoSpawnLeavesNothing) {
  CreateObjectOnDestroy* s = Spawner(1);
  Step();
  // The object still times out after one second, but its removal must not create anything.
  s->noSpawn = true;
  StepSeconds(1.5);
  EXPECT_EQ(SpawnedStump(), nullptr);
}

TEST_F(TimedLifetimeTest, TimerStandsStillWhileTheGameIsPaused) {
  CreateObjectOnDestroy* s = Spawner(1);
  engine::ObjectHandle tree = &s->gameObject();
  Step();
  world.SetTimeScale(0);
  // Frames go by but game time does not, so the timer must count scaled time rather than frames.
  Step(200);
  EXPECT_TRUE(tree);
  world.SetTimeScale(1);
  // The full second is still due after the pause, and 1.1 s covers it.
  StepSeconds(1.1);
  EXPECT_FALSE(tree);
}

}  // namespace
