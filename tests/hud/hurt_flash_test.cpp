// The red edge lights when the player's health falls and fades over its time; healing and a
// paused clock leave it alone.
#include <gtest/gtest.h>

#include "app/register_types.h"
#include "engine/ui/widgets.h"
#include "hud/hurt_flash.h"
#include "player/custom_player.h"
#include "support/world_fixture.h"

namespace {

// Changes the player's health directly, steps the world and reads the alpha of the images under
// the edge object. The first step in the constructor runs with health at 100, which gives later
// changes something to be compared with. A loss raises the alpha to peakAlpha, and it then falls
// to 0 over flashSeconds of game time.
class HurtFlashTest : public yftest::WorldFixture {
 protected:
  HurtFlashTest() {
    yf::RegisterAllTypes();
    engine::GameObject* p = Create("Player");
    p->tag = "Player";
    player = p->AddComponent<yf::CustomPlayer>();
    player->health = 100;
    engine::GameObject* edge = Create("HurtEdge");
    flash = edge->AddComponent<yf::HurtFlash>();
    flash->flashSeconds = 0.5f;
    flash->peakAlpha = 0.6f;
    for (const char* side : {"Left", "Right"}) sides.push_back(Create(side, edge)->AddComponent<engine::Image>());
    Step();
  }
  float Alpha(int i) const { return sides[size_t(i)]->color.w; }

  yf::CustomPlayer* player = nullptr;
  yf::HurtFlash* flash = nullptr;
  std::vector<engine::Image*> sides;
};

TEST_F(HurtFlashTest, ALossLightsEverySideThenFades) {
  EXPECT_FLOAT_EQ(Alpha(0), 0);
  player->health = 90;
  Step();
  EXPECT_NEAR(Alpha(0), 0.6f, 0.01f);
  EXPECT_FLOAT_EQ(Alpha(1), Alpha(0));
  StepSeconds(0.25);
  // Half of the 0.5 s has passed, so about half of 0.6 is left.
  EXPECT_NEAR(Alpha(0), 0.3f, 0.03f);
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Alpha(0), 0);
}

TEST_F(HurtFlashTest, HealingDoesNotLightIt) {
  player->health = 150;
  Step();
  EXPECT_FLOAT_EQ(Alpha(0), 0);
}

TEST_F(HurtFlashTest, APausedClockHoldsTheEdge) {
  player->health = 50;
  Step();
  world.SetTimeScale(0);
  const float held = Alpha(0);
  Step(30);
  EXPECT_FLOAT_EQ(Alpha(0), held);
  // Without this, a flash that did not light at all would pass as 0 held at 0.
  EXPECT_GT(held, 0.5f);
}

}  // namespace
