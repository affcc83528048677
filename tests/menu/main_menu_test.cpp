// The main menu's scene as shipped: what reaches the disk, the loading screen, quitting, and the
// stored window settings applied when the game starts.
#include "menu/main_menu.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/register_types.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/null_renderer.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_dir.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "hud/crosshair.h"
#include "input/configure_controls.h"
#include "menu/display_settings.h"
#include "menu/graphics_settings.h"
#include "menu/screen_settings.h"
#include "support/world_fixture.h"

namespace {

// Runs the shipped menu scene against a real scratch folder with no window. A test stores its
// preferences first, then calls OpenMenu, then works widgets through Click or Widget. It compares
// three places: the widget itself, prefs in memory, and the file as OnDisk reads it back.
class MainMenuTest : public yftest::WorldFixture {
 protected:
  // The types are registered before a scene is loaded, since loading builds components by their
  // registered kinds. The directory is added before the preferences, which are handed a pointer to
  // it. The world owns the services; the fixture keeps plain pointers for the tests.
  MainMenuTest() {
    yf::RegisterAllTypes();
    screen = &world.AddService(std::make_unique<engine::Screen>());
    directory = &world.AddService(std::make_unique<engine::DataDirectory>(scratch.path()));
    prefs = &world.AddService(std::make_unique<engine::Preferences>(directory));
    scenes = &world.AddService(std::make_unique<engine::SceneManager>(world, YF_ASSETS_DIR));
  }
  // Values the menu should find as already stored must be set before this call. The step lets the
  // scene run one frame, so the widgets show their state when a test first reads them. A failed
  // ASSERT here leaves this helper but not the calling test.
  void OpenMenu() {
    ASSERT_TRUE(scenes->LoadSceneNow("MainMenu"));
    Step();
    menu = scene().FindByPath("Menu")->GetComponent<yf::MainMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // Gives null when no object has the path, so a misspelt or moved widget shows up as a failed
  // null check in tests that make one.
  template <class W>
  W* Widget(const std::string& path) {
    engine::GameObject* o = scene().FindByPath(path);
    return o ? o->GetComponent<W>() : nullptr;
  }
  // Presses the button by a direct call, with no pointer, layout or frame involved. Whatever a
  // test checks before its next Step has therefore happened inside the click itself.
  void Click(const std::string& path) {
    auto* b = Widget<engine::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    b->Click();
  }
  // The store as a later run of the game reads it from the disk.
  engine::Preferences OnDisk() {
    // A second directory over the same folder shares no memory with prefs. A value that was set
    // but not saved is missing here, and GetInt then gives the caller's fallback, mostly -1.
    engine::DataDirectory again(scratch.path());
    return engine::Preferences(&again);
  }

  // Built before the constructor's body runs, which needs its path. GoogleTest makes a new fixture
  // for each test, so no test sees another's stored settings.
  yftest::ScratchDir scratch;
  engine::Screen* screen = nullptr;
  engine::DataDirectory* directory = nullptr;
  engine::Preferences* prefs = nullptr;
  engine::SceneManager* scenes = nullptr;
  // Null until OpenMenu has run.
  yf::MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, EveryStepAndToggleIsSavedToTheDiskEvenWhenTheClampKeepsTheValue) {
  // The five stepped settings start at the top of their ranges, so pressing Up leaves the number
  // as it was. A menu that saved only on a change of value would fail here.
  prefs->SetInt("Difficulty", 3);
  prefs->SetInt("UnitCap", 500);
  prefs->SetFloat("lookSense", 1.0f);
  prefs->SetFloat("MouseSensitivity", 4.0f);
  prefs->SetFloat("SoundVolume", 1.0f);
  prefs->Save();
  OpenMenu();
  const struct {
    const char* widget;
    const char* key;
    // Rows that leave this out are buttons and get clicked; the two that set it are toggles and
    // are switched on instead.
    bool toggle = false;
  } steps[] = {{"Menu/SettingsPanel/DifficultyUp", "Difficulty"},
               {"Menu/SettingsPanel/EnemyCapUp", "UnitCap"},
               {"Menu/SettingsPanel/SensitivityUp", "lookSense"},
               {"Menu/SettingsPanel/MouseSpeedUp", "MouseSensitivity"},
               {"Menu/SettingsPanel/VolumeUp", "SoundVolume"},
               {"Menu/SettingsPanel/Mute", "SoundMuted", true},
               {"Menu/SettingsPanel/InvertMouse", "MouseInvertY", true}};
  Click("Menu/MainPanel/Settings");
  for (const auto& s : steps) {
    SCOPED_TRACE(s.widget);
    // With the file gone, its presence after the step can only come from a save made by that step,
    // not from prefs->Save() above or from an earlier row.
    std::filesystem::remove(scratch.File(engine::Preferences::kFileName));
    if (s.toggle) {
      Widget<engine::Toggle>(s.widget)->SetIsOn(true);
    } else {
      Click(s.widget);
    }
    ASSERT_TRUE(scratch.Exists(engine::Preferences::kFileName)) << "the step saved the store";
    EXPECT_TRUE(OnDisk().HasKey(s.key));
  }
  // The file was last deleted just before the InvertMouse step, so that one save must have written
  // the whole store: the five unchanged numbers as well as both toggles.
  EXPECT_EQ(OnDisk().GetInt("Difficulty", -1), 3);
  EXPECT_EQ(OnDisk().GetInt("UnitCap", -1), 500);
  EXPECT_FLOAT_EQ(OnDisk().GetFloat("lookSense", -1), 1.0f);
  EXPECT_FLOAT_EQ(OnDisk().GetFloat("MouseSensitivity", -1), 4.0f);
  EXPECT_FLOAT_EQ(OnDisk().GetFloat("SoundVolume", -1), 1.0f);
  EXPECT_EQ(OnDisk().GetInt("SoundMuted", -1), 1);
  EXPECT_EQ(OnDisk().GetInt("MouseInvertY", -1), 1);
}

TEST_F(MainMenuTest, TheCrosshairsColourAndSizeAreSavedToTheDiskAtOnce) {
  OpenMenu();
  Click("Menu/MainPanel/Settings");
  Step();
  auto* color = Widget<engine::Dropdown>("Menu/SettingsPanel/CrosshairColor");
  auto* size = Widget<engine::Slider>("Menu/SettingsPanel/CrosshairSize");
  ASSERT_NE(color, nullptr);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(color->selectedText(), "White") << "nothing stored: the default";

  // Deleted again before the slider is moved, so the colour and the size each have to cause a save
  // of their own.
  std::filesystem::remove(scratch.File(engine::Preferences::kFileName));
  color->SetValue(3);
  ASSERT_TRUE(scratch.Exists(engine::Preferences::kFileName)) << "the choice saved the store";
  EXPECT_EQ(OnDisk().GetInt("CrosshairColor", -1), 3);

  std::filesystem::remove(scratch.File(engine::Preferences::kFileName));
  // 1.7341 is 173.41 hundredths, which becomes 173, so 1.73 is stored. The label and the preview
  // must agree with the rounded number, not with the raw slider position.
  size->SetValue(1.7341f);
  ASSERT_TRUE(scratch.Exists(engine::Preferences::kFileName));
  EXPECT_FLOAT_EQ(OnDisk().GetFloat("CrosshairSize", -1), 1.73f) << "kept in hundredths";
  EXPECT_EQ(Widget<engine::Text>("Menu/SettingsPanel/CrosshairSizeValue")->text, "1.73");
  auto* preview = scene().FindByPath("Menu/SettingsPanel/CrosshairPreview/Crosshair")->GetComponent<yf::Crosshair>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->shownColor(), 3) << "the preview follows the choice";
  EXPECT_FLOAT_EQ(preview->shownSize(), 1.73f);
}

// The fixture has no renderer; the tests that need one add it themselves. It goes in before the
// menu opens, so the menu's first frame already has a renderer to set.
TEST_F(MainMenuTest, TheGraphicsQualityIsSavedAndHandedToTheRendererAtOnce) {
  auto& renderer = world.AddService(engine::CreateNullRenderer());
  OpenMenu();
  Click("Menu/MainPanel/Settings");
  Step();
  auto* quality = Widget<engine::Dropdown>("Menu/SettingsPanel/GraphicsQuality");
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(quality->selectedText(), "High") << "nothing stored: the default";
  EXPECT_EQ(renderer.quality(), engine::GraphicsQuality::High);

  std::filesystem::remove(scratch.File(engine::Preferences::kFileName));
  // Entry 0 is Low and entry 1 is High. No frame runs between choosing and checking, so the
  // setting must reach the renderer within SetValue. Going back to High shows that the change
  // works both ways.
  quality->SetValue(0);
  ASSERT_TRUE(scratch.Exists(engine::Preferences::kFileName)) << "the choice saved the store";
  EXPECT_EQ(OnDisk().GetInt("GraphicsQuality", -1), 0);
  EXPECT_EQ(renderer.quality(), engine::GraphicsQuality::Low) << "applied without a restart";
  quality->SetValue(1);
  EXPECT_EQ(renderer.quality(), engine::GraphicsQuality::High);
}

TEST_F(MainMenuTest, AStoredGraphicsQualityIsAppliedWhenTheGameStartsAndKeptInsideItsRange) {
  auto& renderer = world.AddService(engine::CreateNullRenderer());
  // Numbers past either end go to the nearest quality: 7 becomes High and -3 becomes Low. The
  // order Low, High, Low makes the second and third rows change the renderer, so a call that did
  // nothing could not pass on what the row before had left.
  for (const auto& [stored, applied] : {std::pair{0, engine::GraphicsQuality::Low}, std::pair{7, engine::GraphicsQuality::High},
                                        std::pair{-3, engine::GraphicsQuality::Low}}) {
    SCOPED_TRACE(stored);
    prefs->SetInt("GraphicsQuality", stored);
    // Called with no scene open: the stored quality has to take effect without the menu.
    yf::ApplyStoredGraphicsSettings(world);
    EXPECT_EQ(renderer.quality(), applied);
  }
}

TEST_F(MainMenuTest, TheDisplaySettingsAreSavedAndAppliedAtOnce) {
  auto& renderer = world.AddService(engine::CreateNullRenderer());
  OpenMenu();
  Click("Menu/MainPanel/Settings");
  Click("Menu/SettingsPanel/Display");
  Step();
  ASSERT_TRUE(scene().FindByPath("Menu/DisplayPanel")->activeInHierarchy());
  // The display panel takes the place of the settings panel instead of lying over it; Back, at the
  // end of the test, swaps them again.
  EXPECT_FALSE(scene().FindByPath("Menu/SettingsPanel")->activeSelf());
  auto* vsync = Widget<engine::Toggle>("Menu/DisplayPanel/VerticalSync");
  auto* brightness = Widget<engine::Slider>("Menu/DisplayPanel/Brightness");
  auto* counter = Widget<engine::Toggle>("Menu/DisplayPanel/ShowFrameRate");
  ASSERT_TRUE(vsync && brightness && counter);
  EXPECT_TRUE(vsync->isOn) << "nothing stored: the defaults";
  EXPECT_FLOAT_EQ(brightness->value, 1.0f);
  EXPECT_FALSE(counter->isOn);

  std::filesystem::remove(scratch.File(engine::Preferences::kFileName));
  vsync->SetIsOn(false);
  EXPECT_EQ(OnDisk().GetInt("VerticalSync", -1), 0) << "saved at once";
  EXPECT_FALSE(renderer.verticalSync()) << "applied at once";

  // 1.2371 is 123.71 hundredths and becomes 124, so 1.24. Cutting off the extra digits would give
  // 1.23, so this value tells rounding from truncation.
  brightness->SetValue(1.2371f);
  EXPECT_FLOAT_EQ(OnDisk().GetFloat("Brightness", -1), 1.24f) << "kept in hundredths";
  EXPECT_FLOAT_EQ(renderer.brightness(), 1.24f);
  EXPECT_EQ(Widget<engine::Text>("Menu/DisplayPanel/BrightnessValue")->text, "1.24");

  auto* rate = Widget<engine::Text>("Menu/FrameRate");
  ASSERT_NE(rate, nullptr);
  // Forty frames are two thirds of a second at 60 steps a second, long enough to notice a counter
  // that writes its text while switched off.
  Step(40);
  EXPECT_EQ(rate->text, "") << "the counter is hidden by default";
  counter->SetIsOn(true);
  EXPECT_EQ(OnDisk().GetInt("ShowFrameRate", -1), 1);
  Step();
  EXPECT_EQ(rate->text, "60 FPS") << "shown the frame after the toggle, at the fixed step's rate";
  // Hidden means an empty text here, so the check reads the text and not whether the object is
  // active.
  counter->SetIsOn(false);
  Step();
  EXPECT_EQ(rate->text, "");

  Click("Menu/DisplayPanel/Back");
  EXPECT_TRUE(scene().FindByPath("Menu/SettingsPanel")->activeSelf());
  EXPECT_FALSE(scene().FindByPath("Menu/DisplayPanel")->activeSelf());
}

TEST_F(MainMenuTest, StoredDisplaySettingsAreAppliedWhenTheGameStartsAndKeptInsideTheirRange) {
  auto& renderer = world.AddService(engine::CreateNullRenderer());
  const struct {
    float stored;
    float applied;
  } cases[] = {{1.0f, 1.0f}, {0.7f, 0.7f}, {0.1f, 0.5f}, {9.0f, 1.5f}, {-2.0f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs->SetFloat("Brightness", c.stored);
    // The sync setting is derived from the same number to cover both states in one table: 1 and 9
    // store on, while 0.7, 0.1 and -2 store off.
    prefs->SetInt("VerticalSync", c.stored < 1 ? 0 : 1);
    yf::ApplyStoredDisplaySettings(world);
    EXPECT_FLOAT_EQ(renderer.brightness(), c.applied);
    EXPECT_EQ(renderer.verticalSync(), c.stored >= 1);
  }
}

TEST_F(MainMenuTest, TheResolutionsOfferTheDisplaysOwnModesAfterTheTable) {
  // The list mixes the cases that matter: 2560x1440 at two refresh rates must give one entry,
  // 1280x720 is in the table already and must not be repeated, and 1366x768 is new. The four table
  // sizes keep entries 0 to 3, so the display's own begin at 4.
  screen->SetResolutions({{2560, 1440, 144}, {2560, 1440, 60}, {1280, 720, 60}, {1366, 768, 60}});
  prefs->SetInt("Windowed", 1);
  OpenMenu();
  auto* dropdown = Widget<engine::Dropdown>("Menu/SettingsPanel/Resolution");
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->options,
            (std::vector<std::string>{"800x600", "1024x768", "1280x720", "1920x1080", "2560x1440", "1366x768"}));
  dropdown->SetValue(4);
  EXPECT_EQ(screen->width(), 2560);
  EXPECT_EQ(screen->height(), 1440);
  EXPECT_EQ(OnDisk().GetInt("ResolutionX", -1), 2560);
  EXPECT_EQ(OnDisk().GetInt("ResolutionY", -1), 1440);
  dropdown->SetValue(2);
  EXPECT_EQ(screen->width(), 1280) << "entry 2 is still the table's 1280 x 720";
}

// 1600x900 is not among the table's sizes and no display modes are set here, so the dropdown has
// to show a size of its own. Opening the menu must not replace the stored choice with a listed
// one.
TEST_F(MainMenuTest, AStoredSizeTheDisplayDoesNotListIsShownAndKept) {
  prefs->SetInt("ResolutionX", 1600);
  prefs->SetInt("ResolutionY", 900);
  OpenMenu();
  auto* dropdown = Widget<engine::Dropdown>("Menu/SettingsPanel/Resolution");
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->selectedText(), "1600x900");
  EXPECT_EQ(prefs->GetInt("ResolutionX", -1), 1600) << "showing it stores nothing";
}

