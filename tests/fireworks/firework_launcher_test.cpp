// Launchers: a salvo of randomly chosen fireworks from randomly chosen launch points, about half
// a second apart, ending in the final explosion; fireworks out of a launcher are lit before
// their own start step.
#include <algorithm>

#include "firework_fixture.h"

namespace yftest {
namespace {

using yf::Firework;
using yf::FireworkLauncher;

// Lights launchers by IgniteFuse, by shots or by direct LaunchFirework calls, steps the world, and
// judges the result by the copies, finales and sounds left behind. Loaded gives a launcher one
// template and takes the step in which its start step runs, so a test about lighting before that
// fills the launcher by hand. Copies appear in the middle of a step and have not had their own
// start step yet, and several checks look at a copy just before and just after it. Bursts destroy
// objects, so tests that step past one watch an ObjectHandle and not a raw pointer.
constexpr double kFrame = 1.0 / 60.0;

// The launcher stands ready after construction, but its start step has not run: launch points are
// unknown and the engine is still showing until a test steps the world or lights the fuse.
class FireworkLauncherTest : public FireworkFixture {
 protected:
  FireworkLauncherTest() {
    // Made before the launcher, because MakeLauncher copies this pointer into finalExplosion.
    finale = Template("Finale");
    launcher = MakeLauncher("Launcher");
    engine = launcher->gameObject().FindChild("Engine Flame");
  }

  // A launcher with two tilted launch points, an engine and a plain part.
  FireworkLauncher* MakeLauncher(const std::string& name) {
    auto* l = Create(name)->AddComponent<FireworkLauncher>();
    l->transform().SetPosition({0, 1, 10});
    l->finalExplosion = finale;
    // With the launcher at (0, 1, 10), the tubes stand at (-0.5, 1.8, 10) and (0.5, 1.8, 10),
    // leaning 12 degrees opposite ways. A copy can therefore match only one of them in both place
    // and tilt.
    const auto point = [&](const char* n, engine::Vec3 at, engine::Vec3 euler) {
      engine::GameObject* p = Create(n, &l->gameObject());
      p->transform().SetLocalPosition(at);
      p->transform().SetLocalRotation(engine::FromEuler(euler));
    };
    point("Launcher Tube A", {-0.5f, 0.8f, 0}, {0, 0, 12});
    point("Launcher Tube B", {0.5f, 0.8f, 0}, {0, 0, -12});
    Create("Engine Flame", &l->gameObject());
    // Matches neither the launch point names nor the engine names, so counts of two points and one
    // engine also show that plain parts are left out.
    Create("Body", &l->gameObject());
    return l;
  }

  // The launcher fires copies of one template of `kind`, named "Salvo".
  void Loaded(Kind kind, int shots, FireworkLauncher* l = nullptr) {
    if (!l) l = launcher;
    l->fireworks = {&MakeFirework(kind, "Salvo", "Firework", true)->gameObject()};
    l->numShots = shots;
    // Runs the launcher's start step, which collects the launch points and hides the engine.
    Step();
  }

  // Launched copies alive now.
  std::vector<engine::GameObject*> Salvo() {
    std::vector<engine::GameObject*> out;
    for (const auto& o : scene().objects()) {
      // An object that is being destroyed can still be in the list, so it is skipped here. The
      // pointers returned hold only until a later step removes their objects.
      if (o->name == "Salvo" && o->life() && !o->isDestroying()) out.push_back(o.get());
    }
    return out;
  }
  // Relies on new objects being added at the end of the scene's list. Null when no copy is alive.
  Firework* LastLaunched() {
    auto s = Salvo();
    return s.empty() ? nullptr : s.back()->GetComponent<Firework>();
  }

