// The four firing modes, their pacing, their ammunition and the fire control.
#include "player/weapon.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace yftest {
namespace {

using engine::Vec3;

// Steps a small world frame by frame and checks how guns fire, when they fire and what they take
// from their ammunition. A test builds a gun, puts it in the player's weapon list, usually through
// Arm, steps once, then holds the fire control and steps on. Results come mostly from counts by
// object name and from the sound history; both carry over between the cases of a loop, so later
// checks take a baseline or clear them first. Shots fall only on steps, so intervals may run up to
// one frame over the set time. HitScanTest adds a row of boxes, BeamTest a view of the beam's line
// and sound.
class WeaponTest : public PlayerFixture {
 protected:
  WeaponTest() {
    MakeHud();
    MakePlayer();
  }
  // Makes `w` the player's only weapon and starts the level.
  yf::Weapon* Arm(yf::Weapon* w) {
    player->weapons = {w};
    Step();
    return w;
  }
  // Steps for `seconds` and returns the game time of every new copy named `name`.
  std::vector<double> CopyTimes(const std::string& name, double seconds) {
    std::vector<double> times;
    // Copies made before the call form the baseline and are not reported. A shot fired in an
    // earlier step must be added by the caller, as the burst test does.
    size_t seen = created.Count(name);
    const double end = Now() + seconds;
    // The small tolerance keeps rounding in the summed frame times from adding one more step. The
    // loop ends by game time, so use it only while the clock runs; the tests at time scale zero
    // count steps instead.
    while (Now() < end - 1e-9) {
      Step();
      // Several copies made in one step each get an entry, all with the same time, because the
      // clock is read after the step.
      for (size_t n = created.Count(name); seen < n; ++seen) times.push_back(Now());
    }
    return times;
  }
  static bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return engine::Distance(a, b) < eps; }
};

// ---- projectile mode ---------------------------------------------------------------------

