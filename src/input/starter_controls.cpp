/*
 * Turns a recognised controller's layout into a complete binding table and saves it as a first
 * controls file. The table starts from the defaults, and an entry is overwritten only where the
 * layout reports the input; a negative index means the input is absent and leaves the default
 * entry alone. Nothing is written when no layout is known, the path is empty or a file is already
 * there.
 */
#include "input/starter_controls.h"

#include "engine/storage/data_directory.h"
#include "input/controls_file.h"

namespace yf {

namespace {

void BindAxis(BindingTable& table, std::string_view action, int axis, bool invert) {
  if (axis < 0) return;
  // Find's result is used unchecked here and in BindButton, so the action must be one the table
  // holds.
  ButtonInfo* binding = table.Find(action);
  binding->joystickAxis = engine::Input::AxisName(axis);
  binding->invertAxis = invert;
  binding->scaler = 1;
}

void BindButton(BindingTable& table, std::string_view action, int keyCode) {
  if (keyCode < 0) return;
  table.Find(action)->buttonKeyCode = keyCode;
}

// Raw button 3 becomes kJoystickButton0 + 3; a missing button stays -1, which BindButton skips.
int ButtonKey(int rawButton) { return rawButton < 0 ? -1 : engine::kJoystickButton0 + rawButton; }

}  // namespace

BindingTable StarterBindingTable(const engine::ControllerLayout& layout) {
  BindingTable table = DefaultBindingTable();
  // A stick pushed up reads negative; the game's forward is positive, its look down positive.
  BindAxis(table, kLookHorizontal, layout.rightStickX, false);
  BindAxis(table, kLookVertical, layout.rightStickY, false);
  BindAxis(table, kMoveHorizontal, layout.leftStickX, false);
  BindAxis(table, kMoveVertical, layout.leftStickY, true);
  // The trigger is already a key code, while south is a raw button number that ButtonKey has to
  // convert.
  BindButton(table, kFire, layout.rightTriggerKey >= 0 ? layout.rightTriggerKey : ButtonKey(layout.south));
  BindButton(table, kSwitchWeapons, ButtonKey(layout.rightShoulder >= 0 ? layout.rightShoulder : layout.leftShoulder));
  BindButton(table, kPause, ButtonKey(layout.start));
  return table;
}

std::optional<engine::ControllerLayout> FirstKnownLayout(const std::vector<std::optional<engine::ControllerLayout>>& layouts) {
  for (const auto& layout : layouts) {
    if (layout) return layout;
  }
  return std::nullopt;
}

bool WriteStarterControlsFile(engine::DataDirectory& directory, std::string_view path, const engine::Input& input) {
  const auto layout = FirstKnownLayout(input.GetControllerLayouts());
  if (!layout || path.empty()) return false;
  if (ControlsFileExists(directory, path)) return false;  // the player's own file stays
  return SaveControlsFile(directory, path, StarterBindingTable(*layout));
}

}  // namespace yf
