#pragma once
// The controller panel of the main menu: the player picks one of the seven actions and binds it
// by using the controller (a pressed button binds a button action, an axis that falls binds an
// axis action), inverts the four axes and scales the two look axes. Leaving the panel writes the
// controls file of the connected controller, which the player's ConfiguredJoystick reads in the
// level. It sits on the main menu's object beside MainMenu; the panel's widgets call it.
//
// While the panel learns, the controller binds actions only: the menu's controller navigation
// is held off, so a press neither moves the focus nor presses a widget. The mouse, the touch
// screen and the keyboard still work the panel. A controller-only player leaves it by holding
// one button down for `leaveHoldSeconds`: that press binds nothing (what it bound is undone)
// and the panel's Back button is clicked, which saves and returns to the main panel.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "input/binding_table.h"

namespace yf {

class ConfigureControls : public engine::Component {
 public:
  static void Register();

  // Level data: the panel's widgets, list index i meaning action i of `buttonAxisNames`.
  std::vector<engine::ComponentHandle<engine::Text>> selectTexts;      // 7: the binding shown
  std::vector<engine::ComponentHandle<engine::Toggle>> selectToggles;  // 7: the action learned
  std::vector<engine::ComponentHandle<engine::Toggle>> invertToggles;  // 4: the axis actions
  std::vector<engine::ComponentHandle<engine::Slider>> axisSliders;    // 2: the look axes' scale
  std::vector<engine::ComponentHandle<engine::Text>> axisTextValues;   // 2: "75%"
  engine::ComponentHandle<engine::Text> controllerText;
  // Clicked when a controller button has been held `leaveHoldSeconds` while learning.
  engine::ComponentHandle<engine::Button> leaveButton;
  float leaveHoldSeconds = 2;
  // Tells the player that the bindings could not be saved (empty while nothing failed).
  engine::ComponentHandle<engine::Text> saveErrorText;
  static constexpr const char* kSaveFailedMessage =
      "Could not save the bindings.\nSave and back tries again.";

  // The panel is open and learning is armed.
  bool menuActive() const { return menuActive_; }
  // The last save did not reach the disk: the panel stays open and says so.
  bool saveFailed() const { return saveFailed_; }

  int selectedIndex = 0;
  static constexpr std::array<std::string_view, 8> joystickSetupAxis = {
      "JoystickX", "JoystickY", "3rdAxis", "4thAxis", "5thAxis", "6thAxis", "7thAxis", "8thAxis"};
  std::vector<float> lastJoystickValues;
  static constexpr const std::array<std::string_view, 7>& buttonAxisNames = kControllerActions;
  std::optional<std::string> attachedJoystick;  // the controller id
  std::string joystickFilename;                 // that id's controls file
  BindingTable controls = DefaultBindingTable();

  // An axis binds when it falls by more than this from one frame to the next.
  static constexpr float kAxisFall = 0.1f;

  void OnEnable();
  void Start();
  void Update();
  void OnDisable();

  void SetMenuActive(bool activeState);
  void InitializeControls();
  void ToggleSelected(int toggleIndex);
  void InvertLookVertical();
  void InvertLookHorizontal();
  void InvertMoveVertical();
  void InvertMoveHorizontal();
  void OnLookVertacleScaleChange();
  void OnLookHorizontalScaleChange();
  void SaveSettings();

 private:
  void LoadControls();
  void ClearFields(const std::string& selectedString);
  void LearnButtons(ButtonInfo& binding);
  void LearnAxes(ButtonInfo& binding);
  void SetSelectText(size_t index, std::string text);
  void Invert(size_t index);
  void ScaleChanged(size_t index);
  bool Learning() const { return menuActive_ && attachedJoystick.has_value(); }
  // Holds the menu's controller navigation off while learning, and after it until the
  // controller's buttons are all up (a button still held would press a widget at once).
  void HoldNavigation();
  void NoteLeaveHold();
  void WatchLeaveHold();
  void EndLeaveHold();
  void ShowSaveFailed(bool failed);

  bool menuActive_ = false;
  bool saveFailed_ = false;
  bool initialized_ = false;
  bool navigationHeld_ = false;

  // The leave gesture: the button held, since when (real time), and the panel as it was before
  // its press was learned.
  struct Snapshot {
    BindingTable controls;
    std::vector<std::string> texts;
  };
  int holdKey_ = -1;
  double holdSince_ = 0;
  std::optional<Snapshot> beforeHold_;
};

// The percentage shown beside a look-scale slider: the value × 100 cut to a whole number, taken
// of the value rounded to 1/10000 so that a stored 0.29 reads 29%, not 28%.
std::string ScalePercentText(float value);

}  // namespace yf