TEST_F(WeaponTest, ProjectileTakesFirePointPlacementShotSpeedAndTheParent) {
  yf::Weapon* w = Arm(ProjectileGun("Ornament Gun", 30));
  engine::GameObject* muzzle = w->firePoint.Get();
  muzzle->transform().SetPosition({1, 2, 3});
  // A quarter turn about y takes forward from +z to +x, so a shot of speed 30 must leave with
  // velocity (30, 0, 0). A shot that ignored the fire point's rotation would fly along +z.
  muzzle->transform().SetRotation(engine::FromEuler({0, 90, 0}));  // facing +x

  HoldFire(true);
  Step();
  ASSERT_EQ(Live("Ornament"), 1u);
  engine::GameObject* shot = FirstLive("Ornament");
  EXPECT_TRUE(Near(shot->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(shot->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(shot->GetComponent<engine::Rigidbody>()->velocity(), {30, 0, 0}));
  EXPECT_EQ(shot->GetComponent<yf::Shot>()->parent.Get(), playerObject);
  EXPECT_EQ(w->defaultAmmo, 999);
  EXPECT_EQ(WeaponLine(), "Ornament Gun: 999");
}

TEST_F(WeaponTest, HeldProjectileGunFiresOncePerRateOfFire) {
  yf::Weapon* w = Arm(ProjectileGun("Ornament Gun"));
  w->rateOfFire = 0.25f;
  HoldFire(true);
  const std::vector<double> t = CopyTimes("Ornament", 1.0);
  // The first shot comes in the first step and each later one at least 0.25 s after the one
  // before. A fifth would be due a full second after the first, just past the window, so 1000
  // rounds drop to 996.
  ASSERT_EQ(t.size(), 4u);
  for (size_t i = 1; i < t.size(); ++i) {
    EXPECT_GE(t[i] - t[i - 1], 0.25 - 1e-6);
    EXPECT_LT(t[i] - t[i - 1], 0.25 + kFrameDelta + 1e-6);
  }
  EXPECT_EQ(w->defaultAmmo, 996);
}

TEST_F(WeaponTest, EachProjectileTakesOneOfItsTemplatesAtRandom) {
  yf::Weapon* w = ProjectileGun("Ornament Gun");
  w->randomShots.push_back(ShotTemplate("Bauble", 30));
  // With no pause between shots the gun fires on every step, so 40 steps give exactly 40 copies.
  // If the draw is even, missing one of the two templates has a chance of about 2 in 2^40.
  w->rateOfFire = 0;
  Arm(w);
  HoldFire(true);
  Step(40);
  EXPECT_EQ(created.Count("Ornament") + created.Count("Bauble"), 40u);
  EXPECT_GT(created.Count("Ornament"), 0u);
  EXPECT_GT(created.Count("Bauble"), 0u);
}

TEST_F(WeaponTest, ProjectileGunWithoutRoundsStaysSilentAtZero) {
  for (bool burst : {false, true}) {
    SCOPED_TRACE(burst ? "burst" : "single");
    yf::Weapon* w = ProjectileGun(burst ? "Burst Gun" : "Ornament Gun");
    w->burstMode = burst;
    w->defaultAmmo = 0;
    player->weapons = {w};
    Step();
    HoldFire(true);
    Step(60);
    HoldFire(false);
    EXPECT_EQ(created.Count("Ornament"), 0u);
    EXPECT_EQ(w->defaultAmmo, 0);
    EXPECT_FALSE(w->isBursting());
    // Each case builds its own gun, so the old one is destroyed and a step run before the next.
    // The count of copies covers both cases, and zero is expected throughout.
    world.Destroy(&w->gameObject());
    Step();
  }
}

// ---- burst mode --------------------------------------------------------------------------

TEST_F(WeaponTest, BurstRunsItsThreeShotsToTheEndAfterTheControlIsReleased) {
  yf::Weapon* w = ProjectileGun("Icicle Rifle");
  w->burstMode = true;
  w->rateOfFire = 0.5f;
  Arm(w);
  HoldFire(true);
  Step();
  // The control is down for a single step. The second and third shots therefore come from the
  // burst itself and not from a held control.
  HoldFire(false);
  ASSERT_EQ(created.Count("Ornament"), 1u);
  EXPECT_TRUE(w->isBursting());
  const double first = Now();
  std::vector<double> t = CopyTimes("Ornament", 1.0);
  // The first shot was fired before CopyTimes took its baseline, so its time is put in front by
  // hand to check both gaps of the burst.
  t.insert(t.begin(), first);
  ASSERT_EQ(t.size(), 3u) << "three shots, then nothing while released";
  for (size_t i = 1; i < t.size(); ++i) {
    EXPECT_GE(t[i] - t[i - 1], yf::Weapon::kBurstInterval - 1e-6);
    EXPECT_LT(t[i] - t[i - 1], yf::Weapon::kBurstInterval + kFrameDelta + 1e-6);
  }
  EXPECT_FALSE(w->isBursting());
  EXPECT_EQ(w->defaultAmmo, 997);
}

TEST_F(WeaponTest, HeldBurstGunPausesRateOfFireBetweenBursts) {
  yf::Weapon* w = ProjectileGun("Icicle Rifle");
  w->burstMode = true;
  w->rateOfFire = 0.5f;
  Arm(w);
  HoldFire(true);
  const std::vector<double> t = CopyTimes("Ornament", 0.8);
  // Shots fall at about 0, 0.05 and 0.1 s, then at 0.6, 0.65 and 0.7 s. The pause counts from the
  // last shot of a burst, not from its first, so a third burst would start near 1.2 s, outside the
  // window.
  ASSERT_EQ(t.size(), 6u);
  EXPECT_GE(t[3] - t[2], 0.5 - 1e-6);
  EXPECT_LT(t[3] - t[2], 0.5 + kFrameDelta + 1e-6);
}

TEST_F(WeaponTest, BurstStartedWithOneRoundFiresOnceButStillPacesItsSteps) {
  yf::Weapon* w = ProjectileGun("Icicle Rifle");
  w->burstMode = true;
  w->rateOfFire = 0.5f;
  // The single round goes with the first shot. The burst still runs its two remaining steps, which
  // fire nothing and must not take the count below zero.
  w->defaultAmmo = 1;
  Arm(w);
  HoldFire(true);
  Step();
  ASSERT_EQ(created.Count("Ornament"), 1u);
  const double start = Now();
  // Two empty steps, 0.05 s apart, end the burst.
  while (w->isBursting() && Now() < start + 1) Step();
  // Two empty steps of 0.05 s make at least 0.1 s, and each may end up to one frame late. The loop
  // above gives up after a second, so a burst that never ends fails here rather than hanging.
  EXPECT_GE(Now() - start, 2 * yf::Weapon::kBurstInterval - 1e-6);
  EXPECT_LT(Now() - start, 2 * (yf::Weapon::kBurstInterval + kFrameDelta) + 1e-6);
  EXPECT_EQ(created.Count("Ornament"), 1u);
  EXPECT_EQ(w->defaultAmmo, 0);

  // The next burst waits rateOfFire after the last step, even with rounds back.
  const double burstEnd = Now();
  w->AddAmmo(10);
  // The control has been held since the burst began, so the pause alone delays the next shot. The
  // window of 0.6 s outlasts the pause of 0.5 s, which lets that shot fall inside it.
  const std::vector<double> t = CopyTimes("Ornament", 0.6);
  ASSERT_FALSE(t.empty());
  EXPECT_GE(t[0] - burstEnd, 0.5 - 1e-6);
  EXPECT_LT(t[0] - burstEnd, 0.5 + kFrameDelta + 1e-6);
}

// ---- hit-scan mode -----------------------------------------------------------------------

class HitScanTest : public WeaponTest {
 protected:
  // Six boxes in a row ahead of the gun (tags by index) and one on a layer rays do not see.
  void Lay(const std::vector<std::string>& tags) {
    for (size_t i = 0; i < tags.size(); ++i) {
      // Centres lie at z = 3, 5, 7 and so on, and each box is turned 10 degrees further than the
      // last. The rotation of an effect thus tells which box it belongs to.
      engine::GameObject* b = Box("Box" + std::to_string(i), {0, 0, 3.0f + 2 * float(i)});
      b->tag = tags[i];
      b->transform().SetRotation(engine::FromEuler({0, float(10 * i), 0}));
    }
    // It stands nearer than every tagged box, so a ray that saw its layer would add a spark and
    // break the counts in the tests that state a fixed number.
    Box("Unseen", {0, 0, 2}, false, 1);
  }
  std::vector<engine::GameObject*> Copies(const std::string& name) {
    std::vector<engine::GameObject*> out;
    // The order is that of the scene's object list. The effect test compares it index by index
    // with the hits, so it relies on copies being listed in the order they were spawned.
    for (const auto& o : scene().objects()) {
      if (o->name == name && o->life() && !o->isDestroying()) out.push_back(o.get());
    }
    return out;
  }
};

TEST_F(HitScanTest, EffectsFollowTheQueryOrderUpToTheFirstPlatform) {
  Lay({"Untagged", "Water", "Untagged", "Platform", "Water", "Untagged"});
  yf::Weapon* w = HitScanGun("Freeze Gun");
  w->waterEffect = Effect("Splash");
  w->rateOfFire = 10;
  Arm(w);

  // Repeats the gun's query with its own range and mask, and takes the hits in whatever order they
  // come back. The expected effects follow that order, which need not be sorted by distance.
  const auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, yf::Weapon::kHitScanRange,
                                       yf::Weapon::kWeaponRayMask);
  std::vector<const engine::RaycastHit*> effected, watered;
  bool platformSeen = false, hitAfterPlatform = false;
  for (const auto& h : hits) {
    if (platformSeen) { hitAfterPlatform = true; continue; }
    // The platform gets no effect itself and cuts off all hits after it. A water hit before it
    // goes into both lists, because it gets the ordinary spark as well as the splash.
    if (h.object->CompareTag("Platform")) { platformSeen = true; continue; }
    effected.push_back(&h);
    if (h.object->CompareTag("Water")) watered.push_back(&h);
  }
  ASSERT_TRUE(platformSeen && hitAfterPlatform) << "the layout must put hits after the platform";

  HoldFire(true);
  Step();
  HoldFire(false);
  EXPECT_EQ(w->defaultAmmo, 999);

  // The muzzle flash sits at the fire point, attached to the weapon.
  std::vector<engine::GameObject*> sparks = Copies("Spark");
  auto flash = std::find_if(sparks.begin(), sparks.end(),
                            [&](engine::GameObject* o) { return o->parent() == &w->gameObject(); });
  ASSERT_NE(flash, sparks.end());
  EXPECT_TRUE(Near((*flash)->transform().position(), w->firePoint->transform().position()));
  // The flash shares its name with the hit effects. Once it is taken out, sparks and expected hits
  // must match one to one.
  sparks.erase(flash);
  // In the order of the query, each with the rotation of the object it hit.
  ASSERT_EQ(sparks.size(), effected.size());
  for (size_t i = 0; i < sparks.size(); ++i) {
    EXPECT_TRUE(Near(sparks[i]->transform().position(), effected[i]->point)) << i;
    // A quaternion and its negative describe the same rotation, so the test compares the absolute
    // dot product with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(sparks[i]->transform().rotation(),
                                  effected[i]->object->transform().rotation())), 1, 1e-4f) << i;
  }
  // Water effects beside them, with the template's own rotation.
  const std::vector<engine::GameObject*> splashes = Copies("Splash");
  ASSERT_EQ(splashes.size(), watered.size());
  for (size_t i = 0; i < splashes.size(); ++i) {
    EXPECT_TRUE(Near(splashes[i]->transform().position(), watered[i]->point)) << i;
    EXPECT_NEAR(std::abs(glm::dot(splashes[i]->transform().rotation(),
                                  Effect("Splash")->transform().rotation())), 1, 1e-4f) << i;
  }
}

