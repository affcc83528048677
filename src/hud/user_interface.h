#pragma once
// The in-game HUD and the flow of one game in the level: score and high score, the weapon
// line, short messages, the health bar, pause and resume, victory and defeat, restart and exit.
// Other components find it on the object tagged "UserInterface"; its public operations are
// also bound to the HUD's buttons.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "hud/damage_indicator.h"
#include "hud/health_bar.h"
#include "hud/hit_marker.h"
#include "hud/kill_feed.h"
#include "player/player_display.h"

namespace yf {

class UserInterface : public PlayerDisplay {
 public:
  static void Register();

  // Level data: the HUD's widgets and dialogs.
  engine::ComponentHandle<HealthBar> healthBar;
  engine::ComponentHandle<engine::Text> scoreText;
  engine::ComponentHandle<engine::Text> weaponText;
  engine::ComponentHandle<engine::Text> messageText;
  engine::ObjectHandle gamepadIcon;  // shown and hidden by the controller bindings
  engine::ObjectHandle gameOverDialog;
  engine::ComponentHandle<engine::Text> gameOverLabel;
  engine::ComponentHandle<engine::Text> gameOverSubText;
  engine::ObjectHandle pauseMenu;
  engine::ObjectHandle rewaredCanvas;  // a HUD group hidden when the HUD starts
  // Feedback (optional): the hit marker, the kill notices, the damage arcs.
  engine::ComponentHandle<HitMarker> hitMarker;
  engine::ComponentHandle<KillFeed> killFeed;
  engine::ComponentHandle<DamageIndicator> damageIndicator;

  // State of the current game.
  int playerScore = 0;
  bool userPause = false;  // time stands still because the user paused, not a game over
  engine::ObjectHandle player;

  // Victory is checked from this much game time on, then at every period.
  static constexpr float kWinCheckDelay = 30;
  static constexpr float kWinCheckPeriod = 1;

  void Start();

  void UpdateScore(int inScore) override;
  void UpdateHealth(float percentage) override;
  void SetMessage(std::string message, float time) override;
  void SetWeaponText(std::string inText) override;
  void HandleGameOverPause(bool victory) override;
  void PauseButtonClick() override;
  void ResumeButtonClick();
  void RestartGame();
  void ExitButtonClick();
  void HandleWeaponChange();
  void ShowDamageDealt(const std::string& what, int points, bool kill) override;
  void ShowDamageFrom(engine::Vec3 source) override;

  // The game is over: its victory or defeat dialog is up (a continue's reward closes it).
  bool gameOver() const;
  // The game is over by a defeat.
  bool defeated() const { return gameOver() && !victorious; }
  // The HUD itself holds the clock: a user pause or a game over is on screen.
  bool holdsTime() const;

 private:
  void ClearMessage();  // reached only as the delayed call "ClearMessage"
  void WinCheck();      // reached only as the repeating call "WinCheck"

  // Stores `playerScore` as the high score, saved at once, when it beats the stored one.
  // Returns the high score now in force.
  int RecordHighScore();

  bool victorious = false;  // how the last game over ended
};

}  // namespace yf
