// A controller SDL knows, plugged into a fresh game: the snow arena plays with it at once, no
// learning. SDL's virtual joystick (a game controller) is read by the game's SDL input in a real
// window under a virtual X server; the starter controls file it gets reads back through the
// controller panel's reader; a controller SDL does not know stays unbound.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/register_types.h"
#include "app/services.h"
#include "engine/data/scene_manager.h"
#include "engine/render/window.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_dir.h"
#include "engine/ui/widgets.h"
#include "input/configured_joystick.h"
#include "input/controls_file.h"
#include "player/custom_player.h"
#include "player/weapon.h"
#include "input/virtual_pad.h"
#include "support/game_window_fixture.h"
#include "support/xvfb.h"

namespace {

using yftest::VirtualPad;

class KnownControllerInArena : public yftest::GameWindowFixture {
 protected:
  void TearDown() override { pad.reset(); }

  void Play(VirtualPad::Kind kind) {
    pad = std::make_unique<VirtualPad>("Snow Pad", kind);
    ASSERT_TRUE(world.Service<engine::SceneManager>()->LoadSceneNow("SnowArena"));
    Step(30);
    player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    joystick = player->GetComponent<yf::ConfiguredJoystick>();
    ASSERT_NE(joystick, nullptr);
  }
  engine::Vec3 Position() const { return player->transform().position(); }
  engine::Vec3 Forward() const { return player->transform().forward(); }
  void Hold(int button, int frames) {
    pad->SetButton(button, true);
    Step(frames);
    pad->SetButton(button, false);
    Step(2);
  }

  std::unique_ptr<VirtualPad> pad;
  engine::GameObject* player = nullptr;
  yf::ConfiguredJoystick* joystick = nullptr;
};

TEST_F(KnownControllerInArena, PlaysAtOnceSticksMoveAndTurnTriggerFiresSouthJumpsStartPauses) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("KnownControllerInArena.PlaysAtOnce*", 720);
  Play(VirtualPad::Kind::Known);
  ASSERT_TRUE(joystick->joystickConnected());
  ASSERT_TRUE(scratch.Exists("SnowPad.ini"));

  // The starter file reads back through the same reader as the panel's, with all seven bound.
  yf::BindingTable read = yf::DefaultBindingTable();
  ASSERT_TRUE(yf::LoadControlsFile(*world.Service<engine::DataDirectory>(), scratch.File("SnowPad.ini"), read));
  for (const auto& entry : read.entries()) {
    EXPECT_TRUE(entry.info.HasReadableAxis() || entry.info.HasReadableButton()) << entry.action;
  }

  // Left stick pushed up walks forward.
  const engine::Vec3 start = Position();
  const engine::Vec3 facing = Forward();
  pad->SetAxis(VirtualPad::kLeftY, -1);
  Step(60);
  pad->SetAxis(VirtualPad::kLeftY, 0);
  Step(5);
  const engine::Vec3 walked = Position() - start;
  EXPECT_GT(walked.x * facing.x + walked.z * facing.z, 3.0f) << "a second of full stick at run speed";

  // Right stick pushed right turns the view.
  pad->SetAxis(VirtualPad::kRightX, 1);
  Step(10);
  pad->SetAxis(VirtualPad::kRightX, 0);
  Step(2);
  const engine::Vec3 turned = Forward();
  const float degrees = std::acos(std::clamp(turned.x * facing.x + turned.z * facing.z, -1.0f, 1.0f)) * 57.29578f;
  EXPECT_GT(degrees, 10.0f);

  // The right trigger fires the weapon in hand.
  auto* custom = player->GetComponent<yf::CustomPlayer>();
  ASSERT_NE(custom, nullptr);
  yf::Weapon* weapon = custom->currentWeapon();
  ASSERT_NE(weapon, nullptr);
  const int ammo = weapon->defaultAmmo;
  pad->SetAxis(VirtualPad::kRightTrigger, 1);
  Step(30);
  pad->SetAxis(VirtualPad::kRightTrigger, -1);
  Step(2);
  EXPECT_LT(weapon->defaultAmmo, ammo) << weapon->weaponName;

  // The south button jumps: the player rises.
  const float ground = Position().y;
  pad->SetButton(VirtualPad::kSouth, true);
  float highest = ground;
  for (int i = 0; i < 20; ++i) {
    Step();
    highest = std::max(highest, Position().y);
  }
  pad->SetButton(VirtualPad::kSouth, false);
  Step(60);
  EXPECT_GT(highest - ground, 0.5f);