  engine::GameObject* finale = nullptr;
  engine::GameObject* engine = nullptr;
  FireworkLauncher* launcher = nullptr;
};

TEST_F(FireworkLauncherTest, ThreeShotsLaunchAboutHalfASecondApartThenTheLauncherExplodes) {
  Loaded(Kind::Exploder, 3);
  engine::ObjectHandle self = &launcher->gameObject();
  EXPECT_EQ(launcher->launchPoints().size(), 2u);
  EXPECT_FALSE(engine->activeSelf());

  std::vector<double> launchedAt, finaleAt;
  size_t seen = 0, finales = 0;
  // Launches are counted from the journal and not from live copies: an exploder bursts after about
  // 0.4 s, so one copy may be gone before the next is launched.
  launcher->fireworks[0].Get()->AddComponent<Recorder>()->label = "salvo";  // notes each copy made
  Recorder::Journal().clear();
  // Run after each step. The journal count only grows, so just the entries beyond `seen` get a
  // time stamp, which is the game time of the step that made the copy.
  const auto note = [&] {
    const auto n = size_t(std::count(Recorder::Journal().begin(), Recorder::Journal().end(), "salvo:enable"));
    for (; seen < n; ++seen) launchedAt.push_back(world.time().gameTime);
    if (Live("Finale") > finales) {
      finales = Live("Finale");
      finaleAt.push_back(world.time().gameTime);
    }
  };
  launcher->IgniteFuse();
  note();
  ASSERT_EQ(launchedAt.size(), 1u) << "the first launch comes at once";
  EXPECT_TRUE(engine->activeSelf());
  // Every copy sits on a launch point, turned as it is.
  const Firework* first = LastLaunched();
  bool onAPoint = false;
  for (const auto& p : launcher->launchPoints()) {
    onAPoint |= engine::Distance(first->transform().position(), p->transform().position()) < 1e-5f &&
                engine::AngleBetween(first->transform().up(), p->transform().up()) < 0.05f;
  }
  EXPECT_TRUE(onAPoint);

  StepSeconds(0.2);
  // The next launch is due 0.4 s after the first at the earliest, so at 0.2 s a count above 1
  // could only come from this second lighting.
  launcher->IgniteFuse();  // during the salvo: nothing
  note();
  EXPECT_EQ(launcher->launchesDone(), 1);
  // Two gaps of at most 0.6 s end the salvo well before 3 s. The limit makes a launcher that never
  // ends fail the test instead of hanging it.
  while (self && world.time().gameTime < 3) {
    Step();
    note();
  }
  ASSERT_EQ(launchedAt.size(), 3u);
  for (size_t i = 1; i < 3; ++i) {
    const double gap = launchedAt[i] - launchedAt[i - 1];
    EXPECT_GE(gap, 0.4 - 1e-6) << i;
    // A delay that runs out between two steps is noticed in the next one, hence one frame of slack
    // at the upper end.
    EXPECT_LE(gap, 0.6 + kFrame) << i;
  }
  ASSERT_EQ(finaleAt.size(), 1u);
  // Exact equality holds because one call of `note` stamps both with the same game time.
  EXPECT_EQ(finaleAt[0], launchedAt[2]) << "the final explosion follows the last launch in its step";
  EXPECT_FALSE(self);
  for (const auto& o : scene().objects()) {
    if (o->name == "Finale" && o->life()) {
      // The finale stands at the launcher's own position, not at a tube.
      EXPECT_EQ(o->transform().position(), engine::Vec3(0, 1, 10));
    }
  }
}

TEST_F(FireworkLauncherTest, LitBeforeItsStartStepItStillLaunchesFromItsPointsWithItsEnginesShown) {
  // Set up by hand, since Loaded would take the step that this test must not have taken yet.
  launcher->fireworks = {&MakeFirework(Kind::Exploder, "Salvo", "Firework", true)->gameObject()};
  launcher->numShots = 2;
  launcher->IgniteFuse();  // before the first step: its start step has not run
  EXPECT_EQ(launcher->launchesDone(), 1);
  ASSERT_EQ(Salvo().size(), 1u) << "the first launch is not lost";
  EXPECT_EQ(launcher->launchPoints().size(), 2u);
  EXPECT_TRUE(engine->activeSelf());
  Step();  // the start step finds nothing more and hides nothing
  EXPECT_EQ(launcher->launchPoints().size(), 2u);
  EXPECT_EQ(launcher->engineObjects().size(), 1u);
  EXPECT_TRUE(engine->activeSelf());
  engine::ObjectHandle self = &launcher->gameObject();
  // The second and last launch comes at most 0.6 s plus a frame after the first, so 0.7 s covers
  // it.
  StepSeconds(0.7);
  EXPECT_FALSE(self) << "the second launch ended the salvo";
  EXPECT_EQ(Live("Finale"), 1u);
}

TEST_F(FireworkLauncherTest, EachLaunchDrawsItsPointFirstThenItsFirework) {
  launcher->fireworks = {&MakeFirework(Kind::Exploder, "Red", "Firework", true)->gameObject(),
                         &MakeFirework(Kind::Exploder, "Green", "Firework", true)->gameObject(),
                         &MakeFirework(Kind::Exploder, "Blue", "Firework", true)->gameObject()};
  // More shots than the twelve launches made below, so the launcher does not reach its end inside
  // the loop.
  launcher->numShots = 20;
  Step();
  const char* names[] = {"Red", "Green", "Blue"};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const size_t before = scene().objects().size();
    // A second generator with the same seed foretells the draws. It agrees only while the launcher
    // draws point then firework, with nothing drawn before or between them. Range leaves out its
    // upper bound: 0 or 1 for the point, 0 to 2 for the firework.
    engine::Random expected(seed);
    const int point = expected.Range(0, 2);
    const int firework = expected.Range(0, 3);
    engine::GameRandom().Seed(seed);
    launcher->LaunchFirework();
    ASSERT_GT(scene().objects().size(), before);
    const engine::GameObject* copy = nullptr;
    // A launch adds the copy's children to the list as well, so the copy is picked out by its
    // Firework component.
    for (size_t i = before; i < scene().objects().size(); ++i) {
      if (scene().objects()[i]->GetComponent<Firework>()) copy = scene().objects()[i].get();
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, names[firework]);
    EXPECT_LT(engine::Distance(copy->transform().position(), launcher->launchPoints()[size_t(point)]->transform().position()),
              1e-5f);
  }
}

TEST_F(FireworkLauncherTest, OneShotOrLessIsASingleLaunch) {
  for (int shots : {1, 0, -2}) {
    SCOPED_TRACE(shots);
    // Finales of the earlier cases are still alive, so each case counts from here.
    const size_t finales = Live("Finale");
    FireworkLauncher* l = MakeLauncher("Small");
    Loaded(Kind::Exploder, shots, l);
    l->IgniteFuse();
    EXPECT_EQ(l->launchesDone(), 1);
    EXPECT_EQ(Live("Finale"), finales + 1);
    StepSeconds(1);
    EXPECT_EQ(Live("Small"), 0u);
  }
}

TEST_F(FireworkLauncherTest, AShotTouchingTheLauncherStartsTheSalvo) {
  // Five shots keep the salvo unfinished. No time passes between the two hits, so only a second
  // lighting could raise the count.
  Loaded(Kind::Exploder, 5);
  Hit(launcher->gameObject());
  EXPECT_EQ(launcher->launchesDone(), 1);
  Hit(launcher->gameObject(), true);  // a second shot, by trigger: the salvo goes on as it was
  EXPECT_EQ(launcher->launchesDone(), 1);
}

TEST_F(FireworkLauncherTest, ATriggerEntryOfAShotStartsItTooButOtherObjectsDoNot) {
  Loaded(Kind::Exploder, 5);
  engine::GameObject* snowball = Create("Snowball");
  // The snowball is tried first, both as a collision and as a trigger entry. The shot that follows
  // shows that the same launcher could have been lit all along.
  Knock(launcher->gameObject(), *snowball);
  Touch(launcher->gameObject(), *snowball);
  EXPECT_EQ(launcher->launchesDone(), 0);
  Hit(launcher->gameObject(), true);
  EXPECT_EQ(launcher->launchesDone(), 1);
}

TEST_F(FireworkLauncherTest, ALaunchedRocketIsLitBeforeItsStartAndFliesOnOnePush) {
  Loaded(Kind::Rocket, 5);
  launcher->IgniteFuse();
  Firework* rocket = LastLaunched();
  ASSERT_NE(rocket, nullptr);
  engine::ObjectHandle self = &rocket->gameObject();
  // Taken before any step, because the fuse runs from the lighting and not from the rocket's start
  // step.
  const double launched = world.time().gameTime;
  // Lit before its start step: no launch point and no sound known yet.
  EXPECT_TRUE(rocket->isLaunchStarted());
  EXPECT_EQ(Live("Flash"), 0u);
  EXPECT_TRUE(Sounds().empty());

  Step();  // its start step clears the burning and hides the engines
  EXPECT_FALSE(rocket->isLaunchStarted());
  EXPECT_TRUE(AllActive(rocket->engineObjects(), false));
  EXPECT_EQ(Velocity(rocket), engine::Vec3(0));  // no push every frame
  StepSeconds(0.1);
  EXPECT_TRUE(AllActive(rocket->engineObjects(), true));
  const engine::Vec3 push = Velocity(rocket);
  // The single push is drawn from 18 to 24, weaker than the 22 to 28 that a rocket lit by a shot
  // gets each frame.
  EXPECT_GE(glm::length(push), 18.0f);
  EXPECT_LE(glm::length(push), 24.0f);
  EXPECT_LT(engine::AngleBetween(push, rocket->transform().up()), 0.05f);
  Step(3);
  EXPECT_EQ(Velocity(rocket), push) << "one push, not one per frame";

  // Not burning: knocks against its own tag neither wear it down nor light others.
  Firework* neighbour = MakeFirework(Kind::Rocket, "Neighbour", "Firework");
  // With health 1, a single knock that counted would show at once.
  rocket->health = 1;
  Step();
  Knock(rocket->gameObject(), neighbour->gameObject());
  EXPECT_EQ(rocket->health, 1);
  EXPECT_FALSE(neighbour->isLaunchStarted());

  SecondsUntilGone(self);
  const double elapsed = world.time().gameTime - launched;
  EXPECT_GE(elapsed, 3.0);
  EXPECT_LE(elapsed, 4.0 + 2 * kFrame);
}

TEST_F(FireworkLauncherTest, ALaunchedRocketHitByAShotIsLitInFullWhileItsFirstFuseStands) {
  Loaded(Kind::Rocket, 5);
  launcher->IgniteFuse();
  Firework* rocket = LastLaunched();
  engine::ObjectHandle self = &rocket->gameObject();
  const double launched = world.time().gameTime;
  StepSeconds(1);
  Hit(rocket->gameObject());
  EXPECT_TRUE(rocket->isLaunchStarted());
  // By now the start step has found the launch point and the sound, so the effect and whistle
  // missing from the first lighting appear.
  EXPECT_EQ(Live("Flash"), 1u);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"whistle"});
  Step();
  EXPECT_GE(glm::length(Velocity(rocket)), 22.0f);  // pushed every frame from now on
  SecondsUntilGone(self);
  // A fuse counted from the shot at 1 s would end between 4 and 5 s after launch. An end by 4 s
  // shows that the first fuse still holds.
  EXPECT_LE(world.time().gameTime - launched, 4.0 + 2 * kFrame) << "the first fuse ends it";
}