TEST_F(HitScanTest, RayRunsAlongTheWeaponNotTheFirePoint) {
  Lay({"Untagged"});
  yf::Weapon* w = HitScanGun("Freeze Gun");
  Arm(w);
  // Only the fire point turns to +x; the weapon still faces the box on +z. A ray sent along the
  // fire point would miss the box and leave the muzzle flash as the only spark.
  w->firePoint->transform().SetRotation(engine::FromEuler({0, 90, 0}));
  HoldFire(true);
  Step();
  EXPECT_EQ(Copies("Spark").size(), 2u) << "muzzle flash and the box ahead of the weapon";
}

TEST_F(HitScanTest, PlaysItsSoundAndPacesShotsByRateOfFire) {
  yf::Weapon* w = HitScanGun("Freeze Gun");
  w->rateOfFire = 0.25f;
  Arm(w);
  mixer->ClearHistory();
  HoldFire(true);
  const std::vector<double> t = CopyTimes("Spark", 1.0);
  // No boxes are laid here, so each shot leaves one spark, its muzzle flash. Four sparks, four
  // sounds and four rounds taken all count the same shots.
  EXPECT_EQ(t.size(), 4u);
  EXPECT_EQ(mixer->history().size(), 4u);
  EXPECT_EQ(w->defaultAmmo, 996);
}

