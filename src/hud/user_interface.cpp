#include "hud/user_interface.h"

#include <utility>

#include "combat/object_groups.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/widget_text.h"
#include "player/custom_player.h"
#include "settings/game_settings.h"

namespace yf {

namespace {

constexpr const char* kMainMenuScene = "MainMenu";

// A score on the HUD's score lines: nothing scored yet reads "--".
std::string ScoreOrDashes(int value) { return value == 0 ? "--" : std::to_string(value); }

}  // namespace

void UserInterface::Register() {
  engine::Reflect<UserInterface>("UserInterface")
      .Field("healthBar", &UserInterface::healthBar)
      .Field("scoreText", &UserInterface::scoreText)
      .Field("weaponText", &UserInterface::weaponText)
      .Field("messageText", &UserInterface::messageText)
      .Field("gamepadIcon", &UserInterface::gamepadIcon)
      .Field("gameOverDialog", &UserInterface::gameOverDialog)
      .Field("gameOverLabel", &UserInterface::gameOverLabel)
      .Field("gameOverSubText", &UserInterface::gameOverSubText)
      .Field("pauseMenu", &UserInterface::pauseMenu)
      .Field("rewaredCanvas", &UserInterface::rewaredCanvas)
      .Field("hitMarker", &UserInterface::hitMarker)
      .Field("killFeed", &UserInterface::killFeed)
      .Field("damageIndicator", &UserInterface::damageIndicator)
      .Field("playerScore", &UserInterface::playerScore)
      .Field("userPause", &UserInterface::userPause)
      .Field("player", &UserInterface::player)
      .Operation("UpdateScore", &UserInterface::UpdateScore)
      .Operation("UpdateHealth", &UserInterface::UpdateHealth)
      .Operation("SetWeaponText", &UserInterface::SetWeaponText)
      .Operation("HandleGameOverPause", &UserInterface::HandleGameOverPause)
      .Operation("PauseButtonClick", &UserInterface::PauseButtonClick)
      .Operation("ResumeButtonClick", &UserInterface::ResumeButtonClick)
      .Operation("RestartGame", &UserInterface::RestartGame)
      .Operation("ExitButtonClick", &UserInterface::ExitButtonClick)
      .Operation("HandleWeaponChange", &UserInterface::HandleWeaponChange)
      .Operation("ClearMessage", &UserInterface::ClearMessage)
      .Operation("WinCheck", &UserInterface::WinCheck);
}

void UserInterface::Start() {
  player = world().FindWithTag("Player");
  // RestartGame and ResumeButtonClick reload the scene, and the former leaves the clock stopped by
  // a pause or game over, so each start sets it running.
  world().SetTimeScale(1);
  // Adding 0 draws the score lines without changing the score; with no score and no record both
  // read "--".
  UpdateScore(0);
  Show(rewaredCanvas, false);
  Show(pauseMenu, false);
  Show(gameOverDialog, false);
  InvokeRepeating("WinCheck", kWinCheckDelay, kWinCheckPeriod);
}

int UserInterface::RecordHighScore() {
  const int stored = Stored(world(), kHighScoreSetting);
  // A tie writes nothing. With 50 stored, a score of 70 is stored and returned, while a score of
  // 40 returns 50.
  if (stored >= playerScore) return stored;
  Store(world(), kHighScoreSetting, playerScore);  // saved at once
  return playerScore;
}

void UserInterface::UpdateScore(int inScore) {
  // A negative amount lowers the score but not the stored high score.
  playerScore += inScore;
  const int highScore = RecordHighScore();
  SetText(scoreText, "Score: " + ScoreOrDashes(playerScore) + "\n" +
                         "High Score: " + ScoreOrDashes(highScore) + "\n");
}

void UserInterface::UpdateHealth(float percentage) {
  // The value is a fraction, not 0 to 100: the bar is full at 1 and its warning starts below 0.1.
  if (auto* bar = healthBar.Get()) bar->UpdateBar(percentage);
}

void UserInterface::SetMessage(std::string message, float time) {
  SetText(messageText, std::move(message));
  // A new message replaces the old one's pending clear, so each stays its full time.
  CancelInvoke("ClearMessage");
  Invoke("ClearMessage", time);
}

void UserInterface::ClearMessage() { SetText(messageText, ""); }

void UserInterface::SetWeaponText(std::string inText) { SetText(weaponText, std::move(inText)); }

void UserInterface::WinCheck() {
  // No tagged object counts as victory, even if the level had none to begin with.
  if (world().CountWithTag("AIUnit") == 0) HandleGameOverPause(true);
}

void UserInterface::HandleGameOverPause(bool victory) {
  userPause = false;
  victorious = victory;
  world().SetTimeScale(0);
  SetText(gameOverLabel, victory ? "Victory!" : "Defeat!");
  const int highScore = RecordHighScore();
  // The high score is stored the moment it is reached, so a score equal to it is a new one
  // (a tie, or a first game that ends at 0, included).
  std::string lines = "High Score: " + std::to_string(highScore) + "\n" +
                      "Score: " + std::to_string(playerScore) + "\n";
  if (playerScore == highScore) lines += "You got a new high score!";
  SetText(gameOverSubText, std::move(lines));
  // The game over takes the place of a pause that was on screen: never both at once.
  Show(pauseMenu, false);
  Show(gameOverDialog, true);
}

bool UserInterface::gameOver() const { return Shown(gameOverDialog); }

bool UserInterface::holdsTime() const { return Shown(pauseMenu) || gameOver(); }

void UserInterface::PauseButtonClick() {
  // The game-over dialog already stops the game: a pause menu would only lie over it.
  if (gameOver()) return;
  userPause = true;
  world().SetTimeScale(0);
  Show(pauseMenu, true);
}

void UserInterface::ResumeButtonClick() {
  // The clock starts in both cases, before it is known whether play goes on or the level reloads.
  world().SetTimeScale(1);
  if (userPause) {
    Show(pauseMenu, false);
  } else if (auto* scenes = world().Service<engine::SceneManager>()) {
    // The game is over: resuming starts the level afresh.
    scenes->ReloadScene();
  }
}

void UserInterface::RestartGame() {
  if (auto* scenes = world().Service<engine::SceneManager>()) scenes->ReloadScene();
}

void UserInterface::ExitButtonClick() {
  // The time scale stays as it is; the main menu sets it when it loads a level.
  if (auto* scenes = world().Service<engine::SceneManager>()) scenes->LoadScene(kMainMenuScene);
}

void UserInterface::HandleWeaponChange() {
  engine::GameObject* p = player.Get();
  // Does nothing when no player was found at start or the object has no CustomPlayer.
  if (CustomPlayer* custom = p ? p->GetComponent<CustomPlayer>() : nullptr) custom->SwitchWeapons();
}

void UserInterface::ShowDamageDealt(const std::string& what, int points, bool kill) {
  if (HitMarker* marker = hitMarker.Get()) marker->ShowHit(kill);
  if (kill) {
    if (KillFeed* feed = killFeed.Get()) feed->AddKill(what, points);
  }
}

void UserInterface::ShowDamageFrom(engine::Vec3 source) {
  if (DamageIndicator* arcs = damageIndicator.Get()) arcs->ShowHitFrom(source);
}

}  // namespace yf
