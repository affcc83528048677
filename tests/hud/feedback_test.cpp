// The HUD's feedback for every hit: the hit and kill markers (the player's own damage only,
// fading on the game clock, a beam's stream throttled), the kill notices, the damage arcs and
// the hurt vignette.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/mine_explosion.h"
#include "hud/damage_indicator.h"
#include "hud/hit_marker.h"
#include "hud/hurt_vignette.h"
#include "hud/kill_feed.h"
#include "player/player_fixture.h"

namespace yftest {
namespace {

using engine::Vec3;

// Builds the four feedback widgets by hand and hangs them on the HUD, next to a player with 1000
// health, so 10 damage is one percent. Tests set the weapons and then Step() once, so that the
// components have started before the first hit. Hits are mostly delivered by direct calls, which
// makes their moment exact, and the results are read back from image alphas, text lines and the
// mixer's history.
class FeedbackTest : public PlayerFixture {
 protected:
  FeedbackTest() {
    MakeHud();
    MakePlayer(1000);
    engine::GameObject* hudObject = &hud->gameObject();
    // The alpha given here is the one the widget shows at full strength: a fresh hit marker is
    // expected at 0.9 and a fresh arc at 0.8, although the markers are cleared at the start.
    auto image = [&](const std::string& name, engine::GameObject* parent, float alpha) {
      auto* i = Create(name, parent)->AddComponent<engine::Image>();
      i->color.w = alpha;
      return i;
    };
    engine::GameObject* markerObject = Create("HitMarker", hudObject);
    marker = markerObject->AddComponent<yf::HitMarker>();
    markerObject->AddComponent<engine::AudioSource>();
    marker->hitImage = image("Hit", markerObject, 0.9f);
    marker->killImage = image("Kill", markerObject, 1.0f);
    hud->hitMarker = marker;

    engine::GameObject* feedObject = Create("KillFeed", hudObject);
    feed = feedObject->AddComponent<yf::KillFeed>();
    // Three lines are also the limit on notices visible at once, which the test with four kills
    // relies on.
    for (int i = 0; i < 3; ++i) {
      auto* t = Create("Line" + std::to_string(i), feedObject)->AddComponent<engine::Text>();
      t->color.w = 0.8f;
      feed->lines.emplace_back(t);
    }
    hud->killFeed = feed;

    engine::GameObject* arcsObject = Create("DamageIndicator", hudObject);
    arcs = arcsObject->AddComponent<yf::DamageIndicator>();
    for (int i = 0; i < 3; ++i) arcs->arcs.emplace_back(image("Arc" + std::to_string(i), arcsObject, 0.8f));
    hud->damageIndicator = arcs;

    engine::GameObject* vignetteObject = Create("HurtVignette", hudObject);
    vignette = vignetteObject->AddComponent<yf::HurtVignette>();
    // Starts at 0, unlike the other images, because the strength of the vignette comes from its
    // own peakAlpha and not from the image.
    vignette->image = image("Vignette", vignetteObject, 0);
  }

  // A player's shot (or, with another shooter, someone else's) touching `target`, of a team
  // the target is not on.
  void ShootAt(yf::Destroyable* target, float damage, engine::GameObject* shooter) {
    // Calling HandleHit directly skips flight and collision, so the damage and the marker are
    // there before the next frame and can be checked without a Step().
    yf::Shot* s = MakeShot(damage, shooter, target->team + 1);
    target->HandleHit(s->gameObject());
  }
  yf::Shot* MakeShot(float damage, engine::GameObject* shooter, int team = 0) {
    auto* s = Create("Shot")->AddComponent<yf::Shot>();
    s->damage = damage;
    s->shotTeam = team;
    // The parent is what credits the damage to someone; with a null parent the shot belongs to
    // nobody and must not raise a marker.
    s->parent = shooter;
    return s;
  }
  // Counts how often the clip was played since the test began. Tests step a frame after the last
  // hit before they ask.
  int Heard(const std::string& clip) const {
    const auto h = mixer->history();
    return int(std::count(h.begin(), h.end(), clip));
  }
  std::string Line(int i) const { return feed->lines[size_t(i)]->text; }
  float LineAlpha(int i) const { return feed->lines[size_t(i)]->color.w; }
  float ArcAlpha(int i) const { return arcs->arcs[size_t(i)]->color.w; }
  engine::Image& Arc(int i) const { return *arcs->arcs[size_t(i)].Get(); }
  float VignetteAlpha() const { return vignette->image->color.w; }