// The gun does not count below zero: out of rounds it stays silent, unless rounds are endless.
TEST_F(HitScanTest, OutOfRoundsFiresOnlyWithEndlessAmmunition) {
  struct Case { bool infinite; size_t shots; };
  // Both guns start at zero. The endless one fires four times in the second at 0.25 s a shot, and
  // its count must stay at zero instead of going negative.
  for (const Case c : {Case{false, 0}, Case{true, 4}}) {
    SCOPED_TRACE(c.infinite ? "endless" : "counted");
    yf::Weapon* w = HitScanGun(c.infinite ? "Endless" : "Counted");
    w->defaultAmmo = 0;
    w->weaponInfAmmo = c.infinite;
    w->rateOfFire = 0.25f;
    player->weapons = {w};
    Step();
    HoldFire(true);
    EXPECT_EQ(CopyTimes("Spark", 1.0).size(), c.shots);
    HoldFire(false);
    EXPECT_EQ(w->defaultAmmo, 0);
    world.Destroy(&w->gameObject());
    Step();
  }
}

// ---- beam mode ---------------------------------------------------------------------------

class BeamTest : public WeaponTest {
 protected:
  engine::LineRenderer* Line(yf::Weapon* w) { return w->line.Get(); }
  // Needs a weapon that has an AudioSource, since the component is used without a check. The test
  // of the silent beam looks at the mixer's history instead.
  bool Sounding(yf::Weapon* w) { return w->GetComponent<engine::AudioSource>()->isPlaying(); }
};

