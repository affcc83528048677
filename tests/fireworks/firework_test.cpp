// Fireworks lit by shots and by each other: the rocket's launch, push and fuse, the spinner's
// whirl, the exploder's short fuse, the fountain's burn, knocks between fireworks of a tag.
#include <set>

#include "firework_fixture.h"

namespace yftest {
namespace {

using yf::Firework;

// Follows single fireworks from lighting to burst, and pairs of them as they knock together. Tests
// usually build a firework, step once so that its start step finds the launch point and hides the
// engines, then light it with Hit and step on while checking velocity, rotation, engines, sounds
// and live effects. Collisions are delivered by hand and velocities move nothing, so only the
// firework's own code and its timers change what is seen. A burst destroys the firework, which is
// why its end is watched through an ObjectHandle. Burst and Flash objects outlive it and add up
// within a test.
constexpr double kFrame = 1.0 / 60.0;

class FireworkTest : public FireworkFixture {
 protected:
  // Keeps the last live match, which is the newest one because new objects join the end of the
  // list. Null when there is none.
  engine::GameObject* Newest(const std::string& name) {
    engine::GameObject* found = nullptr;
    for (const auto& o : scene().objects()) {
      if (o->name == name && o->life()) found = o.get();
    }
    return found;
  }
};

TEST_F(FireworkTest, RocketHitByAShotLaunchesBurnsAndBurstsThreeToFourSecondsLater) {
  Firework* rocket = MakeFirework(Kind::Rocket, "Rocket");
  rocket->transform().SetPosition({2, 1, 3});
  // Tilted so that a push along the world's up would fail the check against the rocket's own up.
  rocket->transform().SetRotation(engine::FromEuler({0, 0, 20}));  // a tilted stand
  Step();
  engine::ObjectHandle self = &rocket->gameObject();
  const engine::Vec3 at = rocket->transform().position();

  Hit(rocket->gameObject());
  EXPECT_TRUE(rocket->isLaunchStarted());
  engine::GameObject* effect = Newest("Flash");
  ASSERT_NE(effect, nullptr);
  EXPECT_LT(engine::Distance(effect->transform().position(), rocket->launchPoint()->transform().position()), 1e-5f);
  // The effect takes its place from the launch point but keeps the template's 45 degree turn, not
  // the rocket's tilt.
  EXPECT_LT(engine::AngleBetween(engine::Forward(effect->transform().rotation()), engine::Forward(flash->transform().rotation())),
            0.01f);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"whistle"});

  // Pushed along its own up every frame, at a speed drawn afresh each time, from ignition on.
  std::set<float> speeds;
  for (int i = 0; i < 5; ++i) {
    Step();
    const engine::Vec3 v = Velocity(rocket);
    EXPECT_GE(glm::length(v), 22.0f);
    EXPECT_LE(glm::length(v), 28.0f);
    EXPECT_LT(engine::AngleBetween(v, rocket->transform().up()), 0.05f);
    speeds.insert(glm::length(v));
    EXPECT_TRUE(AllActive(rocket->engineObjects(), false)) << "engines before 0.1 s, frame " << i;
  }
  // Five draws should nearly always differ. Asking for four leaves room for one chance repeat.
  EXPECT_GE(speeds.size(), 4u);
  // Five steps make 0.083 s, and this carries the rocket past 0.1 s, when the engines show.
  StepSeconds(0.04);
  EXPECT_TRUE(AllActive(rocket->engineObjects(), true));

  const double elapsed = 0.1 + SecondsUntilGone(self);
  EXPECT_GE(elapsed, 3.0);
  EXPECT_LE(elapsed, 4.0 + 2 * kFrame);
  ASSERT_EQ(Live("Burst"), 1u);
  // The velocity is set but never applied, so the burst appears where the rocket stood.
  EXPECT_LT(engine::Distance(Newest("Burst")->transform().position(), at), 1e-4f);  // no physics here
  EXPECT_EQ(Live("Flash"), 1u);
}

