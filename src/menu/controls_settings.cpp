/*
 * Moves the player between the settings, controls and keyboard panels, and stores field of view,
 * rumble and key bindings as they change. Rebinding spans frames: SelectKeyRow marks a row as
 * waiting, and Update then gives that row's action the next pressed input, stores the bindings,
 * applies them and redraws the rows. The waiting row is the state that ties these steps together,
 * with -1 for none. Shown values are read back from storage, so a change must be stored before the
 * redraw.
 */
#include "menu/controls_settings.h"

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "engine/ui/widget_text.h"
#include "input/first_person_controller.h"
#include "input/keyboard_bindings.h"
#include "settings/game_settings.h"

namespace yf {

namespace {

void Show(const engine::ObjectHandle& panel, bool shown) {
  if (engine::GameObject* o = panel.Get()) o->SetActive(shown);
}

// Clamped at each read, so a stored number outside the limits is neither shown nor stepped from.
int StoredFieldOfView(const engine::World& world) {
  return std::clamp(Stored(world, kFieldOfViewSetting), kNarrowestFieldOfView, kWidestFieldOfView);
}

constexpr const char* kKeyboardHint = "Press a row, then the key or mouse button for it.";

}  // namespace

// The strings are the names by which level data and widgets reach these members, so they must keep
// matching that data even when a member is renamed.
void ControlsSettings::Register() {
  engine::Reflect<ControlsSettings>("ControlsSettings")
      .Field("settingsPanel", &ControlsSettings::settingsPanel)
      .Field("controlsPanel", &ControlsSettings::controlsPanel)
      .Field("keyboardPanel", &ControlsSettings::keyboardPanel)
      .Field("fieldOfViewText", &ControlsSettings::fieldOfViewText)
      .Field("rumbleToggle", &ControlsSettings::rumbleToggle)
      .Field("keyTexts", &ControlsSettings::keyTexts)
      .Field("keyboardHint", &ControlsSettings::keyboardHint)
      .Operation("OpenControls", &ControlsSettings::OpenControls)
      .Operation("CloseControls", &ControlsSettings::CloseControls)
      .Operation("OpenKeyboard", &ControlsSettings::OpenKeyboard)
      .Operation("CloseKeyboard", &ControlsSettings::CloseKeyboard)
      .Operation("FieldOfViewClick", &ControlsSettings::FieldOfViewClick)
      .Operation("RumbleToggled", &ControlsSettings::RumbleToggled)
      .Operation("SelectKeyRow", &ControlsSettings::SelectKeyRow)
      .Operation("ResetKeys", &ControlsSettings::ResetKeys);
}

void ControlsSettings::Start() {
  Show(controlsPanel, false);
  Show(keyboardPanel, false);
  ShowStored();
  ShowKeys();
}

void ControlsSettings::Update() {
  if (waitingRow_ < 0) return;
  const engine::GameObject* panel = keyboardPanel.Get();
  const auto* input = world().Service<engine::Input>();
  // While the panel is hidden or nothing is pressed, the row simply goes on waiting.
  if (!panel || !panel->activeInHierarchy() || !input || input->keyPressedThisFrame().empty()) return;
  auto* prefs = world().Service<engine::Preferences>();
  // Starts from the stored set, so the bindings of the other rows are carried into what is written
  // back.
  KeyboardBindings keys = KeyboardBindings::Read(prefs);
  keys.Bind(KeyAction(waitingRow_), input->keyPressedThisFrame());
  // Cleared before ShowKeys, which would otherwise still show the prompt in this row. Later key
  // presses bind nothing until a row is chosen again.
  waitingRow_ = -1;
  if (prefs) keys.Store(*prefs);
  // This call is given just the world, not the new set, so the set has to be in the preferences by
  // now.
  ApplyStoredKeyBindings(world());
  ShowKeys();
}

void ControlsSettings::OpenControls() {
  Show(settingsPanel, false);
  Show(controlsPanel, true);
  ShowStored();
}

void ControlsSettings::CloseControls() {
  Show(controlsPanel, false);
  Show(settingsPanel, true);
}

void ControlsSettings::OpenKeyboard() {
  // No row starts out waiting, so a key pressed on arrival binds nothing.
  waitingRow_ = -1;
  Show(controlsPanel, false);
  Show(keyboardPanel, true);
  ShowKeys();
}

void ControlsSettings::CloseKeyboard() {
  waitingRow_ = -1;
  Show(keyboardPanel, false);
  Show(controlsPanel, true);
}

void ControlsSettings::FieldOfViewClick(int step) {
  // Clamped again after the step: at the widest view a step of 5 leaves the value where it is.
  const int fov = std::clamp(StoredFieldOfView(world()) + step, kNarrowestFieldOfView, kWidestFieldOfView);
  Store(world(), kFieldOfViewSetting, fov);
  // At once, in a level too: the player's camera rests at the new view.
  if (engine::GameObject* player = world().FindWithTag("Player")) {
    if (auto* controller = player->GetComponent<FirstPersonController>()) controller->ApplyFieldOfView();
  }
  ShowStored();
}

// No redraw is needed, since the toggle already shows the state it reports.
void ControlsSettings::RumbleToggled(bool on) { Store(world(), kRumbleSetting, on ? 1 : 0); }

void ControlsSettings::SelectKeyRow(int row) {
  // The row is later cast to a KeyAction, so a number outside the actions must not become the
  // waiting row.
  if (row < 0 || row >= kKeyActionCount) return;
  waitingRow_ = row;
  ShowKeys();
}

void ControlsSettings::ResetKeys() {
  waitingRow_ = -1;
  // A freshly constructed set overwrites the stored one; it is then applied and shown like any
  // other change.
  if (auto* prefs = world().Service<engine::Preferences>()) KeyboardBindings().Store(*prefs);
  ApplyStoredKeyBindings(world());
  ShowKeys();
}

void ControlsSettings::ShowStored() {
  SetText(fieldOfViewText, std::to_string(StoredFieldOfView(world())) + "\u00b0");
  if (engine::Toggle* t = rumbleToggle.Get()) t->SetIsOnWithoutNotify(Stored(world(), kRumbleSetting) != 0);
}

void ControlsSettings::ShowKeys() {
  const KeyboardBindings keys = KeyboardBindings::Read(world().Service<engine::Preferences>());
  // Bounded by both counts, so the loop runs neither past the widgets in the level data nor past
  // the actions.
  for (size_t i = 0; i < keyTexts.size() && i < size_t(kKeyActionCount); ++i) {
    SetText(keyTexts[i], int(i) == waitingRow_ ? std::string("press a key...") : keys.Describe(KeyAction(i)));
  }
  SetText(keyboardHint, waitingRow_ >= 0 ? std::string("Press the key or mouse button for ") + InfoOf(KeyAction(waitingRow_)).name + "."
                                         : std::string(kKeyboardHint));
}

}  // namespace yf