TEST_F(BeamTest, PushesEveryRigidBodyOnItsRayAndEndsTheLineAtTheLastHit) {
  engine::GameObject* a = Box("A", {0, 0, 4}, true);
  engine::GameObject* b = Box("B", {0, 0, 8}, true);
  auto* bystander = Target("Bystander", {0, 0, 6}, 100, true);
  yf::Weapon* w = Arm(Beam("Laser"));
  HoldFire(true);
  Step(10);
  for (engine::GameObject* o : {a, b, &bystander->gameObject()}) {
    EXPECT_GT(o->GetComponent<engine::Rigidbody>()->velocity().z, 0.01f) << o->name;
  }
  EXPECT_FLOAT_EQ(bystander->health, 100) << "a beam that neither cuts nor freezes does no harm";
  EXPECT_TRUE(Line(w)->visible());
  ASSERT_EQ(Line(w)->positions.size(), 2u);
  // The start of the line is shifted at random by up to the jitter, so x is checked against a
  // range and not against an exact value.
  EXPECT_NEAR(Line(w)->positions[0].x, 0, yf::Weapon::kBeamJitter + 1e-6f);
  EXPECT_GT(Line(w)->positions[1].z, 3) << "the line ends on a hit";
}

TEST_F(BeamTest, WithNothingAheadTheLineRunsItsFullRange) {
  yf::Weapon* w = Arm(Beam("Laser"));
  HoldFire(true);
  Step();
  ASSERT_EQ(Line(w)->positions.size(), 2u);
  EXPECT_NEAR(Line(w)->positions[1].z, yf::Weapon::kBeamRange, 1e-2f);
}

TEST_F(BeamTest, CuttingAndFreezingBeamsDamageEveryFrame) {
  struct Case { const char* name; bool cutting, freezing; float health, frozen; bool burns; };
  const int frames = 7;
  // Damage is 5 a frame, so seven frames take 100 to 65. The cutting beam takes it from health and
  // the freezing beam from frozenHealth, each leaving the other value at 100.
  for (const Case c : {Case{"cutting", true, false, 100 - 5 * frames, 100, true},
                       Case{"freezing", false, true, 100, 100 - 5 * frames, false}}) {
    SCOPED_TRACE(c.name);
    auto* target = Target(std::string("Target ") + c.name, {0, 0, 5});
    target->frozenHealth = 100;
    // Both cases get a target that can burn, so the kind of beam alone decides whether a fire
    // starts.
    target->isFireable = true;
    target->fireEffect = Effect("Fire");
    target->fireEffectLocation = &target->gameObject();
    yf::Weapon* w = Beam(c.name);
    w->cuttingLaser = c.cutting;
    w->freezeBeam = c.freezing;
    player->weapons = {w};
    Step();
    const size_t fires = created.Count("Fire");
    HoldFire(true);
    Step(frames);
    HoldFire(false);
    // The step after the release must do no damage: the expected values allow for exactly the
    // seven held frames.
    Step();
    EXPECT_FLOAT_EQ(target->health, c.health);
    EXPECT_FLOAT_EQ(target->frozenHealth, c.frozen);
    EXPECT_EQ(target->IsInvoking("DestroyAfterTime"), c.burns) << "cutting beams ignite";
    EXPECT_EQ(created.Count("Fire") - fires, c.burns ? 1u : 0u) << "one fire, however many frames the beam touches it";
    world.Destroy(&target->gameObject());
    world.Destroy(&w->gameObject());
    Step();
  }
}

TEST_F(BeamTest, KillCreditsThePlayer) {
  auto* target = Target("Target", {0, 0, 5}, 10);
  target->score = 7;
  yf::Weapon* w = Beam("Laser");
  w->cuttingLaser = true;
  Arm(w);
  HoldFire(true);
  // At 5 a frame the 10 health is gone after two frames. The third step shows that the score of 7
  // is credited once and not again.
  Step(3);
  EXPECT_EQ(hud->playerScore, 7);
}