TEST_F(FireworkLauncherTest, ALaunchedExploderBurstsNearlyAtOnce) {
  Loaded(Kind::Exploder, 5);
  launcher->IgniteFuse();
  engine::ObjectHandle cracker = &LastLaunched()->gameObject();
  EXPECT_NEAR(SecondsUntilGone(cracker), 0.4, 2 * kFrame);
  EXPECT_EQ(Live("Burst"), 1u);
}

TEST_F(FireworkLauncherTest, ASpinnerOrFountainOutOfALauncherIsHeardAtOnce) {
  struct Case {
    Kind kind;
    const char* clip;
    double burstsAfter;
  } cases[] = {{Kind::Spinner, "spinner", 5.4}, {Kind::Fountain, "fountain", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    FireworkLauncher* l = MakeLauncher("Small");
    Loaded(c.kind, 1, l);
    // Drops the previous case's sound, so the history holds this launch alone.
    mixer->ClearHistory();
    l->IgniteFuse();
    EXPECT_EQ(Sounds(), std::vector<std::string>{c.clip});
    Firework* launched = LastLaunched();
    engine::ObjectHandle self = &launched->gameObject();
    const engine::Quat facing = launched->transform().rotation();
    Step();
    // Otherwise as the launcher's timing has it: not burning after its start, engines hidden,
    // standing still, bursting on its own schedule.
    EXPECT_FALSE(launched->isLaunchStarted());
    EXPECT_TRUE(AllActive(launched->engineObjects(), false));
    Step(5);
    EXPECT_LT(engine::AngleBetween(engine::Forward(facing), launched->transform().forward()), 1e-3f);
    // Six steps, 0.1 s in all, have passed since the lighting and are added back. For the fountain
    // that leaves about 9.9 s to wait, inside the 12 s limit of SecondsUntilGone.
    EXPECT_NEAR(6 * kFrame + SecondsUntilGone(self), c.burstsAfter, 2 * kFrame);
  }
}

}  // namespace
}  // namespace yftest
