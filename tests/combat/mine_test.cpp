// Mines: only enemy units set them off, the fuse burns once, and the blast takes the mine's
// parent as the object to credit.
#include "combat/mine.h"

#include "combat/mine_explosion.h"
#include "combat_fixture.h"
#include "enemies/ai_unit.h"

namespace {

using yf::Mine;

class MineTest : public yftest::CombatFixture {
 protected:
  // Puts a started mine at (5, 0, 5) with a blast template that carries a MineExplosion. The
  // closing step lets the mine start before a test touches it.
  MineTest() {
    blast = Template("MineBlast");
    blast->AddComponent<yf::MineExplosion>();
    mine = Create("Mine")->AddComponent<Mine>();
    mine->explosion = blast;
    mine->transform().SetPosition({5, 0, 5});
    Step();
  }
  engine::GameObject* Unit(const std::string& name) {
    engine::GameObject* u = Create(name);
    u->AddComponent<yf::AIUnit>();
    return u;
  }
  // Returns the first living object named MineBlast, or null when there is none, which is how
  // tests see that nothing went off.
  engine::GameObject* Blast() {
    for (const auto& o : scene().objects()) {
      if (o->name == "MineBlast" && o->life()) return o.get();
    }
    return nullptr;
  }

  engine::GameObject* blast = nullptr;
  Mine* mine = nullptr;
};

TEST_F(MineTest, SecondUnitNeitherRestartsNorShortensTheFuse) {
  // The mine is destroyed when it goes off, so the loop below watches a handle instead of the raw
  // pointer.
  engine::ObjectHandle self = &mine->gameObject();
  const double first = world.time().gameTime;
  world.SendTriggerEnter(*self.Get(), *Unit("A"));
  // The second unit arrives halfway through the two-second fuse. A restart would end it near 3 s
  // and a shortened one before 2 s; both miss the two-frame tolerance.
  StepSeconds(1);
  world.SendTriggerEnter(*self.Get(), *Unit("B"));
  while (self) Step();
  EXPECT_NEAR(world.time().gameTime - first, 2.0, 2 * kFrameDelta);
  EXPECT_EQ(Live("MineBlast"), 1u);
}

TEST_F(MineTest, ObjectsWithoutAnAIUnitDoNotSetItOff) {
  world.SendTriggerEnter(mine->gameObject(), *Create("Player"));
  EXPECT_FALSE(mine->isDetonating());
  StepSeconds(3);
  EXPECT_EQ(Blast(), nullptr);
}

TEST_F(MineTest, BlastAppearsWhereTheMineWasAndCreditsTheMinesParent) {
  engine::GameObject* owner = Create("Owner");
  mine->parent = owner;
  // Called directly, this skips the fuse, so one step is enough.
  mine->Detonate();
  Step();
  engine::GameObject* b = Blast();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->transform().position(), engine::Vec3(5, 0, 5));
  EXPECT_EQ(b->GetComponent<yf::MineExplosion>()->parent.Get(), owner);
  EXPECT_EQ(Live("Mine"), 0u);
}

TEST_F(MineTest, BlastWithoutABlastAreaIsStillCreated) {
  // Puff has no MineExplosion to receive the mine's parent, so handing over the credit must cope
  // with its absence.
  mine->explosion = Template("Puff");
  mine->Detonate();
  Step();
  EXPECT_EQ(Live("Puff"), 1u);
  EXPECT_EQ(Live("Mine"), 0u);
}

TEST_F(MineTest, RemovedMineNeverGoesOff) {
  world.SendTriggerEnter(mine->gameObject(), *Unit("A"));
  world.Destroy(&mine->gameObject());
  // Longer than the two-second fuse that was already burning.
  StepSeconds(3);
  EXPECT_EQ(Blast(), nullptr);
}

}  // namespace