TEST_F(BeamTest, SpawnsAtMostOneHitAndOneWaterEffectPerTenthAndTakesARoundPerThreeTenths) {
  Box("Pond", {0, 0, 4})->tag = "Water";
  Box("Rock", {0, 0, 6});
  yf::Weapon* w = Beam("Laser");
  w->waterEffect = Effect("Splash");
  Arm(w);
  HoldFire(true);
  StepSeconds(1.0);
  for (const char* effect : {"Spark", "Splash"}) {
    SCOPED_TRACE(effect);
    const std::vector<double> t = created.Times(effect);
    ASSERT_GE(t.size(), 9u) << "two hits a step, yet one effect of each kind per 0.1 s";
    // Effects 0.1 s apart fit at most 11 times into one second, counting both ends. Each may slip
    // by part of a frame, which is why as few as 9 are accepted.
    EXPECT_LE(t.size(), 11u);
    for (size_t i = 1; i < t.size(); ++i) {
      EXPECT_GE(t[i] - t[i - 1], yf::Weapon::kBeamEffectInterval - 1e-6) << i;
    }
  }
  EXPECT_EQ(w->defaultAmmo, 1000 - 4) << "rounds at 0, 0.3, 0.6 and 0.9 s of firing";
  EXPECT_EQ(WeaponLine(), "Laser: 996");
}

TEST_F(BeamTest, EndlessBeamNeverRunsDryNorRewritesItsCount) {
  yf::Weapon* w = Beam("Laser");
  w->weaponInfAmmo = true;
  // A counted beam would take these two rounds at 0 and 0.3 s and then end. Still running with the
  // count at 2 shows that no rounds are taken.
  w->defaultAmmo = 2;
  Arm(w);
  const std::string line = WeaponLine();
  HoldFire(true);
  Step(120);
  EXPECT_TRUE(Line(w)->visible());
  EXPECT_TRUE(w->beamRunning());
  EXPECT_EQ(w->defaultAmmo, 2);
  EXPECT_EQ(WeaponLine(), line);
}

TEST_F(BeamTest, RunsWhileHeldWithRoundsAndWindsUpOnRelease) {
  yf::Weapon* w = Arm(Beam("Laser"));
  EXPECT_FALSE(Line(w)->visible()) << "hidden from the start";
  mixer->ClearHistory();
  HoldFire(true);
  Step(5);
  EXPECT_TRUE(Line(w)->visible());
  EXPECT_TRUE(Sounding(w));
  EXPECT_FALSE(w->laserResetSet());
  EXPECT_EQ(mixer->history().size(), 1u) << "holding on does not restart the beam";
  HoldFire(false);
  Step();
  EXPECT_FALSE(Line(w)->visible());
  EXPECT_FALSE(Sounding(w));
  EXPECT_TRUE(w->laserResetSet());
  EXPECT_FALSE(w->beamRunning());
}

TEST_F(BeamTest, EmptyBeamStartsAndEndsWithinEachFrame) {
  engine::GameObject* a = Box("A", {0, 0, 4}, true);
  yf::Weapon* w = Beam("Laser");
  w->defaultAmmo = 0;
  Arm(w);
  mixer->ClearHistory();
  HoldFire(true);
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_FALSE(Line(w)->visible());
    EXPECT_FALSE(Sounding(w));
    EXPECT_TRUE(w->laserResetSet());
  }
  EXPECT_EQ(mixer->history().size(), 3u) << "started and stopped again every frame";
  // The beam ends before it does any work in the frame, so the body on its ray is not pushed even
  // though the sound starts each time.
  EXPECT_NEAR(a->GetComponent<engine::Rigidbody>()->velocity().z, 0, 1e-6f);
  EXPECT_EQ(w->defaultAmmo, 0);
}

TEST_F(BeamTest, BeamEndsAtItsNextStepWhenTheRoundsRunOut) {
  yf::Weapon* w = Beam("Laser");
  w->defaultAmmo = 1;
  Arm(w);
  HoldFire(true);
  Step();
  EXPECT_EQ(w->defaultAmmo, 0);
  EXPECT_TRUE(Line(w)->visible()) << "the step that took the last round still shows the beam";
  // The control is still held, but this step finds no rounds and ends the beam. From here on it
  // behaves like the empty beam in the test above.
  Step();
  EXPECT_FALSE(w->beamRunning());
  EXPECT_EQ(w->defaultAmmo, 0);
}