  // Start pauses.
  Hold(VirtualPad::kStart, 2);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  const engine::GameObject* pauseMenu = world.scene().FindByPath("HUD/PauseMenu");
  ASSERT_NE(pauseMenu, nullptr);
  EXPECT_TRUE(pauseMenu->activeSelf());
  // B backs out of the pause menu: the game runs again.
  Hold(VirtualPad::kEast, 2);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(pauseMenu->activeSelf());
  // The pause menu's first button, Resume, has the focus at once: A presses it.
  Hold(VirtualPad::kStart, 2);
  ASSERT_EQ(world.time().timeScale, 0.0f);
  Hold(VirtualPad::kSouth, 3);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(pauseMenu->activeSelf());
}

TEST_F(KnownControllerInArena, AnUnknownControllerStaysUnboundAndTheStickDoesNotWalk) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("KnownControllerInArena.AnUnknown*", 720);
  Play(VirtualPad::Kind::Unknown);
  ASSERT_TRUE(joystick->joystickConnected());
  EXPECT_FALSE(scratch.Exists("SnowPad.ini"));
  const engine::Vec3 start = Position();
  pad->SetAxis(VirtualPad::kLeftY, -1);
  pad->SetButton(VirtualPad::kSouth, true);
  Step(60);
  const engine::Vec3 moved = Position() - start;
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.01f);
  EXPECT_NEAR(Position().y, start.y, 0.05f);
  for (std::string_view action : yf::kControllerActions) {
    EXPECT_FALSE(joystick->AxisValid(action) || joystick->ButtonValid(action)) << action;
  }
}

// The game-over dialog by controller: its first shown button has the focus at once, the d-pad
// moves it, A presses it, without the mouse.
TEST_F(KnownControllerInArena, TheGameOverDialogMovesAndPressesWithTheController) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("KnownControllerInArena.TheGameOver*", 720);
  Play(VirtualPad::Kind::Known);
  player->GetComponent<yf::CustomPlayer>()->TakeDamage(100000);
  Step(30);
  const engine::GameObject* dialog = world.scene().FindByPath("HUD/GameOverDialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->activeInHierarchy());
  // The focus starts on the first button, Resume; up is "Watch an Ad to Continue".
  Hold(VirtualPad::kDpadUp, 3);
  Hold(VirtualPad::kSouth, 3);
  Step(5);
  const engine::GameObject* continueDialog = world.scene().FindByPath("HUD/AdCanvas/ContinueDialog");
  ASSERT_NE(continueDialog, nullptr);
  EXPECT_TRUE(continueDialog->activeInHierarchy()) << "A pressed the continue button";
  // B cancels the continue's dialog: back to the game-over dialog.
  Hold(VirtualPad::kEast, 3);
  Step(5);
  EXPECT_FALSE(continueDialog->activeInHierarchy());
  EXPECT_TRUE(dialog->activeInHierarchy());
}

// The game's rumble requests reach the controller through SDL: the virtual pad reports them.
TEST_F(KnownControllerInArena, RumblesLightlyOnEachShotStronglyOnDamageAndNotAtAllWhenTurnedOff) {
  if (!yftest::UnderXvfb()) return yftest::RunUnderXvfb("KnownControllerInArena.Rumbles*", 720);
  Play(VirtualPad::Kind::Known);
  auto* custom = player->GetComponent<yf::CustomPlayer>();
  ASSERT_NE(custom, nullptr);
  Step(5);
  ASSERT_EQ(pad->rumbles().count, 0) << "nothing rumbles before a shot";

  pad->SetAxis(VirtualPad::kRightTrigger, 1);
  Step(3);
  pad->SetAxis(VirtualPad::kRightTrigger, -1);
  Step(2);
  ASSERT_GE(pad->rumbles().count, 1);
  EXPECT_EQ(pad->rumbles().low, int(0.25f * 65535 + 0.5f));
  EXPECT_EQ(pad->rumbles().high, int(0.45f * 65535 + 0.5f));

  const int afterShots = pad->rumbles().count;
  custom->TakeDamage(1);
  EXPECT_EQ(pad->rumbles().count, afterShots + 1);
  EXPECT_EQ(pad->rumbles().high, 65535) << "the strong one";

  // Turned off: neither a shot nor a hit rumbles.
  world.Service<engine::Preferences>()->SetInt("Rumble", 0);
  Step(30);  // the last rumble ends
  const int before = pad->rumbles().count;
  pad->SetAxis(VirtualPad::kRightTrigger, 1);
  Step(30);
  pad->SetAxis(VirtualPad::kRightTrigger, -1);
  custom->TakeDamage(1);
  Step(2);
  EXPECT_EQ(pad->rumbles().count, before);
}

}  // namespace
