// The damage model: health and difficulty, freezing, fire, shot contacts, the death sequence
// and its random drops, dependent objects and the floating bar's timing.
#include "combat/destroyable.h"

#include "combat/create_object_on_destroy.h"
#include "combat_fixture.h"
#include "enemies/ai_unit.h"
#include "enemies/unit_generator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "hud/user_interface.h"
#include "player/custom_player.h"

namespace {

using yf::Destroyable;

// Template names double as the names of the copies made at a death, so Live("Blast") counts
// explosions. The templates must exist before Started looks them up, which is why the constructor
// creates them.
class DestroyableTest : public yftest::CombatFixture {
 protected:
  DestroyableTest() {
    Template("Blast");
    Template("Crate");
    Template("GrenadeBlast");
    Template("Flames");
  }

  // A started target with the usual death templates.
  Destroyable* Started(float health = 10) {
    // Health is given before difficulty is applied; the Step at the end starts the target and does
    // the scaling. Fields assigned here are in place at start, while a test that sets a field on
    // the returned target changes it after start.
    Destroyable* d = Target("Target", health);
    d->explosion = scene().FindTemplate("Blast");
    d->grenadeExplosion = scene().FindTemplate("GrenadeBlast");
    d->fireEffect = scene().FindTemplate("Flames");
    Step();
    return d;
  }
  // The last flag turns the amount into freeze damage, taken from frozenHealth instead of health;
  // the flag before it marks a grenade.
  void Freeze(Destroyable* d, float amount) { d->TakeDamage(amount, nullptr, nullptr, false, true); }
  void Hurt(Destroyable* d, float amount, engine::GameObject* attacker = nullptr) {
    d->TakeDamage(amount, attacker, nullptr, false, false);
  }
};

TEST_F(DestroyableTest, HealthIsScaledByDifficultyAndFreezeHealthIsNot) {
  struct Case {
    // Each difficulty level adds a tenth of the base health: 10 becomes 10, 11, 12, 13.
    int difficulty;
    float health;
  } cases[] = {{0, 10}, {1, 11}, {2, 12}, {3, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    // The preference must be written before Started, because the scaling happens in the step
    // inside it.
    prefs->SetInt("Difficulty", c.difficulty);
    Destroyable* d = Started();
    EXPECT_FLOAT_EQ(d->health, c.health);
    EXPECT_FLOAT_EQ(d->fullHealth(), c.health);
    EXPECT_FLOAT_EQ(d->frozenHealth, 10);
    EXPECT_FLOAT_EQ(d->statusBar()->currentStatus(), 100);
  }
}

TEST_F(DestroyableTest, DifficultyDefaultsToNormal) {
  // The fixture stored 0, so the key has to be removed for the default to be used. The result, 11,
  // is what difficulty 1 gives.
  prefs->DeleteKey("Difficulty");
  EXPECT_FLOAT_EQ(Started()->health, 11);
}

TEST_F(DestroyableTest, BarFollowsTheShareOfScaledHealth) {
  prefs->SetInt("Difficulty", 2);
  Destroyable* d = Started();
  // Health 10 starts as 12 at difficulty 2, so 3 damage leaves 9 of 12, which is 75 percent.
  // Measured against the unscaled 10 the bar would be wrong.
  Hurt(d, 3);
  EXPECT_FLOAT_EQ(d->statusBar()->currentStatus(), 75);
}

TEST_F(DestroyableTest, DamageToExactlyZeroKillsAndOverkillStopsAtZero) {
  Destroyable* exact = Started();
  Hurt(exact, 10);
  EXPECT_TRUE(exact->isDead());
  // Started steps the world, so the first target is already removed when the second one is hit;
  // the two blasts counted at the end are one from each death.
  Destroyable* over = Started();
  Hurt(over, 25);
  EXPECT_FLOAT_EQ(over->health, 0);
  EXPECT_FLOAT_EQ(over->statusBar()->currentStatus(), 0);
  Step();
  EXPECT_EQ(Live("Target"), 0u);
  EXPECT_EQ(Live("Blast"), 2u);
}

TEST_F(DestroyableTest, FreezingBeamsNeverLowerHealth) {
  Destroyable* d = Started();  // not freezable
  Freeze(d, 25);
  EXPECT_FLOAT_EQ(d->health, 10);
  // The freeze health goes on falling below zero (10 - 25 = -15) even on a target that cannot
  // freeze; only the freezable flag keeps it from freezing.
  EXPECT_FLOAT_EQ(d->frozenHealth, -15);
  EXPECT_FALSE(d->isFrozen());
  EXPECT_FALSE(d->isDead());
}

TEST_F(DestroyableTest, FreezingComesWhenTheFreezeHealthReachesZero) {
  for (const float left : {1.0f, 0.0f, -1.0f}) {
    SCOPED_TRACE(left);
    Destroyable* d = Started();
    d->freezable = true;
    // Takes off all but `left` of the freeze health: amounts of 9, 10 and 11 leave 1, 0 and -1.
    // Reaching exactly zero already freezes.
    Freeze(d, d->frozenHealth - left);
    EXPECT_EQ(d->isFrozen(), left <= 0) << left << " freeze health left";
    world.Destroy(&d->gameObject());
    Step();
  }
}

TEST_F(DestroyableTest, FreezingHaltsTheCompanionsAndShowsTheFrozenParts) {
  Destroyable* d = Target();
  engine::GameObject& self = d->gameObject();
  engine::GameObject* ice = Create("Ice");
  d->freezable = true;
  // The empty slot is deliberate: hiding the parts at start and showing them on freezing must both
  // skip null entries.
  d->frozenParts = {ice, nullptr};
  auto* unit = self.AddComponent<yf::AIUnit>();
  unit->gaurdMode = false;
  auto* generator = self.AddComponent<yf::UnitGenerator>();
  auto* spawner = self.AddComponent<yf::CreateObjectOnDestroy>();
  // A long time keeps the spawner from running out while the test is looking at it.
  spawner->destroyTime = 100;
  Step();
  EXPECT_FALSE(ice->activeSelf());  // hidden at start

  // The first 6 leaves 4 of the 10 freeze health, the second brings it to -2, and only then do the
  // companions on the same object halt.
  Freeze(d, 6);
  EXPECT_FALSE(d->isFrozen());
  Freeze(d, 6);
  EXPECT_TRUE(d->isFrozen());
  EXPECT_TRUE(ice->activeSelf());
  EXPECT_TRUE(unit->isFrozen());
  EXPECT_TRUE(generator->isFrozen());
  EXPECT_TRUE(spawner->frozen);
  EXPECT_FLOAT_EQ(d->health, 10);
}

// Each row is one contact between a fresh target of team 1 with 10 health and a shot of 4 damage.
// A shot that hurts or ignites is used up; one that passes stays alive and changes nothing. Fire
// replaces the damage instead of adding to it, but only where the target has a place for the
// flames.
TEST_F(DestroyableTest, ShotContactRules) {
  engine::GameObject* location = Create("FireSpot");
  struct Case {
    const char* name;
    int shotTeam;
    bool grenade, fire, hasLocation;
    float healthAfter;
    bool consumed, burning;
  } cases[] = {
      {"ordinary", 0, false, false, false, 6, true, false},
      {"own team", 1, false, false, false, 10, false, false},
      {"grenade", 0, true, false, false, 10, false, false},
      {"fire shot with a location ignites", 0, false, true, true, 10, true, true},
      {"fire shot without a location hurts", 0, false, true, false, 6, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Destroyable* d = Started();
    d->team = 1;
    d->freezable = true;
    // Set after the target has started, so the location has to be read when the shot arrives.
    if (c.hasLocation) d->fireEffectLocation = location;
    yf::Shot* s = MakeShot(4, c.shotTeam);
    s->isGrenade = c.grenade;
    s->lightFire = c.fire;
    Step();
    // A handle and not a pointer, since the shot may be removed by the step below while the row
    // still refers to it.
    engine::ObjectHandle shot = &s->gameObject();
    world.SendCollisionEnter(d->gameObject(), *shot.Get());
    // Checked before any step: damage, use of the shot and ignition all take effect during the
    // contact itself.
    EXPECT_FLOAT_EQ(d->health, c.healthAfter);
    EXPECT_EQ(Gone(shot), c.consumed);
    // Burning shows as a pending delayed call to DestroyAfterTime, and lighting the fire also
    // clears freezable, which was set above so that the change can be seen.
    EXPECT_EQ(d->IsInvoking("DestroyAfterTime"), c.burning);
    EXPECT_EQ(d->freezable, !c.burning);
    Step();
    // The own-team and grenade rows leave their shot alive, so it is cleared with the target
    // before the next row.
    world.Destroy(&d->gameObject());
    world.Destroy(shot.Get());
    Step();
  }
}

TEST_F(DestroyableTest, AShotTouchingTwoCollidersOfATargetCountsOnce) {
  Destroyable* d = Started();
  Destroyable* other = Started();
  for (Destroyable* t : {d, other}) {
    t->team = 1;
    // Raised after start, so difficulty does not touch it. One hit of 10 leaves 100; counting both
    // colliders would leave 90.
    t->health = 110;
  }
  yf::Shot* s = MakeShot(10);
  Step();
  // Both colliders of the target meet the shot in one step.
  world.SendCollisionEnter(d->gameObject(), s->gameObject());
  world.SendCollisionEnter(d->gameObject(), s->gameObject());
  EXPECT_FLOAT_EQ(d->health, 100);
  // Nor does another target take it once it is used up.
  world.SendCollisionEnter(other->gameObject(), s->gameObject());
  EXPECT_FLOAT_EQ(other->health, 110);
}

TEST_F(DestroyableTest, AFireShotLightsOneTargetOnly) {
  engine::GameObject* spot = Create("FireSpot");
  Destroyable* first = Started();
  Destroyable* second = Started();
  for (Destroyable* d : {first, second}) {
    d->team = 1;
    d->freezable = true;
    d->fireEffectLocation = spot;
  }
  // Both targets could burn, and both are of another team than the shot, so only the shot's being
  // used up on the first can spare the second.
  yf::Shot* s = MakeShot(4);
  s->lightFire = true;
  Step();
  world.SendCollisionEnter(first->gameObject(), s->gameObject());
  world.SendCollisionEnter(second->gameObject(), s->gameObject());
  EXPECT_TRUE(first->IsInvoking("DestroyAfterTime"));
  EXPECT_FALSE(second->IsInvoking("DestroyAfterTime"));
}

TEST_F(DestroyableTest, AShotThatMetAWallOrAShotInTheSameStepStillHits) {
  Destroyable* d = Started();
  d->team = 1;
  yf::Shot* s = MakeShot(4);
  yf::Shot* other = MakeShot(1, 0, nullptr, "Other");
  Step();
  world.SendTriggerEnter(s->gameObject(), other->gameObject());  // they cancel out
  // Without this precondition the hit below would prove nothing. A shot marked for removal by
  // another contact has not yet been spent on a target, so the target must not take the mark as a
  // sign that the shot is used up.
  ASSERT_TRUE(s->gameObject().isDestroying());
  world.SendCollisionEnter(d->gameObject(), s->gameObject());
  EXPECT_FLOAT_EQ(d->health, 6);
}

TEST_F(DestroyableTest, TouchesByObjectsThatAreNotShotsDoNothing) {
  Destroyable* d = Started();
  engine::GameObject* rock = Create("Rock");
  world.SendTriggerEnter(d->gameObject(), *rock);
  EXPECT_FLOAT_EQ(d->health, 10);
  EXPECT_FALSE(Gone(rock));
}

TEST_F(DestroyableTest, SeveralHitsInTheFrameOfDeathRunTheDeathSequenceOnce) {
  Destroyable* d = Started();
  engine::GameObject* ice = Create("Dependent");
  d->AddItemToDestroy(ice);
  // A chance of 100 makes the drop certain, so a second run of the death sequence would show as a
  // second crate.
  d->dropProb = 100;
  d->pickups = {scene().FindTemplate("Crate")};
  d->freezable = true;
  d->team = 1;
  // The first shot kills; the other two, the grenade damage and the freezing reach a target that
  // is already dead but not yet removed.
  for (int i = 0; i < 3; ++i) world.SendTriggerEnter(d->gameObject(), MakeShot(10)->gameObject());
  d->TakeDamage(40, nullptr, nullptr, true, false);
  Freeze(d, 50);
  EXPECT_FALSE(d->isFrozen());  // a dying object is past freezing
  Step();
  EXPECT_EQ(Live("Blast"), 1u);
  EXPECT_EQ(Live("Crate"), 1u);
  // The killing hit was an ordinary shot, so the later grenade damage must not bring a grenade
  // explosion.
  EXPECT_EQ(Live("GrenadeBlast"), 0u);
  EXPECT_EQ(Live("Shot"), 0u);  // every shot that touched is still used up
}

TEST_F(DestroyableTest, DeathEffectsAppearWhereTheObjectDied) {
  Destroyable* d = Target();
  d->explosion = scene().FindTemplate("Blast");
  d->transform().SetPosition({1, 2, 3});
  d->transform().SetRotation(engine::AngleAxis(45, engine::kUp));
  Step();
  Hurt(d, 10);
  Step();
  ASSERT_EQ(Live("Blast"), 1u);
  // New objects are added at the end of the scene's list and nothing is created after the
  // explosion, so the last one is the blast.
  engine::GameObject* blast = scene().objects().back().get();
  EXPECT_EQ(blast->transform().position(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(blast->transform().eulerAngles().y, 45, 1e-3);
}

// The two rolls of a death (drop, then grenade explosion) over many deaths.
class DeathRollTest : public DestroyableTest {
 protected:
  struct Tally {
    int drops = 0;
    int grenadeBlasts = 0;
  };
  // Kills `n` targets one at a time and adds up what each death left behind. The 10 damage is
  // exactly the target's health at difficulty 0, so each target dies from one hit.
  Tally Deaths(int n, int dropProb, bool withPickups, bool byGrenade) {
    Tally t;
    for (int i = 0; i < n; ++i) {
      Destroyable* d = Started();
      d->dropProb = dropProb;
      if (withPickups) d->pickups = {scene().FindTemplate("Crate")};
      d->TakeDamage(10, nullptr, nullptr, byGrenade, false);
      Step();
      t.drops += int(Live("Crate"));
      t.grenadeBlasts += int(Live("GrenadeBlast"));
      // Destroy only marks the objects; they leave the list in the Step after the loop. Clearing
      // the scene each round keeps one death's drops out of the next count.
      for (const auto& o : scene().objects()) world.Destroy(o.get());
      Step();
    }
    return t;
  }
};

TEST_F(DeathRollTest, DropComesWithItsChance) {
  const int n = 4000;
  // Expects 200 drops, give or take 60. The spread of such a count is about 14, so chance alone
  // should hardly ever leave the range.
  EXPECT_NEAR(Deaths(n, 5, true, false).drops, n * 0.05, n * 0.015);
  EXPECT_EQ(Deaths(500, 0, true, false).drops, 0);
  // A certain roll still drops nothing when the pickup list is empty.
  EXPECT_EQ(Deaths(500, 100, false, false).drops, 0);
}

TEST_F(DeathRollTest, GrenadeExplosionComesWithFortyPercentOfGrenadeKillsOnly) {
  const int n = 4000;
  // Expects 1600 explosions, give or take 120, where the spread is about 31.
  EXPECT_NEAR(Deaths(n, 5, false, true).grenadeBlasts, n * 0.40, n * 0.03);
  EXPECT_EQ(Deaths(500, 5, false, false).grenadeBlasts, 0);
}

TEST_F(DeathRollTest, BothRollsAreDrawnEvenWithNothingToDrop) {
  Destroyable* d = Started();
  // A copy taken after the start, so only draws made by the death itself count. Advancing it by
  // two rolls must bring it level with the game's generator, although this kill has no pickups and
  // is no grenade's. Skipping a roll would shift the random numbers that follow.
  engine::Random expected = engine::GameRandom();
  expected.Range(0, 100);
  expected.Range(0, 100);
  Hurt(d, 10);
  EXPECT_EQ(engine::GameRandom().NextBits(), expected.NextBits());
}

TEST_F(DeathRollTest, EachRollMustBeStrictlyBelowItsChance) {
  // A seed whose draws give the drop roll `drop` and the grenade roll `grenade`; a drop draws
  // its pickup between the two.
  const auto seedFor = [](int drop, int grenade, bool drops) {
    // Tries seeds until one gives both rolls; about one in 10,000 does. The draws must copy the
    // order and ranges of the death code, or the seed found will give other rolls there.
    for (uint64_t seed = 1;; ++seed) {
      engine::Random r(seed);
      if (r.Range(0, 100) != drop) continue;
      // The pick among one pickup also uses a draw, and only when something drops.
      if (drops) r.Range(0, 1);
      if (r.Range(0, 100) == grenade) return seed;
    }
  };
  struct Case {
    int dropRoll, grenadeRoll;
    bool drops, blasts;
  };
  // Drop chance 30, grenade chance 40.
  for (const Case c : {Case{29, 39, true, true}, Case{30, 40, false, false}}) {
    SCOPED_TRACE(testing::Message() << "rolls " << c.dropRoll << ", " << c.grenadeRoll);
    Destroyable* d = Started();
    d->dropProb = 30;
    d->pickups = {scene().FindTemplate("Crate")};
    // Seeded after Started, so that the drop roll is the first draw from this seed.
    engine::GameRandom().Seed(seedFor(c.dropRoll, c.grenadeRoll, c.drops));
    d->TakeDamage(10, nullptr, nullptr, /*isGrenadeExplode=*/true, false);
    Step();
    EXPECT_EQ(Live("Crate"), c.drops ? 1u : 0u);
    EXPECT_EQ(Live("GrenadeBlast"), c.blasts ? 1u : 0u);
    for (const auto& o : scene().objects()) world.Destroy(o.get());
    Step();
  }
}

TEST_F(DeathRollTest, DropPicksAmongThePickups) {
  Template("Ammo");
  int crates = 0, ammo = 0;
  for (int i = 0; i < 600; ++i) {
    Destroyable* d = Started();
    d->dropProb = 100;
    d->pickups = {scene().FindTemplate("Crate"), scene().FindTemplate("Ammo")};
    Hurt(d, 10);
    Step();
    crates += int(Live("Crate"));
    ammo += int(Live("Ammo"));
    for (const auto& o : scene().objects()) world.Destroy(o.get());
    Step();
  }
  // Each death drops exactly one pickup, never both and never none. The even split is then checked
  // to within 50 of 300, about four times its usual spread.
  EXPECT_EQ(crates + ammo, 600);
  EXPECT_NEAR(crates, 300, 50);
}

TEST_F(DestroyableTest, ChildHandsItsBleederToItsParentWhichRemovesItOnDeath) {
  Destroyable* owner = Target("Owner");
  Destroyable* part = Target("Part");
  // The smoke is not a child of either object, so its removal at the end can only come from the
  // part having handed it to its owner.
  engine::GameObject* smoke = Create("Smoke");
  part->parent = &owner->gameObject();
  part->bleeder = smoke;
  Step();
  // Starting the part hides its bleeder; the part's death shows it.
  EXPECT_FALSE(smoke->activeSelf());

  Hurt(part, 10);
  Step();
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_EQ(Live("Smoke"), 1u);

  Hurt(owner, 10);
  Step();
  EXPECT_EQ(Live("Smoke"), 0u);
}

TEST_F(DestroyableTest, ChildWithoutBleederOrWithAPlainParentDiesCleanly) {
  Destroyable* owner = Target("Owner");
  Destroyable* part = Target("Part");
  Destroyable* orphan = Target("Orphan");
  part->parent = &owner->gameObject();
  // This parent carries no Destroyable, so there is nobody to hand anything to. The other part has
  // a proper owner but no bleeder.
  orphan->parent = Create("Plain");
  Step();
  Hurt(part, 10);
  Hurt(orphan, 10);
  Step();
  Hurt(owner, 10);
  Step();
  EXPECT_EQ(Live("Owner") + Live("Part") + Live("Orphan"), 0u);
  EXPECT_EQ(Live("Plain"), 1u);
}

TEST_F(DestroyableTest, KilledTimedSpawnerSpawnsNothing) {
  Template("Stump");
  Destroyable* d = Target();
  auto* spawner = d->gameObject().AddComponent<yf::CreateObjectOnDestroy>();
  spawner->createObject = scene().FindTemplate("Stump");
  // The spawner is started here and its target killed right after: death by damage must not set
  // off the object it would otherwise create.
  Step();
  Hurt(d, 10);
  Step();
  EXPECT_EQ(Live("Stump"), 0u);
}

TEST_F(DestroyableTest, DamageWakesAGuardingUnit) {
  Destroyable* d = Target();
  auto* unit = d->gameObject().AddComponent<yf::AIUnit>();
  Step();
  ASSERT_TRUE(unit->gaurdMode);
  Hurt(d, 1);  // from anything, no attacker needed
  // The unit wakes during the hit itself, with no step in between.
  EXPECT_FALSE(unit->gaurdMode);
  EXPECT_TRUE(unit->isRiseMode());
}

TEST_F(DestroyableTest, FireBurnsForAMinuteThenKillsWithoutCredit) {
  Destroyable* d = Started();
  engine::GameObject* location = Create("FireSpot", &d->gameObject());
  location->transform().SetLocalPosition({0, 2, 0});
  d->fireEffectLocation = location;
  d->freezable = true;
  // The handle turns empty once the object is removed, which is how the end of the fire is seen
  // below.
  engine::ObjectHandle self = &d->gameObject();
  d->LightOnFire();
  EXPECT_TRUE(d->isBurning());
  StepSeconds(30);
  d->LightOnFire();  // a burning object is not lit again: no second fire, no second minute
  EXPECT_EQ(Live("Flames"), 1u);
  EXPECT_FALSE(d->freezable);
  for (const auto& o : scene().objects()) {
    if (o->name == "Flames") {
      // The flames hang on the burning object itself, not on the location, which only gives the
      // place: two units above a target at the origin.
      EXPECT_EQ(o->parent(), self.Get());
      EXPECT_EQ(o->transform().position(), engine::Vec3(0, 2, 0));
    }
  }
  // 59.9 seconds after the first lighting it still stands; 0.2 seconds later, at 60.1, it is gone.
  // Had the second lighting restarted the minute, it would last until 90.
  StepSeconds(29.9);
  EXPECT_TRUE(self);
  StepSeconds(0.2);
  EXPECT_FALSE(self);
  EXPECT_EQ(Live("Blast"), 1u);
}

TEST_F(DestroyableTest, FireHidesTheFrozenPartsButLeavesTheObjectFrozen) {
  Destroyable* d = Target();
  engine::GameObject* ice = Create("Ice");
  d->frozenParts = {ice};
  d->freezable = true;
  d->fireEffect = scene().FindTemplate("Flames");
  d->fireEffectLocation = Create("FireSpot");
  Step();
  Freeze(d, 20);
  ASSERT_TRUE(ice->activeSelf());
  d->LightOnFire();
  EXPECT_FALSE(ice->activeSelf());
  // Fire hides only the look of the ice; the frozen state outlasts it, so the two must not be
  // taken for the same thing.
  EXPECT_TRUE(d->isFrozen());
}

TEST_F(DestroyableTest, FreezingPlaysItsSoundOnceOnly) {
  auto* mixer = &world.AddService(std::make_unique<engine::AudioMixer>());
  // Lets the mixer record what is played without a sound device.
  mixer->UseDummyDriver();
  Destroyable* d = Target();
  d->freezable = true;
  d->freezeSound = "freeze";
  d->gameObject().AddComponent<engine::AudioSource>();
  Step();
  // Of the five beams the second brings the freeze health from 5 to 0 and freezes the target; the
  // last three meet one already frozen and must stay silent.
  for (int i = 0; i < 5; ++i) Freeze(d, 5);
  EXPECT_TRUE(d->isFrozen());
  EXPECT_EQ(mixer->history(), std::vector<std::string>{"freeze"});
}

TEST_F(DestroyableTest, EveryShotThatLandsPlaysTheHitSoundAndPassingShotsDoNot) {
  auto* mixer = &world.AddService(std::make_unique<engine::AudioMixer>());
  mixer->UseDummyDriver();
  Destroyable* d = Started();
  d->team = 1;
  // The sound and its source are both added after the target has started, so they must be looked
  // up when a shot lands.
  d->hitSound = "hit";
  d->gameObject().AddComponent<engine::AudioSource>();
  for (int shotTeam : {0, 1, 0}) {  // the friendly shot passes silently
    yf::Shot* s = MakeShot(2, shotTeam);
    Step();
    world.SendCollisionEnter(d->gameObject(), s->gameObject());
    Step();
  }
  EXPECT_EQ(mixer->history(), (std::vector<std::string>{"hit", "hit"}));
  // Two hits of 2 take 10 down to 6; the shot of the target's own team takes nothing.
  EXPECT_FLOAT_EQ(d->health, 6);
}

TEST_F(DestroyableTest, FreezingWithoutASourceOrSoundIsSilentlyFine) {
  Destroyable* d = Target();
  d->freezable = true;
  // A sound is named, but there is neither an audio source on the object nor a mixer in the world;
  // freezing must go through all the same.
  d->freezeSound = "freeze";
  Step();
  Freeze(d, 10);
  EXPECT_TRUE(d->isFrozen());
}

// Only a target that says so hands the killing shot's velocity on to its death explosion.
TEST_F(DestroyableTest, DeathExplosionAdoptsTheVelocityOfTheKillingShot) {
  world.AddService(std::make_unique<engine::Physics>());
  engine::GameObject* blast = scene().FindTemplate("Blast");
  // The body belongs to the template, so each explosion copied from it has one to receive the
  // velocity.
  blast->AddComponent<engine::Rigidbody>();
  for (const bool adopts : {true, false}) {
    SCOPED_TRACE(adopts);
    Destroyable* d = Started();
    d->adoptShotVel = adopts;
    d->team = 1;
    yf::Shot* s = MakeShot(10);
    auto* body = s->gameObject().AddComponent<engine::Rigidbody>();
    Step();
    // Set after the step and just before the contact, so the shot still has exactly this velocity
    // when it hits.
    body->SetVelocity({0, 0, 30});
    world.SendCollisionEnter(d->gameObject(), s->gameObject());
    // Read without a step in between: the explosion is created during the contact and is the
    // newest object in the scene.
    engine::GameObject* made = scene().objects().back().get();
    ASSERT_EQ(made->name, "Blast");
    EXPECT_EQ(made->GetComponent<engine::Rigidbody>()->velocity(), adopts ? engine::Vec3(0, 0, 30) : engine::Vec3(0));
  }
}

// Kills are credited to the player only when the attacker carries the player component.
class KillCreditTest : public DestroyableTest {
 protected:
  KillCreditTest() {
    engine::GameObject* hud = Create("HUD");
    hud->tag = "UserInterface";
    ui = hud->AddComponent<yf::UserInterface>();
    engine::GameObject* p = Create("Player");
    p->tag = "Player";
    player = p->AddComponent<yf::CustomPlayer>();
    // Starts the HUD and the player before a test makes its first target.
    Step();
  }
  yf::UserInterface* ui = nullptr;
  yf::CustomPlayer* player = nullptr;
};

TEST_F(KillCreditTest, ShotKillsAreCreditedToAPlayerShooterOnly) {
  engine::GameObject* enemy = Create("Enemy");
  struct Case {
    const char* name;
    engine::GameObject* shooter;
    // The player's kill brings 3 points; the two rows after it add none, so the total stays at 3.
    int totalScore;  // the score so far, kills of earlier rows included
  } cases[] = {
      {"player shot", &player->gameObject(), 3}, {"enemy shot", enemy, 3}, {"no shooter", nullptr, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Destroyable* d = Started();
    d->team = 1;
    world.SendTriggerEnter(d->gameObject(), MakeShot(10, 2, c.shooter)->gameObject());
    Step();
    EXPECT_EQ(ui->playerScore, c.totalScore);
  }
}

TEST_F(KillCreditTest, BurningToDeathCreditsNothing) {
  Destroyable* d = Started();
  // Calls directly what the fire runs after its minute, so the test need not wait for it.
  d->DestroyAfterTime();
  EXPECT_TRUE(d->isDead());
  EXPECT_EQ(ui->playerScore, 0);
}

TEST_F(KillCreditTest, ShooterThatIsGoneCreditsNothing) {
  engine::GameObject* p2 = Create("Player2");
  p2->AddComponent<yf::CustomPlayer>();
  Destroyable* d = Started();
  d->team = 1;
  yf::Shot* s = MakeShot(10, 0, p2);
  // The shooter has the player component and would earn the kill if it were still there. It is
  // removed while its shot is in flight, so the shot's link to it must come up empty instead of
  // reaching a removed object.
  world.Destroy(p2);
  Step();
  world.SendTriggerEnter(d->gameObject(), s->gameObject());
  EXPECT_TRUE(d->isDead());
  EXPECT_EQ(ui->playerScore, 0);
}

TEST_F(KillCreditTest, OnlyThePlayerEndsAUnitsWandering) {
  engine::GameObject* enemy = Create("Enemy");
  // Enough health to live through the three hits of 1 below, so that the unit is there to be asked
  // afterwards.
  Destroyable* d = Target("Unit", 100);
  auto* unit = d->gameObject().AddComponent<yf::AIUnit>();
  unit->gaurdMode = false;
  Step();
  unit->Freeze(true);  // thawing sends it wandering
  ASSERT_TRUE(unit->isRandomMove());
  // Neither a named enemy nor an unknown attacker ends the wandering; only the hit with the player
  // as attacker does.
  Hurt(d, 1, enemy);
  Hurt(d, 1);
  EXPECT_TRUE(unit->isRandomMove());
  Hurt(d, 1, &player->gameObject());
  EXPECT_FALSE(unit->isRandomMove());
}

TEST_F(DestroyableTest, HealthBarShowsForHalfASecondAfterTheLastLook) {
  Destroyable* hidden = Started();
  // Looking at a target has no effect unless displayHealthBar is set, and it is off by default.
  hidden->ShowHealth();
  EXPECT_FALSE(hidden->isShowingHealth());

  Destroyable* d = Started();
  d->displayHealthBar = true;
  d->ShowHealth();
  EXPECT_TRUE(d->isShowingHealth());
  StepSeconds(0.45);
  EXPECT_TRUE(d->isShowingHealth());
  // A second look at 0.45 seconds starts the half second again: the bar still shows 0.9 seconds
  // after the first look and is gone 0.55 seconds after the second.
  d->ShowHealth();
  StepSeconds(0.45);
  EXPECT_TRUE(d->isShowingHealth());
  StepSeconds(0.1);
  EXPECT_FALSE(d->isShowingHealth());
}

}  // namespace