// The sound is optional in the level data: a beam without one runs, pushes and winds up alike.
TEST_F(BeamTest, ABeamWithoutASoundRunsAndWindsUpSilently) {
  engine::GameObject* a = Box("A", {0, 0, 4}, true);
  yf::Weapon* w = Arm(Beam("Laser", /*silent=*/true));
  mixer->ClearHistory();
  HoldFire(true);
  Step(3);
  EXPECT_TRUE(w->beamRunning());
  EXPECT_TRUE(Line(w)->visible());
  EXPECT_GT(a->GetComponent<engine::Rigidbody>()->velocity().z, 0.01f);
  HoldFire(false);
  Step();
  EXPECT_FALSE(w->beamRunning());
  EXPECT_FALSE(Line(w)->visible());
  HoldFire(true);
  Step();
  EXPECT_TRUE(w->beamRunning()) << "a second hold starts the beam again";
  EXPECT_TRUE(mixer->history().empty());
}

// Deactivating the weapon (a switch, or rounds given to it) winds the beam up with its end
// actions, so the next hold starts a fresh beam with its sound.
TEST_F(BeamTest, DeactivationEndsTheBeamWithItsEndActions) {
  yf::Weapon* w = Arm(Beam("Laser"));
  HoldFire(true);
  Step(3);
  ASSERT_TRUE(w->beamRunning());
  // The control stays held and no step runs before the checks below, so the end actions must
  // happen inside this call and cannot wait for the next frame.
  w->gameObject().SetActive(false);
  EXPECT_FALSE(Line(w)->visible());
  EXPECT_FALSE(Sounding(w));
  EXPECT_TRUE(w->laserResetSet());
  Step();
  mixer->ClearHistory();
  w->gameObject().SetActive(true);
  Step();
  EXPECT_TRUE(w->beamRunning());
  EXPECT_TRUE(Line(w)->visible());
  EXPECT_TRUE(Sounding(w));
  EXPECT_EQ(mixer->history().size(), 1u);
}

// ---- the clock standing still ------------------------------------------------------------

TEST_F(WeaponTest, NothingFiresAndNoBurstStepsAtTimeScaleZero) {
  yf::Weapon* w = ProjectileGun("Icicle Rifle");
  w->burstMode = true;
  Arm(w);
  HoldFire(true);
  Step();
  ASSERT_TRUE(w->isBursting());
  world.SetTimeScale(0);
  Step(30);
  EXPECT_EQ(created.Count("Ornament"), 1u);
  EXPECT_TRUE(w->isBursting());
  world.SetTimeScale(1);
  // Of the burst, one shot came before the clock stopped and two were still due. Ten running steps
  // must be enough for both.
  Step(10);
  EXPECT_GE(created.Count("Ornament"), 3u) << "the burst goes on once the clock runs";
}

TEST_F(BeamTest, RunningBeamKeepsDamagingAtTimeScaleZeroButTakesNoRoundsNorSpawnsEffects) {
  auto* target = Target("Target", {0, 0, 5}, 1000);
  yf::Weapon* w = Beam("Laser");
  w->cuttingLaser = true;
  Arm(w);
  HoldFire(true);
  // The beam has to be running before the clock stops, because none starts at time scale zero, as
  // the next test shows.
  Step(2);
  const int rounds = w->defaultAmmo;
  const size_t sparks = Live("Spark");
  const float health = target->health;
  world.SetTimeScale(0);
  Step(10);
  EXPECT_TRUE(w->beamRunning());
  // Beam damage goes by frames and not by elapsed time, so ten steps cost ten times laserDamage:
  // at 5 a frame, 990 falls to 940. Rounds and effects are paced by the clock and stand still with
  // it.
  EXPECT_FLOAT_EQ(target->health, health - 10 * w->laserDamage);
  EXPECT_EQ(w->defaultAmmo, rounds);
  EXPECT_EQ(Live("Spark"), sparks);
}

