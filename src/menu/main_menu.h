#pragma once
// The main menu: the controller of the "MainMenu" scene, the scene a level returns to. It
// switches between the main panel, the settings panel and the controller panel (whose
// ConfigureControls sits on the same object), shows the high score and the version line, steps
// and stores the difficulty, the enemy cap and the look sensitivity, applies and stores the
// window mode and the resolution, and loads a level behind a loading screen. Its operations
// are bound to the menu's widgets in the scene.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "menu/resolution_choices.h"

namespace yf {

class ConfigureControls;

class MainMenu : public engine::Component {
 public:
  static void Register();

  // Level data: the panels and widgets.
  engine::ObjectHandle mainMenu;
  engine::ObjectHandle settingsMenu;
  engine::ObjectHandle gamePadMenu;
  engine::ObjectHandle loadingScreen;
  engine::ComponentHandle<engine::Dropdown> resolutionDropdown;
  engine::ComponentHandle<engine::Toggle> windowToggle;
  engine::ComponentHandle<engine::Text> highScoreText;
  engine::ComponentHandle<engine::Text> senseText;
  engine::ComponentHandle<engine::Text> versionText;
  engine::ComponentHandle<engine::Text> unitCapText;
  engine::ComponentHandle<engine::Text> difficultyText;

  // Row i of the resolution table is entry i of the dropdown; the display's other sizes follow
  // (menu/resolution_choices.h).
  std::array<std::string, 4> resolutions = {"800x600", "1024x768", "1280x720", "1920x1080"};
  std::array<std::string, 4> difficultyLevels = {"Easy", "Normal", "Hard", "Insane"};
  std::array<std::array<int, 2>, 4> resolutionInts = {{{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}}};

  void Start();
  void Update();

  void DifficultyChange(int change);
  void UnitCapChange(int change);
  void SensitivityClick(float step);
  void OnResolutionChange();
  void OnWindowedClick();
  void MainMenuBtnClick();
  void SettingsMenuBtnClick();
  void GamepadMenuBtnClick();
  void MainMenuFromGamepadClick();
  void LoadLevel(std::string levelName);
  void ExitButtonClick();

 private:
  void ShowPanels(bool main, bool settings, bool gamePad);
  void ShowGraphicsOptions();
  ConfigureControls* Controls() const;
  void FillResolutionChoices();

  std::vector<ResolutionChoice> resolutionChoices_;  // the dropdown's entries

  // The level asked for, loaded by the frame step after the one it was asked in, so that the
  // loading screen is drawn while it loads.
  std::optional<std::string> pendingLevel_;
  long pendingSince_ = 0;
};

// The date on the version line.
inline constexpr const char* kVersionDate = "9/7/2021";

}  // namespace yf
