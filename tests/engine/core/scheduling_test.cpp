// Delayed and repeating calls, per-frame routines and the time scale.
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

class Clockwork : public engine::Component {
 public:
  std::vector<double> pings;
  std::vector<double> ticks;
  int routineSteps = 0;
  int routineLimit = 1000;
  float physicsTime = 0;

  void Ping() { pings.push_back(time().gameTime); }
  // Schedules itself again at once, as a game might by mistake.
  void Again() {
    pings.push_back(time().gameTime);
    Invoke("Again", 0);
  }
  // Schedules a ping for a time already gone, as a delay worked out too late might.
  void Overdue() { Invoke("Ping", -0.5f); }
  // A timer of the components' own kind: a stored time that has come when it is below the clock.
  double timerEnd = -1;
  std::vector<double> timerEnds;
  void Update() {
    if (timerEnd >= 0 && timerEnd < time().gameTime) {
      timerEnds.push_back(time().gameTime);
      timerEnd = -1;
    }
  }
  void Tick() { ticks.push_back(time().gameTime); }
  bool Spin() { return ++routineSteps < routineLimit; }
  void FixedUpdate() { physicsTime += time().deltaTime; }

  static void Register() {
    engine::Reflect<Clockwork>("Clockwork")
        .Operation("Ping", &Clockwork::Ping)
        .Operation("Tick", &Clockwork::Tick)
        .Operation("Again", &Clockwork::Again)
        .Operation("Overdue", &Clockwork::Overdue)
        .Routine("Spin", &Clockwork::Spin);
  }
};

class SchedulingTest : public yftest::WorldFixture {
 protected:
  SchedulingTest() {
    Clockwork::Register();
    c = Create("clock")->AddComponent<Clockwork>();
    Step();
  }
  Clockwork* c;
};

TEST_F(SchedulingTest, TwoPendingDelayedCallsOfOneNameBothRun) {
  c->Invoke("Ping", 0.1f);
  c->Invoke("Ping", 0.2f);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  StepSeconds(0.3);
  EXPECT_EQ(c->pings.size(), 2u);
  EXPECT_FALSE(c->IsInvoking("Ping"));
}