TEST_F(FireworkTest, SecondShotOnABurningRocketSpinnerOrFountainChangesNothing) {
  struct Case {
    Kind kind;
    double burns;  // seconds from the first shot to the burst
    // The rocket's fuse is drawn between 3 and 4 s, written here as 3.5 give or take 0.5. The
    // other two burn for a fixed time.
    double slack;
  } cases[] = {{Kind::Rocket, 3.5, 0.5}, {Kind::Spinner, 5.4, 0.02}, {Kind::Fountain, 10, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    mixer->ClearHistory();
    Firework* f = MakeFirework(c.kind, KindName(c.kind));
    Step();
    engine::ObjectHandle self = &f->gameObject();
    Hit(f->gameObject());
    const size_t sounds = Sounds().size(), effects = Live("Flash");
    StepSeconds(0.2);
    // After 0.2 s the spinner has already left its starting rate of -10, so a restarted whirl
    // would show as a changed value.
    const float turn = f->currentSpinnerRotationSpeed();
    Hit(f->gameObject());
    Hit(f->gameObject(), true);
    EXPECT_EQ(Sounds().size(), sounds);
    EXPECT_EQ(Live("Flash"), effects);
    EXPECT_EQ(f->currentSpinnerRotationSpeed(), turn);
    const double elapsed = 0.2 + SecondsUntilGone(self);
    EXPECT_NEAR(elapsed, c.burns, c.slack);
  }
  // One for each case: the extra shots add no burst.
  EXPECT_EQ(Live("Burst"), 3u);
}

TEST_F(FireworkTest, SecondShotOnAnExploderAddsADetonationThatNeverRuns) {
  Firework* f = MakeFirework(Kind::Exploder, "Cracker");
  Step();
  engine::ObjectHandle self = &f->gameObject();
  Hit(f->gameObject());
  EXPECT_FALSE(f->isLaunchStarted());  // never counts as burning
  StepSeconds(0.2);
  // Counted just before the second shot, so the difference is that shot's own timer.
  const size_t pending = world.scheduler().pendingCount();
  Hit(f->gameObject());
  EXPECT_EQ(world.scheduler().pendingCount(), pending + 1) << "a second detonation is scheduled";
  EXPECT_NEAR(0.2 + SecondsUntilGone(self), 0.4, 2 * kFrame);
  // The second detonation was due at about 0.6 s, 0.4 s after the second shot. Waiting until about
  // 0.9 s shows that it never goes off on the destroyed firework.
  StepSeconds(0.5);
  EXPECT_EQ(Live("Burst"), 1u);
  EXPECT_TRUE(Sounds().empty());
}

// Unlike a late second shot, these two detonations fall due in the same step, so the first one
// cannot rely on the object being gone before the second is reached.
TEST_F(FireworkTest, TwoShotsOnAnExploderInOneStepStillBurstItOnce) {
  Firework* f = MakeFirework(Kind::Exploder, "Cracker");
  Step();
  Hit(f->gameObject());
  Hit(f->gameObject(), true);
  StepSeconds(1);
  EXPECT_EQ(Live("Cracker"), 0u);
  EXPECT_EQ(Live("Burst"), 1u);
}

TEST_F(FireworkTest, ABurningSpinnerLightsTouchingFireworksOfItsOwnTagOnly) {
  Firework* spinner = MakeFirework(Kind::Spinner, "Spinner", "Firework");
  Firework* idleSpinner = MakeFirework(Kind::Spinner, "IdleSpinner", "Firework");
  Firework* sameTag = MakeFirework(Kind::Rocket, "SameTag", "Firework");
  Firework* otherTag = MakeFirework(Kind::Rocket, "OtherTag", "Crackers");
  Firework* byTrigger = MakeFirework(Kind::Rocket, "ByTrigger", "Firework");
  Firework* byIdle = MakeFirework(Kind::Rocket, "ByIdle", "Firework");
  Step();
  Hit(spinner->gameObject());
  // The lighting checks below mean nothing unless this spinner burns.
  ASSERT_TRUE(spinner->isLaunchStarted());

  Knock(sameTag->gameObject(), spinner->gameObject());
  Knock(otherTag->gameObject(), spinner->gameObject());
  Touch(byTrigger->gameObject(), spinner->gameObject());  // trigger entries do not chain
  // Same tag on both sides, but neither burns, so neither lights the other.
  Knock(byIdle->gameObject(), idleSpinner->gameObject());
  EXPECT_TRUE(sameTag->isLaunchStarted());
  EXPECT_FALSE(otherTag->isLaunchStarted());
  EXPECT_FALSE(byTrigger->isLaunchStarted());
  EXPECT_FALSE(byIdle->isLaunchStarted());
  EXPECT_FALSE(idleSpinner->isLaunchStarted());
}

TEST_F(FireworkTest, ABurningRocketBurstsOnItsFifthKnockAgainstItsOwnTag) {
  struct Case {
    int health;
    int knocks;     // same-tag collisions given
    int burstsOn;   // the knock that bursts it; 0: none
  } cases[] = {{5, 5, 5}, {1, 3, 1}, {0, 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    const size_t before = Live("Burst");
    Firework* rocket = MakeFirework(Kind::Rocket, "Rocket", "Firework");
    rocket->health = c.health;
    engine::GameObject* crate = Create("Crate");
    // A plain object without a Firework component: the tag alone makes its knocks count.
    crate->tag = "Firework";
    engine::GameObject* post = Create("Post");  // another tag: its knocks do not count
    Step();
    Hit(rocket->gameObject());
    for (int i = 0; i < 6; ++i) Knock(rocket->gameObject(), *post);
    Touch(rocket->gameObject(), *crate);  // nor do trigger entries
    int burstOn = 0;
    // No time passes in this loop, so a burst seen here comes from a knock and not from the fuse.
    for (int k = 1; k <= c.knocks; ++k) {
      Knock(rocket->gameObject(), *crate);
      if (!burstOn && Live("Burst") > before) burstOn = k;
    }
    EXPECT_EQ(burstOn, c.burstsOn);
    // The longest fuse is 4 s.
    StepSeconds(4.1);  // the fuse, for the rocket that did not burst on a knock
    EXPECT_EQ(Live("Burst"), before + 1) << "one burst however it ends";
  }
}

TEST_F(FireworkTest, AnIdleRocketKnockedByItsOwnTagDoesNotWearDown) {
  Firework* rocket = MakeFirework(Kind::Rocket, "Rocket", "Firework");
  // One counted knock would be enough to change this or burst the rocket.
  rocket->health = 1;
  engine::GameObject* crate = Create("Crate");
  crate->tag = "Firework";
  Step();
  Knock(rocket->gameObject(), *crate);
  EXPECT_EQ(rocket->health, 1);
  EXPECT_EQ(Live("Burst"), 0u);
}

TEST_F(FireworkTest, SpinnerWhirlsUpAndDownAndBurstsFiveAndAHalfSecondsLaterWithItsEnginesOff) {
  Firework* spinner = MakeFirework(Kind::Spinner, "Spinner");
  spinner->transform().SetRotation(engine::FromEuler({30, 0, 20}));  // tilted: its own up is not the world's
  const engine::Vec3 axis = spinner->transform().up();
  // Recorders on an engine part and on the burst template put both events into one journal, which
  // keeps their order even within a single step.
  spinner->gameObject().FindChild("Engine Sparks")->AddComponent<Recorder>()->label = "engine";
  burst->AddComponent<Recorder>()->label = "burst";
  Step();
  engine::ObjectHandle self = &spinner->gameObject();
  // The start step hides the engines and so journals a disable of its own, which must not be taken
  // for the one at the burst.
  Recorder::Journal().clear();
  Hit(spinner->gameObject());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"spinner"});
  EXPECT_TRUE(AllActive(spinner->engineObjects(), true));

  std::vector<float> rates = {spinner->currentSpinnerRotationSpeed()};
  const double from = world.time().gameTime;
  while (self) {
    const engine::Quat before = spinner->transform().rotation();
    // Read before the step, because a frame turns by the rate it begins with and the rate may
    // change later in that frame.
    const float rate = spinner->currentSpinnerRotationSpeed();
    Step();
    // The spinner pointer must not be used once the burst has destroyed the object.
    if (!self) break;
    // Each frame it turns by the rate about its own up and slides backwards at 10.
    const float turned = engine::AngleBetween(engine::Forward(before), spinner->transform().forward());
    // Forward is at right angles to the turning axis, so the angle between old and new forward is
    // the whole turn. It carries no sign, hence the absolute rate.
    EXPECT_NEAR(turned, std::abs(rate), 0.01f);
    EXPECT_LT(engine::AngleBetween(spinner->transform().up(), axis), 0.1f) << "the axis it turns about stays put";
    EXPECT_LT(engine::Distance(Velocity(spinner), spinner->transform().forward() * -10.0f), 1e-4f);
    // The rate stays the same for several frames, so only changes are noted.
    if (rates.back() != spinner->currentSpinnerRotationSpeed()) {
      rates.push_back(spinner->currentSpinnerRotationSpeed());
    }
  }
  EXPECT_NEAR(world.time().gameTime - from, 5.4, kFrame);

  // -10, then 14 values from -12 to -38, then 39 from -39 to -1: 54 values and 53 changes. One
  // more change reaches 0, and 54 changes at 0.1 s each make the 5.4 s measured above.
  std::vector<float> expected = {-10};
  for (float r = -12; r >= -38; r -= 2) expected.push_back(r);
  for (float r = -39; r <= -1; r += 1) expected.push_back(r);
  EXPECT_EQ(rates, expected);  // 53 steps seen after the start; the 54th reaches 0 and bursts
  EXPECT_EQ(Live("Burst"), 1u);

  // The engines go out in the step that bursts it, before the burst appears.
  std::vector<std::string> marks;
  for (const auto& e : Recorder::Journal()) {
    if (e == "engine:disable" || e == "burst:enable") marks.push_back(e);
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"engine:disable", "burst:enable"}));
}