  yf::HitMarker* marker = nullptr;
  yf::KillFeed* feed = nullptr;
  yf::DamageIndicator* arcs = nullptr;
  yf::HurtVignette* vignette = nullptr;
};

// ---- hit and kill markers -----------------------------------------------------------------

TEST_F(FeedbackTest, TheMarkersRestClear) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  // The images were created with alphas of 0.9 and 1, so a zero here shows that starting the
  // marker cleared them.
  EXPECT_FLOAT_EQ(marker->hitImage->color.w, 0);
  EXPECT_FLOAT_EQ(marker->killImage->color.w, 0);
  EXPECT_EQ(Line(0), "");
}

TEST_F(FeedbackTest, AHitShowsTheHitMarkerAndAKillTheKillMarkerWithItsNotice) {
  player->weapons = {ProjectileGun("Gun")};
  auto* target = Target("SnowBrute 2", {0, 0, 5}, 10);
  target->score = 10;
  Step();
  // 4 of 10 health leaves 6, so this is a plain hit; the 20 further down is more than enough to
  // kill.
  ShootAt(target, 4, playerObject);
  EXPECT_EQ(marker->hitsShown, 1);
  EXPECT_EQ(marker->killsShown, 0);
  EXPECT_FLOAT_EQ(marker->hitImage->color.w, 0.9f);
  EXPECT_FLOAT_EQ(marker->killImage->color.w, 0);
  EXPECT_EQ(Line(0), "") << "a hit names nothing";
  StepSeconds(0.3);
  ShootAt(target, 20, playerObject);
  // The count stays at 1: a killing blow counts as a kill only, not as a hit as well.
  EXPECT_EQ(marker->hitsShown, 1);
  EXPECT_EQ(marker->killsShown, 1);
  EXPECT_FLOAT_EQ(marker->killImage->color.w, 1);
  EXPECT_FLOAT_EQ(marker->hitImage->color.w, 0) << "the kill's marker stands alone";
  EXPECT_EQ(Line(0), "Snow Brute +10") << "no display name: its object's name, read as words";
  Step();
  EXPECT_EQ(Heard("hitMarker"), 1);
  EXPECT_EQ(Heard("killMarker"), 1);
}

TEST_F(FeedbackTest, OnlyThePlayersOwnDamageCounts) {
  player->weapons = {ProjectileGun("Gun")};
  auto* target = Target("Gift", {0, 0, 5}, 10);
  engine::GameObject* enemy = Create("Enemy");
  Step();
  struct Case {
    const char* name;
    engine::GameObject* shooter;
  };
  for (const Case& c : {Case{"an enemy's shot", enemy}, Case{"a shot of nobody", nullptr}}) {
    SCOPED_TRACE(c.name);
    ShootAt(target, 3, c.shooter);
  }
  target->TakeDamage(3, nullptr, nullptr, false, false);  // a burning object's own end, say
  // Damage of zero credited to the player must not count as a hit either.
  target->TakeDamage(0, playerObject, nullptr, false, false);  // the player's blast, rounded to 0
  // Three times 3 taken from 10 leaves 1. This proves that the damage really landed, so the
  // missing markers below come from who dealt it and not from shots that failed.
  EXPECT_FLOAT_EQ(target->health, 1);
  EXPECT_EQ(marker->hitsShown, 0);
  ShootAt(target, 3, enemy);  // killed by an enemy: no marker, no notice
  EXPECT_EQ(marker->killsShown, 0);
  EXPECT_EQ(Line(0), "");
}

TEST_F(FeedbackTest, ThePlayersBlastCountsAsTheirs) {
  player->weapons = {ProjectileGun("Gun")};
  auto* target = Target("Barrel", {0, 0, 5}, 100);
  target->displayName = "Fuel Barrel";
  Step();
  engine::GameObject* blast = Create("Blast");
  blast->transform().SetPosition({0, 0, 5});
  auto* area = blast->AddComponent<yf::MineExplosion>();
  area->damage = 60;
  area->size = 3;
  // As with a shot, the parent makes the player the author of the blast; without it the kill would
  // go unnoticed.
  area->parent = playerObject;
  Step(3);
  EXPECT_EQ(marker->killsShown, 1);
  // The display name wins over the object's name "Barrel". The 3 points are the target's score as
  // it was created, since this test sets none.
  EXPECT_EQ(Line(0), "Fuel Barrel +3") << "the display name of the level data";
}

TEST_F(FeedbackTest, AHitScanRayMarksTheFirstThingItCanHurtOnceAShot) {
  yf::Weapon* w = HitScanGun("Freeze Gun");
  w->rateOfFire = 0.5f;
  player->weapons = {w};
  // The nearest target is immune, so the ray must not stop its search there; of the two behind it
  // that can be hurt, only one marker may result.
  Target("Near", {0, 0, 4}, 100)->explosionImmune = true;  // its effect cannot hurt this one
  Target("Far", {0, 0, 8}, 100);
  Target("Farther", {0, 0, 12}, 100);
  Step();
  HoldFire(true);
  Step(2);
  HoldFire(false);
  Step();
  EXPECT_EQ(marker->hitsShown, 1);
  EXPECT_EQ(marker->killsShown, 0);
}

TEST_F(FeedbackTest, TheHitMarkerFadesOnTheGameClockAndHoldsWhileItStands) {
  player->weapons = {ProjectileGun("Gun")};
  auto* target = Target("Gift", {0, 0, 5}, 100);
  Step();
  ShootAt(target, 1, playerObject);
  StepSeconds(0.1);
  // The fade is linear: 0.1 s of 0.2 s leaves half of 0.9, which is 0.45.
  EXPECT_NEAR(marker->hitImage->color.w, 0.45f, 0.06f) << "half way through its 0.2 s";
  // Frames still run at time scale 0 but the game clock stands, so a fade counted in frames or
  // real time would show up as a change over the 30 steps.
  world.SetTimeScale(0);
  const float held = marker->hitImage->color.w;
  Step(30);
  EXPECT_FLOAT_EQ(marker->hitImage->color.w, held);
  world.SetTimeScale(1);
  // Together with the 0.1 s before the stop this makes 0.21 s of game time, just past the end of
  // the fade.
  StepSeconds(0.11);
  EXPECT_FLOAT_EQ(marker->hitImage->color.w, 0);
  ShootAt(target, 1000, playerObject);
  // 0.3 s is longer than the whole hit fade, and 0.2 s more must finish the kill's, so its length
  // lies between 0.3 and 0.5 s.
  StepSeconds(0.3);
  EXPECT_GT(marker->killImage->color.w, 0) << "the kill's marker lasts longer";
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(marker->killImage->color.w, 0);
}

TEST_F(FeedbackTest, ABeamReadsAsASteadyStreamNotAHitEveryFrame) {
  yf::Weapon* w = Beam("Laser");
  w->cuttingLaser = true;
  w->laserDamage = 0.1f;
  player->weapons = {w};
  // Health of 1000 keeps the target alive for the whole second; a kill would end the stream of
  // hits.
  auto* target = Target("Snowman", {0, 0, 5}, 1000);
  Step();
  HoldFire(true);
  // This frame stays outside the loop because the marker may still be clear in it, which would
  // pull `dimmest` down to 0.
  Step();  // the press goes down
  float dimmest = 1;
  const double end = Now() + 1.0;
  int frames = 0;
  // The small tolerance keeps rounding in the summed frame times from adding one more frame.
  while (Now() < end - 1e-9) {
    Step();
    ++frames;
    dimmest = std::min(dimmest, marker->hitImage->color.w);
  }
  HoldFire(false);
  EXPECT_LT(target->health, 1000);
  EXPECT_GE(frames, 60);
  // A restart every 0.1 s gives about ten in a second, with one either way for where the frames
  // fall.
  EXPECT_GE(marker->hitsShown, 9);
  EXPECT_LE(marker->hitsShown, 11) << "one restart per tenth of a second, not one a frame";
  EXPECT_EQ(Heard("hitMarker"), marker->hitsShown);
  // A marker restarted every 0.1 s is only half way through its 0.2 s fade, so it dips to about
  // 0.45; the limit of 0.3 leaves room for a restart that comes a frame or so late.
  EXPECT_GT(dimmest, 0.3f) << "the marker never goes out while the beam plays on the target";
}

// The gap is the least time between restarts: hits that far apart each restart and sound; with
// no gap, two pellets landing in one frame are two hits.
TEST_F(FeedbackTest, HitsExactlyTheRestartGapApartEachRestartTheMarker) {
  player->weapons = {ProjectileGun("Gun")};
  auto* target = Target("Snowman", {0, 0, 5}, 1000);
  Step();
  // Both shots land at the same game time, so the time between them is 0 and equals the gap. The
  // comparison has to let equality through, or the second pellet would be lost.
  marker->restartGap = 0;
  ShootAt(target, 1, playerObject);
  ShootAt(target, 1, playerObject);
  EXPECT_EQ(marker->hitsShown, 2);
  Step();
  EXPECT_EQ(Heard("hitMarker"), 2);
}

// ---- kill notices ---------------------------------------------------------------------------

TEST_F(FeedbackTest, KillNoticesStackNewestFirstAndFadeAfterTheirTime) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  feed->AddKill("Gift", 5);
  StepSeconds(0.5);
  feed->AddKill("Snow Brute", 10);
  EXPECT_EQ(Line(0), "Snow Brute +10");
  EXPECT_EQ(Line(1), "Gift +5");
  EXPECT_EQ(Line(2), "");
  EXPECT_FLOAT_EQ(LineAlpha(0), 0.8f);
  // The newer notice is 1.9 s old here and still at full alpha, so fading begins somewhere between
  // 1.9 and 2.4 s.
  StepSeconds(1.9);  // the gift's notice is 2.4 s old: fading
  EXPECT_EQ(Line(1), "Gift +5");
  EXPECT_LT(LineAlpha(1), 0.8f);
  EXPECT_GT(LineAlpha(1), 0);
  EXPECT_FLOAT_EQ(LineAlpha(0), 0.8f);
  StepSeconds(0.4);  // 2.8 s: gone, the newer one moves up
  EXPECT_EQ(Line(0), "Snow Brute +10");
  EXPECT_EQ(Line(1), "");
  // The newer notice is now 2.9 s old, past the age at which the gift's had gone.
  StepSeconds(0.6);
  EXPECT_EQ(Line(0), "");
}