TEST_F(MainMenuTest, TheSnowFallsAndComesInAgainAtTheTop) {
  OpenMenu();
  auto* big = Widget<engine::RectTransform>("Menu/Sky/Flake0");  // 36 across
  auto* small = Widget<engine::RectTransform>("Menu/Sky/Flake1");  // 22 across
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  // Anchors are fractions of the parent's height with 0 at the bottom, so falling makes y smaller
  // and the distance fallen is the start minus the present value.
  const float bigFrom = big->anchorMin.y, smallFrom = small->anchorMin.y;
  Step(60);
  EXPECT_LT(big->anchorMin.y, bigFrom - 0.02f) << "a second of falling";
  EXPECT_GT(bigFrom - big->anchorMin.y, smallFrom - small->anchorMin.y) << "the nearer, larger flake falls faster";
  EXPECT_FLOAT_EQ(big->anchorMin.y, big->anchorMax.y) << "it moves whole";
  // Long enough to fall through the screen more than once: it stays on the sky.
  for (int i = 0; i < 60; ++i) {
    // Sixty rounds of 30 frames make 1800 frames, or 30 seconds. The bounds let a flake go a
    // twentieth of the height past either edge, room to leave at the bottom and come in at the top
    // out of sight.
    Step(30);
    EXPECT_GE(big->anchorMin.y, -0.05f);
    EXPECT_LE(big->anchorMin.y, 1.05f);
  }
}