TEST_F(FireworkTest, FountainBurnsTenSecondsWithItsSoundAndEngines) {
  Firework* f = MakeFirework(Kind::Fountain, "Fountain");
  Step();
  // Checked before lighting, so the engines seen afterwards were switched on by the shot.
  EXPECT_TRUE(AllActive(f->engineObjects(), false));
  engine::ObjectHandle self = &f->gameObject();
  Hit(f->gameObject(), true);  // a trigger entry lights it too
  EXPECT_TRUE(f->isLaunchStarted());
  EXPECT_TRUE(AllActive(f->engineObjects(), true));
  EXPECT_EQ(Sounds(), std::vector<std::string>{"fountain"});
  EXPECT_NEAR(SecondsUntilGone(self), 10.0, kFrame);
}

TEST_F(FireworkTest, TheFirstKindFlagSetDecidesWhatALightDoes) {
  // Exploder before fountain: a short fuse, no sound, never burning.
  Firework* cracker = MakeFirework(Kind::Exploder, "Cracker");
  cracker->isFountain = true;
  cracker->gameObject().AddComponent<engine::AudioSource>()->clip = "fountain";
  // None set: it cannot be lit.
  Firework* dud = MakeFirework(Kind::None, "Dud");
  // Rocket and spinner: lit as a rocket, but it moves as both, the spinner's slide last.
  Firework* both = MakeFirework(Kind::Rocket, "Both");
  both->isSpinner = true;
  Step();
  engine::ObjectHandle crackerHandle = &cracker->gameObject();
  Hit(cracker->gameObject());
  Hit(dud->gameObject());
  Hit(both->gameObject());
  EXPECT_FALSE(cracker->isLaunchStarted());
  EXPECT_FALSE(dud->isLaunchStarted());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"whistle"});
  const engine::Vec3 facing = both->transform().forward();
  Step();
  // The whirl starts at 10 degrees a frame. The flags share the work: the rocket flag decides the
  // lighting, while each frame both movements run and the slide replaces the push.
  EXPECT_GT(engine::AngleBetween(facing, both->transform().forward()), 9.9f);
  EXPECT_LT(engine::Distance(Velocity(both), both->transform().forward() * -10.0f), 1e-4f);
  EXPECT_NEAR(SecondsUntilGone(crackerHandle), 0.4, 2 * kFrame);
  // Longer than the fountain's 10 s, the longest burn of the kinds, so a dud that had been lit as
  // one of them would be gone.
  StepSeconds(11);
  EXPECT_EQ(Live("Dud"), 1u);
}

