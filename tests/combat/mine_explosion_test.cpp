// Blast areas: per-step damage to what overlaps them, the evil blast that hurts only the player,
// fire on fireable objects (immune ones included) and credit for kills.
#include "combat/mine_explosion.h"

#include "combat_fixture.h"
#include "engine/physics/physics.h"
#include "hud/user_interface.h"
#include "player/custom_player.h"

namespace {

using yf::Destroyable;
using yf::MineExplosion;

class MineExplosionTest : public yftest::CombatFixture {
 protected:
  // The blast finds its targets through the physics service, so it has to exist before a test
  // steps the world. With the fixed step equal to the frame length, Step(n) also means n rounds of
  // damage.
  MineExplosionTest() {
    world.AddService(std::make_unique<engine::Physics>());
    world.SetFixedDeltaTime(kFrameDelta);  // one physics step per frame
    Template("Flames");
  }

  // A body with a sphere collider at `position`.
  template <class C>
  C* Body(const std::string& name, engine::Vec3 position) {
    engine::GameObject* o = Create(name);
    o->transform().SetPosition(position);
    // The collider is what a blast can overlap; without it the body would go unnoticed at any
    // distance.
    o->AddComponent<engine::SphereCollider>();
    return o->AddComponent<C>();
  }
  // The default health of 1000 outlasts the few hits a test deals, so the loss can be read off
  // exactly. The fire effect is filled in even where isFireable stays off, so that flag alone
  // decides whether the prop burns.
  Destroyable* Prop(engine::Vec3 position, float health = 1000) {
    Destroyable* d = Body<Destroyable>("Prop", position);
    d->health = health;
    d->fireEffect = scene().FindTemplate("Flames");
    d->fireEffectLocation = &d->gameObject();
    return d;
  }
  // The blast stays where Create puts it, and tests place their targets relative to that spot. A
  // null credit stands for a mine that nobody owns.
  MineExplosion* Blast(float damage, engine::GameObject* credit = nullptr) {
    auto* b = Create("Blast")->AddComponent<MineExplosion>();
    b->damage = damage;
    b->parent = credit;
    return b;
  }
  yf::CustomPlayer* Player(engine::Vec3 position) {
    yf::CustomPlayer* p = Body<yf::CustomPlayer>("Player", position);
    p->gameObject().tag = "Player";
    return p;
  }
};

TEST_F(MineExplosionTest, DestructiblesLoseTheTruncatedDamageEveryPhysicsStep) {
  Destroyable* inside = Prop({3, 0, 0});
  Destroyable* outside = Prop({30, 0, 0});
  // Lets the props start before the blast exists, so the steps that follow count damage only.
  Step();
  Blast(40.9f);
  Step(3);  // the blast starts in the first frame, before its first physics step
  // 40.9 is cut to 40 before it is applied, so three steps leave 880; untruncated damage would
  // leave 877.3.
  EXPECT_FLOAT_EQ(inside->health, 1000 - 3 * 40);
  EXPECT_FLOAT_EQ(outside->health, 1000);
}

TEST_F(MineExplosionTest, EachOverlappingColliderCounts) {
  Destroyable* twice = Prop({2, 0, 0});
  // A second collider on the same object makes the blast find it twice in one physics step, so 10
  // damage costs 20.
  twice->gameObject().AddComponent<engine::BoxCollider>();
  Step();
  Blast(10);
  Step();
  EXPECT_FLOAT_EQ(twice->health, 1000 - 20);
}

TEST_F(MineExplosionTest, EvilBlastHurtsOnlyThePlayerWithTheExactDamage) {
  yf::CustomPlayer* player = Player({0, 0, 2});
  Destroyable* unit = Prop({2, 0, 0});
  // An ordinary blast would set this unit alight, so the missing flames below show that an evil
  // blast skips fire as well as damage.
  unit->isFireable = true;
  Step();
  MineExplosion* b = Blast(40.9f);
  b->isEvil = true;
  const float before = player->health;
  Step();
  // The player loses the full 40.9, unlike destructibles, whose damage is truncated to 40.
  EXPECT_FLOAT_EQ(player->health, before - 40.9f);
  EXPECT_FLOAT_EQ(unit->health, 1000);
  EXPECT_EQ(Live("Flames"), 0u);
}

TEST_F(MineExplosionTest, OrdinaryBlastNeverHurtsThePlayer) {
  yf::CustomPlayer* player = Player({0, 0, 2});
  Step();
  const float before = player->health;
  Blast(40);
  Step(2);
  EXPECT_FLOAT_EQ(player->health, before);
}

TEST_F(MineExplosionTest, ImmuneButFireableObjectsAreSetOnFireNotHurt) {
  // Damage depends only on immune and fire only on fireable, so the four combinations cover the
  // whole table.
  struct Case {
    bool immune, fireable;
    bool hurt, burning;
  } cases[] = {
      {false, false, true, false},
      {false, true, true, true},
      {true, true, false, true},
      {true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "immune " << c.immune << " fireable " << c.fireable);
    Destroyable* d = Prop({1, 0, 0});
    d->explosionImmune = c.immune;
    d->isFireable = c.fireable;
    Step();
    MineExplosion* b = Blast(40);
    Step();
    EXPECT_EQ(d->health < 1000, c.hurt);
    // The pending DestroyAfterTime call is the sign that the object has caught fire.
    EXPECT_EQ(d->IsInvoking("DestroyAfterTime"), c.burning);
    world.Destroy(&d->gameObject());
    // The old blast must go too, or it would also hit the next case's prop, which stands in the
    // same place.
    world.Destroy(&b->gameObject());
    Step();
  }
}

TEST_F(MineExplosionTest, KillIsCreditedOnlyToAPlayerParent) {
  engine::GameObject* hud = Create("HUD");
  hud->tag = "UserInterface";
  auto* ui = hud->AddComponent<yf::UserInterface>();
  // At height 100 the player is out of the blast and serves only as the object to credit.
  yf::CustomPlayer* player = Player({0, 100, 0});
  Destroyable* a = Prop({1, 0, 0}, 10);
  a->score = 7;
  Step();
  MineExplosion* credited = Blast(40, &player->gameObject());
  Step();
  EXPECT_EQ(ui->playerScore, 7);
  // Left alive, this blast would reach the second target as well and credit the player for it.
  world.Destroy(&credited->gameObject());
  Step();

  // A handle is used because the object is destroyed during the step, after which a raw pointer
  // could not be tested.
  engine::ComponentHandle<Destroyable> b = Prop({1, 0, 0}, 10);
  Step();
  Blast(40, nullptr);  // a mine with no parent
  Step();
  EXPECT_FALSE(b);  // killed and gone at the end of the frame
  EXPECT_EQ(ui->playerScore, 7);
}

TEST_F(MineExplosionTest, BlastOverASteadyTargetKillsItOnce) {
  engine::GameObject* hud = Create("HUD");
  hud->tag = "UserInterface";
  auto* ui = hud->AddComponent<yf::UserInterface>();
  yf::CustomPlayer* player = Player({0, 100, 0});
  Template("Debris");
  Destroyable* d = Prop({1, 0, 0}, 10);
  d->explosion = scene().FindTemplate("Debris");
  Step();
  Blast(40, &player->gameObject());
  // The blast starts, then four physics steps hit the target in its frame of death.
  world.Step(kFrameDelta * 4);
  Step();
  // One kill is worth 3 here; counting all four hits as kills would give 12.
  EXPECT_EQ(ui->playerScore, 3);
  EXPECT_EQ(Live("Debris"), 1u);
}

}  // namespace
