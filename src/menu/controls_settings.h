#pragma once
// The settings panel's "Controls" group, a panel of its own reached from the settings panel: the
// field of view (60 to 110 degrees in steps of 5, "FieldOfView"), controller rumble on or off
// ("Rumble"), and the "Keyboard" panel that rebinds the desktop keys and mouse buttons
// (input/keyboard_bindings.h). Each change is stored, saved and applied at once.
//
// `ControlsSettings` sits on the menu's controller object; the panels' widgets are bound to its
// operations.
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class ControlsSettings : public engine::Component {
 public:
  static void Register();

  // Level data: the panels and the widgets that show the values.
  engine::ObjectHandle settingsPanel;
  engine::ObjectHandle controlsPanel;
  engine::ObjectHandle keyboardPanel;
  engine::ComponentHandle<engine::Text> fieldOfViewText;  // "75°"
  engine::ComponentHandle<engine::Toggle> rumbleToggle;
  std::vector<engine::ComponentHandle<engine::Text>> keyTexts;  // one per action, in action order
  engine::ComponentHandle<engine::Text> keyboardHint;

  static constexpr int kFieldOfViewStep = 5;

  void Start();
  void Update();

  void OpenControls();   // from the settings panel
  void CloseControls();  // back to it
  void OpenKeyboard();
  void CloseKeyboard();  // back to the controls panel
  void FieldOfViewClick(int step);
  void RumbleToggled(bool on);
  // A row of the Keyboard panel pressed: the next key or mouse button pressed binds its action.
  void SelectKeyRow(int row);
  void ResetKeys();

  int waitingRow() const { return waitingRow_; }

 private:
  void ShowStored();
  void ShowKeys();

  int waitingRow_ = -1;
};

}  // namespace yf