TEST_F(SchedulingTest, DestructionCancelsDelayedAndRepeatingCalls) {
  auto* victim = Create("victim")->AddComponent<Clockwork>();
  victim->Invoke("Ping", 0.1f);
  victim->InvokeRepeating("Tick", 0.05f, 0.05f);
  engine::ObjectHandle h = &victim->gameObject();
  world.Destroy(&victim->gameObject());
  Step();
  EXPECT_FALSE(h);
  StepSeconds(0.5);  // nothing left to run; the sanitizer build catches a call into freed memory
  EXPECT_EQ(world.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulingTest, RepeatingCallKeepsItsFirstDelayAndPeriodWithoutDrift) {
  const double start = world.time().gameTime;
  c->InvokeRepeating("Tick", 0.5f, 0.25f);
  StepSeconds(2.0);
  ASSERT_GE(c->ticks.size(), 6u);
  // Each tick runs in the first frame at or after its due time: within one frame of it.
  for (size_t i = 0; i < c->ticks.size(); ++i) {
    const double due = start + 0.5 + 0.25 * double(i);
    EXPECT_GE(c->ticks[i], due - 1e-6) << i;
    EXPECT_LT(c->ticks[i], due + kFrameDelta + 1e-6) << i;
  }
  c->CancelInvoke("Tick");
  const size_t n = c->ticks.size();
  StepSeconds(1.0);
  EXPECT_EQ(c->ticks.size(), n);
}

TEST_F(SchedulingTest, TimeScaleZeroStopsClockCallsAndPhysicsButNotRoutines) {
  c->Invoke("Ping", 0.05f);
  ASSERT_TRUE(c->StartRoutine("Spin"));
  EXPECT_EQ(c->routineSteps, 1);  // first step at once
  world.SetTimeScale(0);
  const double frozenAt = world.time().gameTime;
  const float physicsBefore = c->physicsTime;
  Step(30);
  EXPECT_EQ(world.time().gameTime, frozenAt);
  EXPECT_TRUE(c->pings.empty());
  EXPECT_EQ(c->physicsTime, physicsBefore);
  EXPECT_EQ(c->routineSteps, 31);  // one step per rendered frame
  world.SetTimeScale(1);
  StepSeconds(0.1);
  EXPECT_EQ(c->pings.size(), 1u);
  EXPECT_GT(c->physicsTime, physicsBefore);
}

TEST_F(SchedulingTest, PhysicsStepsFollowTheScaledClock) {
  const float before = c->physicsTime;
  StepSeconds(1.0);
  EXPECT_NEAR(c->physicsTime - before, 1.0f, 0.03f);  // 50 steps of 0.02 s
  world.SetTimeScale(0.5f);
  const float mid = c->physicsTime;
  StepSeconds(0.5);  // half a second of game time takes a second of frames
  EXPECT_NEAR(c->physicsTime - mid, 0.5f, 0.03f);
}

TEST_F(SchedulingTest, RoutineEndsOnDeactivationWithNoFurtherStep) {
  c->StartRoutine("Spin");
  Step(3);
  EXPECT_EQ(c->routineSteps, 4);
  c->gameObject().SetActive(false);
  EXPECT_FALSE(c->IsRoutineRunning("Spin"));
  Step(5);
  EXPECT_EQ(c->routineSteps, 4);
  c->gameObject().SetActive(true);
  Step(5);
  EXPECT_EQ(c->routineSteps, 4);  // not resumed
}

TEST_F(SchedulingTest, RoutineStopsByNameOrWhenItsStepSaysSo) {
  c->routineLimit = 3;
  c->StartRoutine("Spin");
  Step(10);
  EXPECT_EQ(c->routineSteps, 3);
  c->routineLimit = 1000;
  c->StartRoutine("Spin");
  Step(2);
  c->StopRoutine("Spin");
  Step(3);
  EXPECT_EQ(c->routineSteps, 6);
}

TEST_F(SchedulingTest, UnknownOperationNamesWarnAndDoNothing) {
  EXPECT_FALSE(c->Call("Explode"));
  c->Invoke("Explode", 0.1f);
  c->StartRoutine("Explode");
  EXPECT_TRUE(engine::Log::Contains("Clockwork on 'clock' has no operation 'Explode'"));
  EXPECT_TRUE(engine::Log::Contains("Clockwork on 'clock' has no routine 'Explode'"));
  StepSeconds(0.2);
  EXPECT_EQ(world.scheduler().pendingCount(), 0u);
}

TEST_F(SchedulingTest, ACallThatSchedulesItselfWithNoDelayRunsOncePerFrame) {
  c->Invoke("Again", 0);
  Step(3);
  ASSERT_EQ(c->pings.size(), 3u);
  EXPECT_LT(c->pings[0], c->pings[1]);
  EXPECT_LT(c->pings[1], c->pings[2]);
}

TEST_F(SchedulingTest, ADelayedCallAndAComponentTimerOfTheSameLengthEndOnTheSameFrame) {
  // Frames of half a second land the clock exactly on the due time: it has not come yet then.
  world.Step(0.5f);
  const double now = world.time().gameTime;
  c->Invoke("Ping", 0.5f);
  c->timerEnd = now + 0.5;
  world.Step(0.5f);  // the clock stands exactly on both stored times
  EXPECT_TRUE(c->pings.empty());
  EXPECT_TRUE(c->timerEnds.empty());
  world.Step(0.5f);
  ASSERT_EQ(c->pings.size(), 1u);
  ASSERT_EQ(c->timerEnds.size(), 1u);
  EXPECT_EQ(c->pings[0], c->timerEnds[0]);
}

TEST_F(SchedulingTest, ACallScheduledInADrainForATimeGoneRunsNextFrameAheadOfLaterCalls) {
  const double start = world.time().gameTime;
  c->Invoke("Tick", 1.0f);  // waits in the queue through the frames below
  c->Invoke("Overdue", 0);
  Step();  // the drain that schedules the overdue ping: it waits for the next drain
  EXPECT_TRUE(c->pings.empty());
  Step();
  ASSERT_EQ(c->pings.size(), 1u);
  EXPECT_TRUE(c->ticks.empty());
  StepSeconds(1.0);
  ASSERT_EQ(c->ticks.size(), 1u);
  EXPECT_GE(c->ticks[0], start + 1.0);
  EXPECT_EQ(c->pings.size(), 1u);
}

TEST_F(SchedulingTest, CancellingACallScheduledDuringTheDrainHolds) {
  c->Invoke("Again", 0);
  Step();
  c->CancelInvoke("Again");
  EXPECT_FALSE(c->IsInvoking("Again"));
  Step(3);
  EXPECT_EQ(c->pings.size(), 1u);
}

TEST_F(SchedulingTest, BadTimeScalesAreRefused) {
  world.SetTimeScale(-1);
  world.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(world.timeScale(), 1.0f);
}

}  // namespace