TEST_F(MainMenuTest, TheLoadingScreenIsDrawnForAFrameBeforeTheLevelLoads) {
  OpenMenu();
  // A time scale left at 0 would carry the pause into the level, so the click has to set it back
  // to 1.
  world.SetTimeScale(0);  // back from a paused game
  Click("Menu/MainPanel/SnowArena");
  EXPECT_FALSE(scene().FindByPath("Menu/MainPanel")->activeSelf());
  // Checked before the next Step, because that step loads the level and the menu's paths are then
  // no longer in the scene.
  EXPECT_TRUE(scene().FindByPath("Menu/LoadingScreen")->activeSelf());
  EXPECT_EQ(world.time().timeScale, 1);
  Step();
  EXPECT_EQ(scenes->currentSceneName(), "SnowArena");
  EXPECT_NE(scene().FindByPath("Player"), nullptr);
}

TEST_F(MainMenuTest, QuitEndsTheGame) {
  OpenMenu();
  Click("Menu/MainPanel/Quit");
  // Quitting is a request noted on the world, so the test can read it and carry on.
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(MainMenuTest, ADifficultyStoredOutsideTheRangeShowsTheNearestName) {
  prefs->SetInt("Difficulty", 9);
  OpenMenu();
  EXPECT_EQ(Widget<engine::Text>("Menu/SettingsPanel/DifficultyValue")->text, "Insane");
  Click("Menu/MainPanel/Settings");
  // One step down from 9 is 8, still past the top, so the result is held at 3 and the name stays
  // "Insane". Clamping 9 to 3 first and stepping afterwards would give 2, "Hard".
  Click("Menu/SettingsPanel/DifficultyDown");
  EXPECT_EQ(Widget<engine::Text>("Menu/SettingsPanel/DifficultyValue")->text, "Insane");
  EXPECT_EQ(prefs->GetInt("Difficulty", -1), 3);
}

TEST_F(MainMenuTest, WithNoWindowModeStoredAResolutionKeepsTheModeTheGameRunsIn) {
  // Nothing is stored under "Windowed", so the toggle must take its state from the mode the screen
  // is in.
  screen->SetFullScreenMode(engine::FullScreenMode::Windowed);
  OpenMenu();
  EXPECT_TRUE(Widget<engine::Toggle>("Menu/SettingsPanel/Windowed")->isOn);
  Widget<engine::Dropdown>("Menu/SettingsPanel/Resolution")->SetValue(1);
  EXPECT_EQ(screen->width(), 1024);
  EXPECT_EQ(screen->height(), 768);
  EXPECT_EQ(screen->fullScreenMode(), engine::FullScreenMode::Windowed);
  // Choosing a size must not write a window mode as a side effect; the key first appears when the
  // player uses the toggle below.
  EXPECT_FALSE(prefs->HasKey("Windowed"));

  Widget<engine::Toggle>("Menu/SettingsPanel/Windowed")->SetIsOn(false);
  EXPECT_EQ(screen->fullScreenMode(), engine::FullScreenMode::ExclusiveFullScreen);
  EXPECT_EQ(prefs->GetInt("Windowed", -1), 0);
  EXPECT_EQ(OnDisk().GetInt("Windowed", -1), 0) << "the toggle saves the store at once";
  // Another size is chosen after the switch to full screen, to show that a resolution keeps the
  // present mode and not the one the game started in.
  Widget<engine::Dropdown>("Menu/SettingsPanel/Resolution")->SetValue(3);
  EXPECT_EQ(screen->width(), 1920);
  EXPECT_EQ(screen->fullScreenMode(), engine::FullScreenMode::ExclusiveFullScreen);
  Widget<engine::Toggle>("Menu/SettingsPanel/Windowed")->SetIsOn(true);
  EXPECT_EQ(screen->fullScreenMode(), engine::FullScreenMode::Windowed);
  EXPECT_EQ(OnDisk().GetInt("Windowed", -1), 1) << "on again: windowed, as the next start reads it";
}

// The scene file fills these references and lists. The counts hold it to seven rows, each with a
// text and a toggle, four invert toggles, and two axis sliders with their value texts, so an entry
// dropped from the scene fails here.
TEST_F(MainMenuTest, TheControllerPanelsBackButtonIsTheOneAHeldButtonPresses) {
  OpenMenu();
  auto* controls = scene().FindByPath("Menu")->GetComponent<yf::ConfigureControls>();
  EXPECT_EQ(controls->leaveButton.Get(), Widget<engine::Button>("Menu/ControllerPanel/Back"));
  EXPECT_EQ(controls->selectTexts.size(), 7u);
  EXPECT_EQ(controls->selectToggles.size(), 7u);
  EXPECT_EQ(controls->invertToggles.size(), 4u);
  EXPECT_EQ(controls->axisSliders.size(), 2u);
  EXPECT_EQ(controls->axisTextValues.size(), 2u);
}

// The input service as the window reports a key press and the full-screen shortcut, each for
// the next frame only.
class WindowInput : public engine::Input {
 public:
  // Empty means that no key is pressed in the coming frame.
  std::string next;       // a key pressed
  bool shortcut = false;  // Alt+Enter or F11

 protected:
  // Reports what the test has set and then forgets it, so one assignment followed by Step(3) is a
  // press in the first frame and nothing in the other two.
  void ReadDevices(engine::World&) override {
    if (!next.empty()) ReportKeyPressed(next);
    if (shortcut) ReportFullScreenShortcut();
    next.clear();
    shortcut = false;
  }
};

TEST_F(MainMenuTest, AKeyboardRowTakesTheNextKeyPressedOnlyAndSavesItToTheDisk) {
  // Registered under engine::Input, the type the game asks for, and not under its own. The cast
  // back is valid because the object was made on this line as a WindowInput.
  auto& presses = static_cast<WindowInput&>(world.AddService<engine::Input>(std::make_unique<WindowInput>()));
  OpenMenu();
  Click("Menu/MainPanel/Settings");
  Click("Menu/SettingsPanel/Controls");
  Click("Menu/ControlsPanel/Keyboard");
  // Returns a copy of the text, so forward keeps the label from before any key was pressed while
  // later calls read the row afresh.
  auto row = [&](int i) { return Widget<engine::Text>("Menu/KeyboardPanel/Row" + std::to_string(i) + "/Key")->text; };
  const std::string forward = row(0);
  presses.next = "Z";
  Step();
  EXPECT_EQ(row(0), forward) << "no row picked: a key binds nothing";

  Click("Menu/KeyboardPanel/Row0/Select");
  Step(3);
  EXPECT_EQ(row(0), "press a key...") << "a frame without a key keeps the row waiting";
  EXPECT_EQ(Widget<engine::Text>("Menu/KeyboardPanel/Hint")->text, "Press the key or mouse button for Move forward.");
  presses.next = "Z";
  Step();
  EXPECT_EQ(row(0), "Z");
  EXPECT_EQ(OnDisk().GetString("KeyMoveForward"), "Z");
  EXPECT_EQ(OnDisk().GetString("KeyMoveForward2"), "");
  EXPECT_EQ(Widget<engine::Text>("Menu/KeyboardPanel/Hint")->text, "Press a row, then the key or mouse button for it.");

  // No row is picked any more, so this key must change neither the label nor the file.
  presses.next = "X";
  Step();
  EXPECT_EQ(row(0), "Z") << "the row took one key";
  EXPECT_EQ(OnDisk().GetString("KeyMoveForward"), "Z");
}

// The window switches its mode itself on the shortcut; the menu stores the mode it switched to,
// both ways, and the toggle shows it.
TEST_F(MainMenuTest, TheFullScreenShortcutStoresTheModeTheWindowSwitchedTo) {
  auto& window = static_cast<WindowInput&>(world.AddService<engine::Input>(std::make_unique<WindowInput>()));
  prefs->SetInt("Windowed", 1);
  prefs->Save();
  screen->SetFullScreenMode(engine::FullScreenMode::Windowed);
  OpenMenu();
  // The store and the screen both start windowed, so going to full screen first and back second
  // makes each row change the stored value.
  const struct {
    engine::FullScreenMode to;
    int stored;
  } switches[] = {{engine::FullScreenMode::ExclusiveFullScreen, 0}, {engine::FullScreenMode::Windowed, 1}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.stored);
    // The test plays the window's part: the mode changes first and the shortcut is reported after.
    // The menu has to read the mode and not flip it, or it would undo the switch and store the
    // opposite.
    screen->SetFullScreenMode(s.to);
    window.shortcut = true;
    Step();
    EXPECT_EQ(OnDisk().GetInt("Windowed", -1), s.stored);
    EXPECT_EQ(Widget<engine::Toggle>("Menu/SettingsPanel/Windowed")->isOn, s.stored == 1);
  }
}