TEST_F(FireworkTest, APausedGameHoldsABurningSpinnerStill) {
  Firework* spinner = MakeFirework(Kind::Spinner, "Spinner");
  Step();
  Hit(spinner->gameObject());
  Step();
  // Steps still run at time scale 0 but add no game time, so a turn made regardless of it would
  // show over the ten steps.
  world.SetTimeScale(0);
  const engine::Quat held = spinner->transform().rotation();
  Step(10);
  EXPECT_LT(engine::AngleBetween(engine::Forward(held), spinner->transform().forward()), 1e-3f);
  world.SetTimeScale(1);
  Step();
  EXPECT_GT(engine::AngleBetween(engine::Forward(held), spinner->transform().forward()), 5.0f);
}

TEST_F(FireworkTest, AChildNamedBothEngineAndLaunchPointIsAnEngineOnly) {
  Firework* rocket = MakeFirework(Kind::Rocket, "Rocket");
  engine::GameObject* both = rocket->gameObject().FindChild("LaunchPoint");
  // Renamed before the first step, because the start step sorts the children by name.
  both->name = "Engine LaunchPoint";
  Step();
  EXPECT_FALSE(both->activeSelf()) << "hidden as an engine";
  EXPECT_EQ(rocket->engineObjects().size(), 3u);
  Hit(rocket->gameObject());
  Step();
  EXPECT_EQ(Live("Flash"), 0u) << "no launch point, so no launch effect";
}

TEST_F(FireworkTest, ARocketWithoutSoundLaunchEffectOrLaunchPointStillFlies) {
  // No children and no audio source, so the lighting has to manage without engines, launch point
  // and sound.
  engine::GameObject* bare = Create("Bare");
  auto* rocket = bare->AddComponent<Firework>();
  rocket->isRocket = true;
  rocket->explosion = burst;
  rocket->launchEffect = flash;  // no launch point to put it at
  bare->AddComponent<engine::Rigidbody>();
  Step();
  Hit(*bare);
  Step();
  EXPECT_GE(glm::length(Velocity(rocket)), 22.0f);
  EXPECT_EQ(Live("Flash"), 0u);
  EXPECT_TRUE(Sounds().empty());
  // Past the longest fuse of 4 s.
  StepSeconds(4.1);
  EXPECT_EQ(Live("Burst"), 1u);
}

}  // namespace
}  // namespace yftest
