// A turntable turns its object about the vertical at its speed on the game clock, holds still
// while the game is paused, and turns nothing above it.
#include "combat/turntable.h"

#include "combat_fixture.h"

namespace {

class TurntableTest : public yftest::CombatFixture {
 protected:
  TurntableTest() {
    holder = Create("Pickup");
    holder->transform().SetPosition({3, 0, 4});
    icon = Create("Icon", holder);
    icon->transform().SetLocalRotation(engine::FromEuler({20, 0, 0}));  // a tilted icon stays tilted
    table = icon->AddComponent<yf::Turntable>();
    table->degreesPerSecond = 90;
    Step();
  }
  float Yaw() const { return icon->transform().eulerAngles().y; }

  engine::GameObject* holder = nullptr;
  engine::GameObject* icon = nullptr;
  yf::Turntable* table = nullptr;
};

TEST_F(TurntableTest, TurnsAtItsSpeedOnTheGameClock) {
  const float before = Yaw();
  StepSeconds(0.5);
  EXPECT_NEAR(std::fmod(Yaw() - before + 360, 360.0f), 45, 1.6f);
  EXPECT_NEAR(icon->transform().eulerAngles().x, 20, 0.01f) << "the tilt is kept";
  EXPECT_EQ(holder->transform().rotation(), engine::Quat(1, 0, 0, 0)) << "the parent is left alone";
  EXPECT_EQ(holder->transform().position(), engine::Vec3(3, 0, 4));
}

TEST_F(TurntableTest, HoldsStillWhileTheGameIsPaused) {
  world.SetTimeScale(0);
  const float before = Yaw();
  Step(30);
  EXPECT_FLOAT_EQ(Yaw(), before);
}

TEST_F(TurntableTest, ALongGameAddsNoDrift) {
  StepSeconds(4);  // 360 degrees at 90 a second, a whole turn
  const float afterOneTurn = Yaw();
  for (int i = 0; i < 100; ++i) StepSeconds(4);
  EXPECT_NEAR(Yaw(), afterOneTurn, 2.0f);
  EXPECT_NEAR(icon->transform().eulerAngles().x, 20, 0.01f);
}

}  // namespace