// Kept apart from MainMenuTest because the screen's size must be known when its service is made.
// The parameter is width, then height.
class MenuLayoutTest : public yftest::WorldFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Every widget of every panel lies on the screen and inside its panel, from the smallest to the
// largest resolution the settings offer.
TEST_P(MenuLayoutTest, EveryPanelFitsTheScreen) {
  const auto [w, h] = GetParam();
  yf::RegisterAllTypes();
  world.AddService(std::make_unique<engine::Screen>(w, h));
  // Without a data directory there are no stored settings to load, so the panels are laid out with
  // their defaults.
  world.AddService(std::make_unique<engine::Preferences>(nullptr));
  auto& ui = world.AddService(std::make_unique<engine::UiSystem>());
  auto& scenes = world.AddService(std::make_unique<engine::SceneManager>(world, YF_ASSETS_DIR));
  ASSERT_TRUE(scenes.LoadSceneNow("MainMenu"));
  Step();
  auto* menu = scene().FindByPath("Menu")->GetComponent<yf::MainMenu>();
  const struct {
    const char* panel;
    // The menu's own method for opening the panel; null for the display panel, which is reached
    // through a button on the settings panel.
    void (yf::MainMenu::*open)();
  } panels[] = {{"Menu/MainPanel", &yf::MainMenu::MainMenuBtnClick},
                {"Menu/SettingsPanel", &yf::MainMenu::SettingsMenuBtnClick},
                {"Menu/ControllerPanel", &yf::MainMenu::GamepadMenuBtnClick},
                {"Menu/DisplayPanel", nullptr}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.panel);
    if (p.open) {
      (menu->*p.open)();
    } else {
      // Reached from the settings panel's "Display..." button.
      (menu->*(&yf::MainMenu::SettingsMenuBtnClick))();
      scene().FindByPath("Menu/SettingsPanel/Display")->GetComponent<engine::Button>()->Click();
    }
    // The drawn list comes from a frame, so one has to run after the panel opens; before it, the
    // list still describes the previous panel.
    Step();
    // The closing slash keeps out the panel itself and any path that merely begins with the same
    // letters.
    const std::string prefix = std::string(p.panel) + "/";
    engine::Rect panel{};
    int widgets = 0;
    // A pass of its own finds the panel's rectangle first, so the widgets can be measured whatever
    // the order of drawing. If the panel was not drawn, the width stays 0 and the ASSERT below
    // stops the test.
    for (const auto& d : ui.drawn()) {
      if (d.path == p.panel) panel = d.rect;
    }
    ASSERT_GT(panel.width, 0);
    EXPECT_GE(panel.x, 0);
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.x + panel.width, float(w));
    EXPECT_LE(panel.y + panel.height, float(h));
    for (const auto& d : ui.drawn()) {
      if (d.path.rfind(prefix, 0) != 0) continue;
      SCOPED_TRACE(d.path);
      ++widgets;
      // Half a pixel of slack allows for fractions from scaled layouts; the panel itself gets none
      // against the screen.
      EXPECT_GE(d.rect.x, panel.x - 0.5f);
      EXPECT_GE(d.rect.y, panel.y - 0.5f);
      EXPECT_LE(d.rect.x + d.rect.width, panel.x + panel.width + 0.5f);
      EXPECT_LE(d.rect.y + d.rect.height, panel.y + panel.height + 0.5f);
    }
    // With no widgets drawn the loop above would pass without checking anything, so more than five
    // must have been measured. Nested widgets count too, since the prefix matches at any depth.
    EXPECT_GT(widgets, 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, MenuLayoutTest,
                         ::testing::Values(std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 720},
                                           std::pair{1920, 1080}),
                         [](const auto& info) {
                           // Gives names such as 800x600. GoogleTest takes only letters, digits
                           // and underscores in them, hence the x.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

struct StoredScreenCase {
  // Becomes the test's name, so it must be unique and made of letters and digits.
  const char* label;
  int windowed;  // -1: not stored
  int width;     // 0: no resolution stored
  int height;
  int expectWidth, expectHeight;
  engine::FullScreenMode expectMode;
};

class StoredScreenTest : public yftest::WorldFixture, public ::testing::WithParamInterface<StoredScreenCase> {};

TEST_P(StoredScreenTest, OnlyWhatIsStoredIsApplied) {
  const auto& c = GetParam();
  // Plays the window as the game was launched: 1280x720, windowed. Whatever a case does not store
  // must keep these values.
  auto& screen = world.AddService(std::make_unique<engine::Screen>(1280, 720, engine::FullScreenMode::Windowed));
  auto& prefs = world.AddService(std::make_unique<engine::Preferences>(nullptr));
  // A value marked as not stored leaves its key out altogether, since a -1 written to the store
  // would count as stored. A width of 0 likewise leaves out both resolution keys.
  if (c.windowed >= 0) prefs.SetInt("Windowed", c.windowed);
  if (c.width > 0) {
    prefs.SetInt("ResolutionX", c.width);
    prefs.SetInt("ResolutionY", c.height);
  }
  yf::ApplyStoredScreenSettings(world);
  EXPECT_EQ(screen.width(), c.expectWidth);
  EXPECT_EQ(screen.height(), c.expectHeight);
  EXPECT_EQ(screen.fullScreenMode(), c.expectMode);
}

// Mode and size are applied independently. With 800x600 stored and no mode, the window goes from
// 1280x720 to 800x600 and stays windowed; with only full screen stored, the mode changes and
// 1280x720 stays.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredScreenTest,
    ::testing::Values(
        StoredScreenCase{"NothingStoredKeepsTheLaunchWindow", -1, 0, 0, 1280, 720, engine::FullScreenMode::Windowed},
        StoredScreenCase{"FullScreenStored", 0, 0, 0, 1280, 720, engine::FullScreenMode::ExclusiveFullScreen},
        StoredScreenCase{"SizeStoredKeepsTheLaunchMode", -1, 800, 600, 800, 600, engine::FullScreenMode::Windowed},
        StoredScreenCase{"SizeAndWindowStored", 1, 1024, 768, 1024, 768, engine::FullScreenMode::Windowed},
        StoredScreenCase{"SizeAndFullScreenStored", 0, 1920, 1080, 1920, 1080,
                         engine::FullScreenMode::ExclusiveFullScreen}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