TEST_F(FeedbackTest, MoreKillsThanLinesDropTheOldest) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  // "Unit1" is the one pushed out. The digits survive because AddKill prints the name it is given;
  // ReadableName would have cut them off.
  for (int i = 1; i <= 4; ++i) feed->AddKill("Unit" + std::to_string(i), i);
  EXPECT_EQ(Line(0), "Unit4 +4");
  EXPECT_EQ(Line(2), "Unit2 +2");
}

// ---- damage direction -----------------------------------------------------------------------

TEST_F(FeedbackTest, AHitFromBehindPointsBehindAndFadesWithinASecond) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  engine::GameObject* enemy = Create("Enemy");
  enemy->transform().SetPosition({0, 3, -10});
  yf::Shot* s = MakeShot(50, enemy, 2);
  player->HandleHit(s->gameObject());
  EXPECT_FLOAT_EQ(player->health, 950);
  Step();
  EXPECT_EQ(arcs->hitsShown, 1);
  // One frame of fading has already passed: at 60 frames a second that takes about 0.013 from 0.8,
  // which the tolerance covers.
  EXPECT_NEAR(ArcAlpha(0), 0.8f, 0.02f);
  EXPECT_EQ(Arc(0).icon, "arc");
  EXPECT_NEAR(Arc(0).angle, 180, 0.01f);
  EXPECT_FLOAT_EQ(ArcAlpha(1), 0);
  // The arc keeps pointing at where the hit came from while the player turns right.
  playerObject->transform().SetRotation(engine::FromEuler({0, 90, 0}));
  // The arc keeps the place the hit came from, not a fixed angle: with the player turned 90 to the
  // right, 180 becomes 90. Half of its one second is gone, so 0.8 has dropped to 0.4.
  StepSeconds(0.5);
  EXPECT_NEAR(Arc(0).angle, 90, 0.01f) << "behind the start is now on the right";
  EXPECT_NEAR(ArcAlpha(0), 0.4f, 0.05f);
  StepSeconds(0.55);
  EXPECT_FLOAT_EQ(ArcAlpha(0), 0);
}

