/*
 * Runs the main menu: it switches between the main, settings and gamepad panels, edits difficulty,
 * unit cap, look sensitivity and window options, and starts a level. Start fills the widgets from
 * the stored settings, and each operation then updates the display, the store or the screen
 * itself. The list of resolution choices is shared state: the dropdown's value is an index into
 * it, so labels and list must come from the same fill. Loading is split in two, with LoadLevel
 * recording a request that Update carries out on a later frame.
 */
#include "menu/main_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "combat/object_groups.h"
#include "engine/core/application.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/storage/preferences.h"
#include "engine/ui/widget_text.h"
#include "input/configure_controls.h"
#include "menu/screen_settings.h"
#include "settings/game_settings.h"

namespace yf {

namespace {

constexpr int kLowestUnitCap = 5;
constexpr int kHighestUnitCap = 500;
constexpr float kHighestLookSense = 1.0f;

}  // namespace

// Widgets and level data refer to these members by the strings, which must stay as the data has
// them.
void MainMenu::Register() {
  engine::Reflect<MainMenu>("MainMenu")
      .Field("mainMenu", &MainMenu::mainMenu)
      .Field("settingsMenu", &MainMenu::settingsMenu)
      .Field("gamePadMenu", &MainMenu::gamePadMenu)
      .Field("loadingScreen", &MainMenu::loadingScreen)
      .Field("resolutionDropdown", &MainMenu::resolutionDropdown)
      .Field("windowToggle", &MainMenu::windowToggle)
      .Field("highScoreText", &MainMenu::highScoreText)
      .Field("senseText", &MainMenu::senseText)
      .Field("versionText", &MainMenu::versionText)
      .Field("unitCapText", &MainMenu::unitCapText)
      .Field("difficultyText", &MainMenu::difficultyText)
      .Operation("DifficultyChange", &MainMenu::DifficultyChange)
      .Operation("UnitCapChange", &MainMenu::UnitCapChange)
      .Operation("SensitivityClick", &MainMenu::SensitivityClick)
      .Operation("OnResolutionChange", &MainMenu::OnResolutionChange)
      .Operation("OnWindowedClick", &MainMenu::OnWindowedClick)
      .Operation("MainMenuBtnClick", &MainMenu::MainMenuBtnClick)
      .Operation("SettingsMenuBtnClick", &MainMenu::SettingsMenuBtnClick)
      .Operation("GamepadMenuBtnClick", &MainMenu::GamepadMenuBtnClick)
      .Operation("MainMenuFromGamepadClick", &MainMenu::MainMenuFromGamepadClick)
      .Operation("LoadLevel", &MainMenu::LoadLevel)
      .Operation("ExitButtonClick", &MainMenu::ExitButtonClick);
}

void MainMenu::Start() {
  Show(mainMenu, true);
  Show(loadingScreen, false);
  Show(settingsMenu, false);
  Show(gamePadMenu, false);
  SetText(senseText, engine::TwoDecimals(Stored(world(), kLookSenseSetting)));
  const int difficulty = Stored(world(), kDifficultySetting);
  // A hand-edited difficulty outside 0..3 shows the nearest level's name.
  SetText(difficultyText, difficultyLevels[size_t(std::clamp(difficulty, 0, 3))]);
  SetText(unitCapText, std::to_string(Stored(world(), kUnitCapSetting)));
  SetText(versionText, "v" + std::string(engine::Application::version()) + "\n" + kVersionDate + "\n");
  const int highScore = Stored(world(), kHighScoreSetting);
  // A score below 1 counts as none yet and shows dashes.
  SetText(highScoreText, highScore < 1 ? std::string("High Score: ---") : "High Score: " + std::to_string(highScore));
  ShowGraphicsOptions();
}

// The window toggle and the resolution dropdown show what is stored or, where nothing is, what
// the game runs with now.
void MainMenu::ShowGraphicsOptions() {
  const auto* prefs = world().Service<engine::Preferences>();
  const auto* screen = world().Service<engine::Screen>();
  if (auto* toggle = windowToggle.Get()) toggle->SetIsOnWithoutNotify(StoredOrCurrentWindowed(prefs, screen));
  // Refilled before the labels are made, so that entry i of the dropdown is choice i of the list.
  FillResolutionChoices();
  if (auto* dropdown = resolutionDropdown.Get()) {
    std::vector<std::string> labels;
    for (const ResolutionChoice& c : resolutionChoices_) labels.push_back(c.label);
    dropdown->SetOptions(std::move(labels));
    // The running screen's size is the starting point; entry 2 of the built-in table stands in
    // when there is no screen service.
    int width = screen ? screen->width() : resolutionInts[2][0];
    int height = screen ? screen->height() : resolutionInts[2][1];
    // Both keys are required, since a width without its height would not describe a resolution.
    if (prefs && prefs->HasKey(kResolutionX) && prefs->HasKey(kResolutionY)) {
      width = prefs->GetInt(kResolutionX, width);
      height = prefs->GetInt(kResolutionY, height);
    }
    // Selects by nearness, so a size that matches no entry exactly still gets a selection.
    dropdown->SetValueWithoutNotify(int(NearestChoice(resolutionChoices_, width, height)));
  }
}

void MainMenu::FillResolutionChoices() {
  const auto* prefs = world().Service<engine::Preferences>();
  const auto* screen = world().Service<engine::Screen>();
  // The same both-keys rule as in ShowGraphicsOptions; when it fails, 0 by 0 is passed as the
  // stored size.
  const bool stored = prefs && prefs->HasKey(kResolutionX) && prefs->HasKey(kResolutionY);
  resolutionChoices_ = ResolutionChoices(resolutionInts, resolutions,
                                         screen ? screen->resolutions() : std::vector<engine::Resolution>{},
                                         stored ? prefs->GetInt(kResolutionX, 0) : 0,
                                         stored ? prefs->GetInt(kResolutionY, 0) : 0);
}

void MainMenu::Update() {
  // Alt+Enter or F11: the window toggle shows the mode switched to, stored as the toggle stores it.
  if (const auto* input = world().Service<engine::Input>(); input && input->fullScreenShortcutPressed()) {
    // Stored first, because ShowGraphicsOptions prefers the stored window mode to the current one.
    StoreFullScreenShortcut(world());
    ShowGraphicsOptions();
  }
  // A level requested in frame 100 is left alone by an Update in frame 100 and loaded in frame
  // 101, so the frame that turns the loading screen on can finish first.
  if (!pendingLevel_ || time().frameCount <= pendingSince_) return;
  const std::string level = std::move(*pendingLevel_);
  // The request is cleared before loading, so it is carried out once. Without a scene manager it
  // is dropped.
  pendingLevel_.reset();
  if (auto* scenes = world().Service<engine::SceneManager>()) scenes->LoadScene(level);
}

void MainMenu::DifficultyChange(int change) {
  const int stored = Stored(world(), kDifficultySetting);
  // The change is applied to the raw stored number and the sum is clamped: 3 + 1 stays 3, and a
  // stored 9 with a change of -1 gives 8, which becomes 3.
  const int d = int(std::clamp(long(stored) + change, 0L, 3L));
  SetText(difficultyText, difficultyLevels[size_t(d)]);
  Store(world(), kDifficultySetting, d);
}

void MainMenu::UnitCapChange(int change) {
  const int stored = Stored(world(), kUnitCapSetting);
  // From 498 a change of 5 gives 503, which is held at 500; from 7 a change of -5 gives 2, which
  // is raised to 5.
  const int c = int(std::clamp(long(stored) + change, long(kLowestUnitCap), long(kHighestUnitCap)));
  SetText(unitCapText, std::to_string(c));
  Store(world(), kUnitCapSetting, c);
}

void MainMenu::SensitivityClick(float step) {
  if (!std::isfinite(step)) return;  // a step bound as "nan" or "inf" would poison the setting
  const float stored = Stored(world(), kLookSenseSetting);
  // Only the upper limit holds: steps down go to 0 and below.
  const float s = std::min(stored + step, kHighestLookSense);
  // From 0.95 a step of 0.1 shows and stores 1.00.
  SetText(senseText, engine::TwoDecimals(s));
  Store(world(), kLookSenseSetting, s);
}

void MainMenu::OnResolutionChange() {
  const engine::Dropdown* dropdown = resolutionDropdown.Get();
  if (!dropdown) return;
  // Covers a change that arrives before the list has been filled by ShowGraphicsOptions.
  if (resolutionChoices_.empty()) FillResolutionChoices();
  // The upper bound is the count less one, so the list must hold at least one choice here.
  const size_t r = size_t(std::clamp(dropdown->value, 0, int(resolutionChoices_.size()) - 1));
  const int w = resolutionChoices_[r].width, h = resolutionChoices_[r].height;
  auto* prefs = world().Service<engine::Preferences>();
  auto* screen = world().Service<engine::Screen>();
  // With no window mode stored the game keeps the mode it runs in, which the toggle shows.
  if (screen) screen->SetResolution(w, h, !StoredOrCurrentWindowed(prefs, screen));
  // The screen has already changed by now; without preferences the choice just lasts for this run.
  if (prefs) {
    // Width and height are written together because the readers ignore one without the other.
    prefs->SetInt(kResolutionX, w);
    prefs->SetInt(kResolutionY, h);
    prefs->Save();
  }
}

void MainMenu::OnWindowedClick() {
  const engine::Toggle* toggle = windowToggle.Get();
  if (!toggle) return;
  auto* prefs = world().Service<engine::Preferences>();
  auto* screen = world().Service<engine::Screen>();
  // The toggle has already flipped when this runs, so isOn is the mode being asked for: on means
  // windowed.
  if (prefs) prefs->SetInt(kWindowed, toggle->isOn ? 1 : 0);
  if (screen) {
    screen->SetFullScreenMode(toggle->isOn ? engine::FullScreenMode::Windowed
                                           : engine::FullScreenMode::ExclusiveFullScreen);
  }
  if (prefs) prefs->Save();
}

// The three panels are set in one call, so callers name the one to show and the others are hidden
// with it.
void MainMenu::ShowPanels(bool main, bool settings, bool gamePad) {
  Show(mainMenu, main);
  Show(settingsMenu, settings);
  Show(gamePadMenu, gamePad);
}

// Null when this object carries no ConfigureControls, which is why the callers test the result.
ConfigureControls* MainMenu::Controls() const { return GetComponent<ConfigureControls>(); }

void MainMenu::MainMenuBtnClick() { ShowPanels(true, false, false); }

void MainMenu::SettingsMenuBtnClick() { ShowPanels(false, true, false); }

void MainMenu::GamepadMenuBtnClick() {
  ShowPanels(false, false, true);
  // The gamepad panel is shown first and its controls are then told that they are active.
  if (auto* controls = Controls()) controls->SetMenuActive(true);
}

void MainMenu::MainMenuFromGamepadClick() {
  // Always asked to save; the panel decides whether there is a file to write.
  if (auto* controls = Controls()) {
    // Saving comes before the panel is left, because saveFailed decides whether leaving is allowed
    // at all.
    controls->SaveSettings();
    // Bindings that did not reach the disk would be lost: the panel stays, showing why.
    if (controls->saveFailed()) return;
    // Reached only when the save did not fail; until then the controls stay active along with
    // their panel.
    controls->SetMenuActive(false);
  }
  ShowPanels(true, false, false);
}

void MainMenu::LoadLevel(std::string levelName) {
  Show(mainMenu, false);
  Show(loadingScreen, true);
  // The level begins at normal speed whatever time scale was in force before.
  world().SetTimeScale(1);
  // Nothing is loaded yet. A second call before Update acts replaces the name and restarts the
  // wait.
  pendingLevel_ = std::move(levelName);
  pendingSince_ = time().frameCount;
}

void MainMenu::ExitButtonClick() { world().Quit(); }

}  // namespace yf