TEST_F(BeamTest, NoBeamStartsAtTimeScaleZero) {
  yf::Weapon* w = Arm(Beam("Laser"));
  world.SetTimeScale(0);
  HoldFire(true);
  Step(5);
  EXPECT_FALSE(w->beamRunning());
  EXPECT_FALSE(Line(w)->visible());
}

// ---- ammunition --------------------------------------------------------------------------

TEST_F(WeaponTest, ZeroAmmoRewritesTheLineUnlessRoundsAreEndless) {
  for (bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "counted");
    yf::Weapon* w = ProjectileGun("Ornament Gun");
    w->weaponInfAmmo = endless;
    w->defaultAmmo = 12;
    Arm(w);
    // A marker text shows whether AddAmmo(0) writes the line at all. The counted gun replaces it,
    // while the endless gun leaves it alone.
    hud->weaponText->text = "cleared";
    w->AddAmmo(0);
    EXPECT_EQ(WeaponLine(), endless ? "cleared" : "Ornament Gun: 12");
    EXPECT_EQ(w->defaultAmmo, 12);
    // A pickup always adds its rounds.
    w->Reload();
    EXPECT_EQ(w->defaultAmmo, 12 + w->pickupAmmo);
    // The pickup adds 25 rounds to the 12. It also writes the line for the endless gun, unlike
    // AddAmmo(0).
    EXPECT_EQ(WeaponLine(), "Ornament Gun: 37");
    world.Destroy(&w->gameObject());
    Step();
  }
}

TEST_F(WeaponTest, AmmunitionTextIsWrittenEvenForAWeaponThatIsNotCurrent) {
  yf::Weapon* current = ProjectileGun("Ornament Gun");
  yf::Weapon* other = ProjectileGun("Ice Rocket");
  player->weapons = {current, other};
  Step();
  EXPECT_EQ(WeaponLine(), "Ornament Gun: 1000");
  // A negative amount takes rounds away, 1000 to 997. The line then names this gun although the
  // first in the list is the current one.
  other->AddAmmo(-3);
  EXPECT_EQ(other->defaultAmmo, 997);
  EXPECT_EQ(WeaponLine(), "Ice Rocket: 997");
}

// ---- the fire control --------------------------------------------------------------------

TEST_F(WeaponTest, FireIsHeldThroughTheVirtualButtonOrTheControllersBinding) {
  yf::Weapon* w = Arm(ProjectileGun("Ornament Gun"));
  // Without a pause every step with the control held fires, so the number of copies below equals
  // the number of held steps.
  w->rateOfFire = 0;
  EXPECT_FALSE(w->FireHeld());

  HoldFire(true);
  EXPECT_TRUE(w->FireHeld());
  HoldFire(false);

  input.ControllerConnected("Test Pad");
  input.ButtonDown(kFireKey);
  Step();
  EXPECT_FALSE(w->FireHeld()) << "an unbound button is not the fire control";
  EXPECT_EQ(created.Count("Ornament"), 0u);

  // The key has been down since before the binding. Binding it is enough to make it count as held,
  // with no new press, and the next step fires.
  BindController();
  Step();
  EXPECT_TRUE(w->FireHeld());
  EXPECT_EQ(created.Count("Ornament"), 1u);
  input.ButtonUp(kFireKey);
  Step();
  EXPECT_FALSE(w->FireHeld());
  EXPECT_EQ(created.Count("Ornament"), 1u);
}

TEST_F(WeaponTest, OnlyTheActiveWeaponFires) {
  yf::Weapon* first = ProjectileGun("Ornament Gun");
  yf::Weapon* second = ProjectileGun("Ice Rocket");
  // A template of its own lets the counts by name tell which of the two guns fired.
  second->randomShots = {ShotTemplate("Rocket", 10)};
  player->weapons = {first, second};
  Step();
  HoldFire(true);
  Step();
  EXPECT_EQ(created.Count("Ornament"), 1u);
  EXPECT_EQ(created.Count("Rocket"), 0u);
  EXPECT_EQ(second->defaultAmmo, 1000);
}

}  // namespace
}  // namespace yftest