TEST_F(FeedbackTest, SeveralHitsShowSeveralArcsAndOneBearingRenewsItsArc) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  player->TakeDamageFrom(10, {10, 0, 0});   // right
  player->TakeDamageFrom(10, {-10, 0, 0});  // left
  Step();
  // Seen from the origin this lies at about 84.3 degrees, less than 6 from the first hit at 90, so
  // it takes over that arc. Were it given an arc of its own, four hits would compete for three
  // images.
  player->TakeDamageFrom(10, {10, 0, 1});  // right again, a moment later: the same arc
  player->TakeDamageFrom(10, {0, 8, 0});   // straight above: a ring
  Step();
  int shown = 0, rings = 0;
  for (int i = 0; i < 3; ++i) {
    if (ArcAlpha(i) > 0) ++shown;
    if (ArcAlpha(i) > 0 && Arc(i).icon == "ring") ++rings;
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(rings, 1);
  // The renewed arc stays in its slot and takes the new angle instead of keeping 90 or averaging
  // the two.
  EXPECT_NEAR(Arc(0).angle, 84.3f, 0.2f) << "renewed by the later hit";
  EXPECT_NEAR(Arc(1).angle, 270, 0.01f);
}

TEST_F(FeedbackTest, StrikesAndBlastsPointAtTheirSource) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  engine::GameObject* blast = Create("EvilBlast");
  // Two to the left and two ahead is 45 degrees left of the heading, which reads as 315 on the
  // clockwise scale.
  blast->transform().SetPosition({-2, 0, 2});
  auto* area = blast->AddComponent<yf::MineExplosion>();
  area->damage = 5;
  area->size = 3;
  area->isEvil = true;
  playerObject->AddComponent<engine::CapsuleCollider>();
  Step(5);
  EXPECT_LT(player->health, 1000);
  EXPECT_GE(arcs->hitsShown, 1);
  EXPECT_NEAR(Arc(0).angle, 315, 0.01f);
  EXPECT_FLOAT_EQ(ArcAlpha(1), 0) << "a blast hurting every step renews one arc";
}

