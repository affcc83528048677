// The HUD's game flow: score lines, the stored high score, messages, the victory check, the
// game-over dialog, pause and resume.
#include "hud/user_interface.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "player/custom_player.h"
#include "support/test_hud.h"
#include "support/world_fixture.h"

namespace {

using yf::UserInterface;

// Runs a UserInterface component in a test world, calls its public methods as the game would, and
// reads back the widget texts, the visible dialogs, the time scale and the stored high score. The
// fixture gives each test its own data folder and registers the directory and the preferences as
// world services. BuildHud lays out the player and the HUD, and the first Step after it starts the
// component, so stored scores and player parts must be in place before that step. Score, messages
// and victory then depend on frames stepped and on the time scale, which pausing and a game over
// set to 0.
class UserInterfaceTest : public yftest::WorldFixture {
 protected:
  // The folder is named after suite and test, so two tests never share a stored score, and it is
  // emptied first in case an earlier run stopped before the destructor. The directory is added
  // before the preferences, which take a pointer to it. The world owns both services; the fixture
  // keeps plain pointers.
  UserInterfaceTest() {
    yf::RegisterAllTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataPath = std::filesystem::path(::testing::TempDir()) /
               ("yf_hud_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dataPath);
    directory = &world.AddService(std::make_unique<engine::DataDirectory>(dataPath.string()));
    prefs = &world.AddService(std::make_unique<engine::Preferences>(directory));
  }
  ~UserInterfaceTest() override { std::filesystem::remove_all(dataPath); }

  // The player and the HUD object with its widgets and dialogs, as a level lays them out.
  void BuildHud() {
    playerObject = Create("Player");
    playerObject->tag = "Player";
    ui = yftest::BuildTestHud(scene());
  }
  // One step starts the HUD, and that start fills in the score lines. A high score stored after
  // this call would therefore come too late for them.
  void StartHud() {
    BuildHud();
    Step();
  }

  void StoreHighScore(int value) {
    prefs->SetInt("HighScore", value);
    prefs->Save();
  }
  // What a later run of the game would read from the disk.
  int HighScoreOnDisk() const {
    // Opening a second Preferences on the same folder forces a read of the file. Asking prefs
    // instead would also accept a value that is set in memory but not yet saved.
    engine::DataDirectory again(dataPath.string());
    return engine::Preferences(&again).GetInt("HighScore", 0);
  }

  const std::string& Shown(const engine::ComponentHandle<engine::Text>& t) const { return t->text; }
  bool IsShown(const engine::ObjectHandle& o) const { return o->activeSelf(); }

  std::filesystem::path dataPath;
  engine::DataDirectory* directory = nullptr;
  engine::Preferences* prefs = nullptr;
  // Both this and playerObject belong to the current scene. After SetScene they are stale until
  // BuildHud assigns them again.
  UserInterface* ui = nullptr;
  engine::GameObject* playerObject = nullptr;
};

TEST_F(UserInterfaceTest, FirstStartShowsDashesAndHidesTheDialogs) {
  world.SetTimeScale(0);  // as a paused game left it
  StartHud();
  EXPECT_EQ(Shown(ui->scoreText), "Score: --\nHigh Score: --\n");
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(IsShown(ui->gameOverDialog));
  EXPECT_FALSE(IsShown(ui->pauseMenu));
  EXPECT_FALSE(IsShown(ui->rewaredCanvas));
  EXPECT_EQ(ui->player.Get(), world.FindWithTag("Player"));
  EXPECT_FALSE(prefs->HasKey("HighScore"));  // nothing beaten, nothing written
}

// Points add up within a case. With 70 stored, 10, 20 and 45 give totals of 10, 30 and 75, and
// only the last one moves the high score, to 75. The first half of the text keeps its dashes until
// points arrive.
TEST_F(UserInterfaceTest, ScoreLines) {
  struct Case {
    int stored;
    std::vector<int> points;
    const char* text;
  };
  const Case cases[] = {
      {0, {}, "Score: --\nHigh Score: --\n"},
      {70, {}, "Score: --\nHigh Score: 70\n"},
      {0, {10}, "Score: 10\nHigh Score: 10\n"},
      {70, {10, 20}, "Score: 30\nHigh Score: 70\n"},
      {70, {10, 20, 45}, "Score: 75\nHigh Score: 75\n"},
      {70, {70}, "Score: 70\nHigh Score: 70\n"},  // a tie is not written again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The preferences outlive the scene, so they are cleared for each case, while the new scene
    // supplies a HUD whose score starts from nothing.
    prefs->DeleteAll();
    // Zero leaves the key absent instead of storing a 0, which is the state the dashes stand for.
    if (c.stored) StoreHighScore(c.stored);
    world.SetScene(std::make_unique<engine::Scene>("Test"));
    StartHud();
    for (int p : c.points) ui->UpdateScore(p);
    EXPECT_EQ(Shown(ui->scoreText), c.text);
  }
}

TEST_F(UserInterfaceTest, BeatenHighScoreIsOnDiskAtOnce) {
  StoreHighScore(50);
  StartHud();
  // 40 stays below the stored 50, so the file must not change. The next 15 points make 55, which
  // beats it.
  ui->UpdateScore(40);
  EXPECT_EQ(HighScoreOnDisk(), 50);
  ui->UpdateScore(15);  // no frame in between: the write does not wait
  EXPECT_EQ(HighScoreOnDisk(), 55);
  EXPECT_EQ(prefs->GetInt("HighScore", 0), 55);
}

// The line about a new high score appears whenever the final score equals the high score after
// updating. That covers a tie (30 and 30) and even 0 against nothing stored, but not 40 against
// 100.
TEST_F(UserInterfaceTest, GameOverDialogTexts) {
  struct Case {
    bool victory;
    int stored;
    int score;
    const char* label;
    const char* subText;
  };
  const Case cases[] = {
      {false, 0, 0, "Defeat!", "High Score: 0\nScore: 0\nYou got a new high score!"},
      {true, 30, 30, "Victory!", "High Score: 30\nScore: 30\nYou got a new high score!"},
      {false, 100, 40, "Defeat!", "High Score: 100\nScore: 40\n"},
      {true, 10, 25, "Victory!", "High Score: 25\nScore: 25\nYou got a new high score!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subText);
    prefs->DeleteAll();
    if (c.stored) StoreHighScore(c.stored);
    world.SetScene(std::make_unique<engine::Scene>("Test"));
    StartHud();
    ui->UpdateScore(c.score);
    ui->HandleGameOverPause(c.victory);
    EXPECT_EQ(Shown(ui->gameOverLabel), c.label);
    EXPECT_EQ(Shown(ui->gameOverSubText), c.subText);
    EXPECT_TRUE(IsShown(ui->gameOverDialog));
    EXPECT_EQ(world.timeScale(), 0);
    // The clock is stopped by the game over, not by the player, so the user pause flag stays off.
    EXPECT_FALSE(ui->userPause);
    EXPECT_EQ(HighScoreOnDisk(), std::max(c.stored, c.score));
  }
}

TEST_F(UserInterfaceTest, NoVictoryBeforeThirtySecondsOfGameTime) {
  StartHud();  // no enemy at all
  while (world.time().gameTime < 29.9) {
    Step();
    ASSERT_FALSE(IsShown(ui->gameOverDialog)) << "at " << world.time().gameTime;
  }
  // Paused time does not count towards the 30 s.
  world.SetTimeScale(0);
  // Only about 0.1 s of game time is missing here, and the 12 frames below are enough to cover it.
  // If stopped frames counted, 600 of them would bring the victory.
  Step(600);
  ASSERT_FALSE(IsShown(ui->gameOverDialog));
  world.SetTimeScale(1);
  Step(12);  // the victory stops the clock, so step by frames
  EXPECT_TRUE(IsShown(ui->gameOverDialog));
  EXPECT_EQ(Shown(ui->gameOverLabel), "Victory!");
  EXPECT_NEAR(world.time().gameTime, 30, 0.1);
}

TEST_F(UserInterfaceTest, VictoryFoundWithinOneSecondOfTheLastUnitGoing) {
  StartHud();
  engine::GameObject* a = Create("UnitA");
  engine::GameObject* b = Create("UnitB");
  a->tag = b->tag = "AIUnit";
  // Going well past the 30 s minimum leaves the living units as the only thing that holds the
  // victory back.
  StepSeconds(40);
  world.Destroy(a);
  StepSeconds(3);
  ASSERT_FALSE(IsShown(ui->gameOverDialog)) << "one unit is still there";
  world.Destroy(b);
  // Taken at the moment of removal, this is the base for the one second limit. The loop gives up
  // after 5 s of game time, so a victory that never comes fails the test instead of hanging it.
  const double gone = world.time().gameTime;
  while (!IsShown(ui->gameOverDialog) && world.time().gameTime < gone + 5) Step();
  EXPECT_EQ(Shown(ui->gameOverLabel), "Victory!");
  EXPECT_LE(world.time().gameTime - gone, 1.0 + kFrameDelta);
}

// The first message would end at 2 s; the second starts at 1.5 s and must last until 3.5 s. The
// checks fall at 2.5 s, 3.45 s and 3.55 s, so a timer left over from the first message would clear
// the text too early and be caught.
TEST_F(UserInterfaceTest, MessageStaysItsFullTimeWhenAnotherFollows) {
  StartHud();
  ui->SetMessage("Picked up Laser ammo", 2);
  StepSeconds(1.5);
  ui->SetMessage("Picked up Freeze Gun ammo", 2);
  StepSeconds(1.0);  // past the first message's 2 s
  EXPECT_EQ(Shown(ui->messageText), "Picked up Freeze Gun ammo");
  StepSeconds(0.95);
  EXPECT_EQ(Shown(ui->messageText), "Picked up Freeze Gun ammo");
  StepSeconds(0.1);
  EXPECT_EQ(Shown(ui->messageText), "");
}

TEST_F(UserInterfaceTest, MessageWaitsWhileTimeIsStopped) {
  StartHud();
  ui->SetMessage("Ad currently unavailable", 3);
  StepSeconds(1);
  ui->HandleGameOverPause(false);
  Step(600);
  EXPECT_EQ(Shown(ui->messageText), "Ad currently unavailable");
  // One of the message's 3 s has been used, so 2 s remain once the clock runs again, and 2.1 s is
  // just enough to clear it. The scale is set directly because the game-over dialog is still open.
  world.SetTimeScale(1);
  StepSeconds(2.1);
  EXPECT_EQ(Shown(ui->messageText), "");
}

TEST_F(UserInterfaceTest, PauseAndResumeFromThePauseMenu) {
  StartHud();
  StepSeconds(1);
  ui->PauseButtonClick();
  EXPECT_TRUE(ui->userPause);
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(IsShown(ui->pauseMenu));
  const double stoppedAt = world.time().gameTime;
  Step(100);
  EXPECT_EQ(world.time().gameTime, stoppedAt);
  ui->ResumeButtonClick();
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(IsShown(ui->pauseMenu));
  // Resuming only restores the scale; game time moves with the next step.
  Step();
  EXPECT_GT(world.time().gameTime, stoppedAt);
}

TEST_F(UserInterfaceTest, PauseAfterGameOverOpensNoPauseMenu) {
  StartHud();
  ui->HandleGameOverPause(false);
  ui->PauseButtonClick();
  // The game-over dialog already stops the game: no pause menu over it, no user pause.
  EXPECT_FALSE(ui->userPause);
  EXPECT_FALSE(IsShown(ui->pauseMenu));
  EXPECT_TRUE(IsShown(ui->gameOverDialog));
  EXPECT_EQ(world.timeScale(), 0);
  // Time is still held although the user pause flag is off, so the hold comes from the game over.
  EXPECT_TRUE(ui->holdsTime());
}

// The reverse order of the test above: the pause comes first, and the game over must close its
// menu and clear the user pause.
TEST_F(UserInterfaceTest, AGameOverTakesThePlaceOfThePauseMenu) {
  StartHud();
  ui->PauseButtonClick();
  ASSERT_TRUE(IsShown(ui->pauseMenu));
  ui->HandleGameOverPause(false);
  EXPECT_FALSE(IsShown(ui->pauseMenu));
  EXPECT_TRUE(IsShown(ui->gameOverDialog));
  EXPECT_TRUE(ui->defeated());
  EXPECT_FALSE(ui->userPause);
}

TEST_F(UserInterfaceTest, HealthAndWeaponLinePassThrough) {
  StartHud();
  ui->UpdateHealth(0.25f);
  EXPECT_FLOAT_EQ(ui->healthBar->internalScaler, 0.25f);
  // The value also reaches the bar's drawn part, whose x scale becomes a quarter.
  EXPECT_FLOAT_EQ(ui->healthBar->colorScale->transform().localScale().x, 0.25f);
  ui->SetWeaponText("Icicle Rifle: 200");
  EXPECT_EQ(Shown(ui->weaponText), "Icicle Rifle: 200");
}

TEST_F(UserInterfaceTest, WeaponChangeButtonSwitchesThePlayersWeapon) {
  // StartHud would step at once, but the player's component and weapons have to exist before the
  // first step.
  BuildHud();
  auto* custom = playerObject->AddComponent<yf::CustomPlayer>();
  for (const char* name : {"Ornament Gun", "Icicle Rifle"}) {
    auto* weapon = Create(name, playerObject)->AddComponent<yf::Weapon>();
    weapon->weaponName = name;
    weapon->defaultAmmo = 25;
    // The order of this list sets the indices: Ornament Gun is 0 and Icicle Rifle is 1. With two
    // weapons, the second change wraps round to 0.
    custom->weapons.push_back(weapon);
  }
  Step();
  ASSERT_EQ(custom->currentWeaponIndex(), 0);
  ui->HandleWeaponChange();
  EXPECT_EQ(custom->currentWeaponIndex(), 1);
  EXPECT_EQ(Shown(ui->weaponText), "Icicle Rifle: 25");
  ui->HandleWeaponChange();
  EXPECT_EQ(custom->currentWeaponIndex(), 0);
}

TEST_F(UserInterfaceTest, HudWithoutWidgetsOrServicesDoesNothingHarmful) {
  // A separate world is needed because the fixture's own already carries the preferences service.
  engine::World bare;  // no preferences, no scene manager
  bare.SetScene(std::make_unique<engine::Scene>("Bare"));
  auto* lone = bare.scene().CreateObject("HUD")->AddComponent<UserInterface>();
  bare.Step(kFrameDelta);
  lone->UpdateScore(5);
  lone->UpdateHealth(0.05f);
  lone->SetMessage("hello", 1);
  lone->SetWeaponText("x");
  lone->HandleWeaponChange();
  lone->PauseButtonClick();
  lone->ResumeButtonClick();
  lone->HandleGameOverPause(true);
  // Resume is called once after the pause and again after the game over, so both states are left
  // without any dialog to close.
  lone->ResumeButtonClick();
  lone->RestartGame();
  lone->ExitButtonClick();
  bare.Step(kFrameDelta);
  // Points are counted even with no text widget to show them.
  EXPECT_EQ(lone->playerScore, 5);
  // Whatever the calls above did to the clock, it must be running at normal speed at the end.
  EXPECT_EQ(bare.timeScale(), 1);
}

}  // namespace