// ---- hurt vignette --------------------------------------------------------------------------

TEST_F(FeedbackTest, TheVignetteFollowsTheLossAndFadesWithinASecond) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  EXPECT_FLOAT_EQ(VignetteAlpha(), 0);
  player->TakeDamage(20);  // 2 %
  Step();
  const float small = VignetteAlpha();
  // Waits out the one-second fade, so the next loss is measured from a clear screen and not on top
  // of what is left of this flash.
  StepSeconds(1.05);
  EXPECT_FLOAT_EQ(VignetteAlpha(), 0);
  player->TakeDamage(150);  // 15 %: the peak
  Step();
  const float big = VignetteAlpha();
  EXPECT_GT(small, 0.25f);
  EXPECT_GT(big, small + 0.3f);
  // 150 of 1000 already reaches peakAlpha, less the little lost in one frame.
  EXPECT_NEAR(big, vignette->peakAlpha, 0.02f);
  // The fade is linear over one second, so half a second leaves half the alpha.
  StepSeconds(0.5);
  EXPECT_NEAR(VignetteAlpha(), big / 2, 0.05f);
  StepSeconds(0.55);
  EXPECT_FLOAT_EQ(VignetteAlpha(), 0) << "at 83 % health with no fresh damage nothing shows";
  player->TakeDamage(20);
  Step();
  player->TakeDamage(20);
  Step();
  // The second loss comes while the first flash is still fresh: one full flash plus half of
  // another is 1.5 times `small`. Health is at 790 here, too high for the steady low-health tint
  // to add anything.
  EXPECT_NEAR(VignetteAlpha(), 1.5f * small, 0.02f) << "a loss right after another adds half its flash";
}

TEST_F(FeedbackTest, LowHealthKeepsAFaintSteadyTint) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  struct Case {
    float health;
    bool tinted;
  };
  float last = 0;
  // 310 and 290 sit on either side of the limit, so the tint sets in at roughly 30 percent of full
  // health. The order of the cases matters, because `last` carries the tint from 290 over to be
  // compared with the one at 100.
  for (const Case& c : {Case{950, false}, Case{700, false}, Case{310, false}, Case{290, true}, Case{100, true}}) {
    SCOPED_TRACE(c.health);
    player->health = c.health;
    Step();
    // Outlasts any flash that the drop in health itself may cause, so only the steady tint is left
    // to measure.
    StepSeconds(1.1);
    EXPECT_EQ(VignetteAlpha() > 0, c.tinted);
    if (c.tinted) {
      EXPECT_LT(VignetteAlpha(), 0.4f) << "faint";
      EXPECT_GT(VignetteAlpha(), last) << "deeper as health runs out";
      last = VignetteAlpha();
    }
  }
}

TEST_F(FeedbackTest, HealingDoesNotLightTheVignetteAndAPauseHoldsIt) {
  player->weapons = {ProjectileGun("Gun")};
  Step();
  player->health = 1000;
  player->AddAmmo("Health", 0);
  Step();
  EXPECT_FLOAT_EQ(VignetteAlpha(), 0);
  player->TakeDamage(100);
  Step();
  world.SetTimeScale(0);
  const float held = VignetteAlpha();
  // 40 frames would use up a good part of the one-second fade if it ran on anything but the game
  // clock.
  Step(40);
  EXPECT_FLOAT_EQ(VignetteAlpha(), held);
  // Without this the equality above would also hold for a vignette that had never lit up.
  EXPECT_GT(held, 0.5f);
}

}  // namespace
}  // namespace yftest
