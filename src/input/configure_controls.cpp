/*
 * Lets the player rebind controller actions on a settings panel. InitializeControls identifies the
 * controller and loads its file into `controls` and the widgets; Update then binds the next button
 * press or axis movement to the action chosen through ToggleSelected, and SaveSettings writes the
 * table back. Toggles and sliders copy their values into the same table. The widget lists and
 * buttonAxisNames share one index, so their order must agree. Holding a single button leaves the
 * panel and undoes what that press had bound.
 */
#include "input/configure_controls.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/storage/data_directory.h"
#include "engine/ui/ui_system.h"
#include "input/controller_id.h"
#include "input/controls_file.h"
#include "input/starter_controls.h"

namespace yf {

namespace {

// Null both for a list shorter than `index` and for an empty handle, so a panel may lack some
// widgets and callers need one check.
template <class W>
W* At(const std::vector<engine::ComponentHandle<W>>& list, size_t index) {
  return index < list.size() ? list[index].Get() : nullptr;
}

bool AnyControllerButtonHeld(const engine::Input& input) {
  for (int k = engine::kJoystickButton0; k < engine::kJoystickButton0 + engine::kControllerKeyCount; ++k) {
    if (input.GetKey(k)) return true;
  }
  return false;
}

}  // namespace

// Rounding to ten-thousandths first hides float error before the cut to whole percent: 0.29f is
// slightly under 0.29 and would be cut to 28, but 2900 / 100 gives 29. A true fraction is still
// cut, so 0.295 shows 29%.
std::string ScalePercentText(float value) {
  if (!std::isfinite(value)) return "0%";
  const double tenThousandths = std::round(double(value) * 10000.0);
  return std::to_string(static_cast<long long>(std::trunc(tenThousandths / 100.0))) + "%";
}

void ConfigureControls::Register() {
  engine::Reflect<ConfigureControls>("ConfigureControls")
      .Field("selectTexts", &ConfigureControls::selectTexts)
      .Field("selectToggles", &ConfigureControls::selectToggles)
      .Field("invertToggles", &ConfigureControls::invertToggles)
      .Field("axisSliders", &ConfigureControls::axisSliders)
      .Field("axisTextValues", &ConfigureControls::axisTextValues)
      .Field("controllerText", &ConfigureControls::controllerText)
      .Field("leaveButton", &ConfigureControls::leaveButton)
      .Field("leaveHoldSeconds", &ConfigureControls::leaveHoldSeconds)
      .Field("saveErrorText", &ConfigureControls::saveErrorText)
      .Field("saveFailed", &ConfigureControls::saveFailed_)
      .Field("menuActive", &ConfigureControls::menuActive_)
      .Field("selectedIndex", &ConfigureControls::selectedIndex)
      .Field("joystickFilename", &ConfigureControls::joystickFilename)
      .Operation("SetMenuActive", &ConfigureControls::SetMenuActive)
      .Operation("InitializeControls", &ConfigureControls::InitializeControls)
      .Operation("ToggleSelected", &ConfigureControls::ToggleSelected)
      .Operation("InvertLookVertical", &ConfigureControls::InvertLookVertical)
      .Operation("InvertLookHorizontal", &ConfigureControls::InvertLookHorizontal)
      .Operation("InvertMoveVertical", &ConfigureControls::InvertMoveVertical)
      .Operation("InvertMoveHorizontal", &ConfigureControls::InvertMoveHorizontal)
      .Operation("OnLookVertacleScaleChange", &ConfigureControls::OnLookVertacleScaleChange)
      .Operation("OnLookHorizontalScaleChange", &ConfigureControls::OnLookHorizontalScaleChange)
      .Operation("SaveSettings", &ConfigureControls::SaveSettings);
}

// Set up when first enabled and again just before the first frame step, with what is
// connected at each moment.
void ConfigureControls::OnEnable() {
  // Enabling the panel again skips the set-up, so bindings learned but not yet saved stay in the
  // table.
  if (initialized_) return;
  initialized_ = true;
  InitializeControls();
}

void ConfigureControls::Start() { InitializeControls(); }

void ConfigureControls::OnDisable() {
  EndLeaveHold();
  // Given back at once, unlike in HoldNavigation, which would go on holding it while a button is
  // down.
  if (navigationHeld_) {
    if (auto* ui = world().Service<engine::UiSystem>()) ui->SetControllerNavigation(true);
    navigationHeld_ = false;
  }
}

void ConfigureControls::InitializeControls() {
  const auto* input = world().Service<engine::Input>();
  lastJoystickValues.assign(joystickSetupAxis.size(), 0.0f);
  for (size_t j = 0; j < joystickSetupAxis.size(); ++j) {
    // Starts from the present readings: an axis that rests well below 0 could otherwise look like
    // a fall from 0 in LearnAxes and bind untouched.
    lastJoystickValues[j] = input ? input->GetAxis(joystickSetupAxis[j]) : 0.0f;
  }
  const std::vector<std::string> names = input ? input->GetJoystickNames() : std::vector<std::string>();
  // Without an id nothing is loaded, and ToggleSelected and SaveSettings do nothing.
  attachedJoystick = FormControllerId(names);
  engine::Text* nameText = controllerText.Get();
  if (attachedJoystick) {
    // The name as the controller reports it (the last one when several are connected).
    if (nameText) nameText->text = names.back();
    const auto* data = world().Service<engine::DataDirectory>();
    joystickFilename = data ? ControlsFilePath(data->path(), *attachedJoystick) : std::string();
    LoadControls();
  } else if (nameText) {
    nameText->text = "No Controller Found";
  }
}

void ConfigureControls::LoadControls() {
  auto* data = world().Service<engine::DataDirectory>();
  if (data) {
    // Comes before the read, so that a starter file written here is the one loaded below.
    if (const auto* input = world().Service<engine::Input>()) WriteStarterControlsFile(*data, joystickFilename, *input);
  }
  if (!data || !LoadControlsFile(*data, joystickFilename, controls)) return;
  // The table as read, lines with a number that is not one left out.
  for (size_t i = 0; i < buttonAxisNames.size(); ++i) {
    const ButtonInfo* binding = controls.Find(buttonAxisNames[i]);
    if (!binding) continue;
    if (binding->type() == ButtonAxis::Axis) {
      // Copied out first, because the widgets' notifications write to this same record while it is
      // being shown.
      const bool invert = binding->invertAxis;
      const float scaler = binding->scaler;
      SetSelectText(i, binding->joystickAxis);
      // Setting a widget runs its notification, which copies the value back into the table.
      if (auto* toggle = At(invertToggles, i)) toggle->SetIsOn(invert);
      if (i < axisSliders.size()) {
        if (auto* slider = axisSliders[i].Get()) {
          slider->SetValue(scaler);
          // Taken from the slider, not from `scaler`, so the text agrees with the value the slider
          // really holds.
          if (auto* text = At(axisTextValues, i)) text->text = ScalePercentText(slider->value);
        }
      }
    } else if (binding->type() == ButtonAxis::Button && binding->buttonKeyCode != kNoKeyCode) {
      // The same decimal form that LearnButtons writes; ClearFields finds an earlier use of a
      // button by comparing these texts.
      SetSelectText(i, std::to_string(binding->buttonKeyCode));
    }
  }
}

void ConfigureControls::SetMenuActive(bool activeState) {
  menuActive_ = activeState;
  // A hold begun before the panel was switched off must not complete when it is switched on again.
  if (!activeState) EndLeaveHold();
  HoldNavigation();
}

void ConfigureControls::ToggleSelected(int toggleIndex) {
  if (!menuActive_ || !attachedJoystick || toggleIndex < 0) return;
  const engine::Toggle* chosen = At(selectToggles, size_t(toggleIndex));
  // A toggle going off changes nothing here, so the last action chosen stays selected even when no
  // toggle is on.
  if (!chosen || !chosen->isOn) return;
  selectedIndex = toggleIndex;
  // Switching the others off runs this again for each, which then finds it off.
  for (size_t j = 0; j < selectToggles.size(); ++j) {
    if (j == size_t(toggleIndex)) continue;
    if (auto* other = selectToggles[j].Get()) other->SetIsOn(false);
  }
}

void ConfigureControls::Update() {
  if (Learning()) {
    // Must run before the learning below, which would otherwise already have changed the table
    // that the snapshot is to keep.
    NoteLeaveHold();
    if (selectedIndex >= 0 && size_t(selectedIndex) < buttonAxisNames.size()) {
      if (ButtonInfo* binding = controls.Find(buttonAxisNames[size_t(selectedIndex)])) {
        if (binding->type() == ButtonAxis::Button || binding->type() == ButtonAxis::Both) LearnButtons(*binding);
        if (binding->type() == ButtonAxis::Axis || binding->type() == ButtonAxis::Both) LearnAxes(*binding);
      }
    }
    // Runs after learning, so that a completed hold can undo it, and outside the scope of
    // `binding`, because restoring replaces the whole table that pointer leads into.
    WatchLeaveHold();
  }
  // Called even when not learning, since navigation held back earlier has to be released once the
  // buttons are up.
  HoldNavigation();
}

void ConfigureControls::NoteLeaveHold() {
  const auto* input = world().Service<engine::Input>();
  if (!input) return;
  int pressed = 0, key = -1;
  for (int k = engine::kJoystickButton0; k < engine::kJoystickButton0 + engine::kControllerKeyCount; ++k) {
    if (input->GetKeyDown(k)) {
      ++pressed;
      key = k;
    }
  }
  if (pressed == 0) return;
  // The new press ends the hold but is still learned by LearnButtons in this same Update.
  if (pressed > 1 || holdKey_ >= 0) {  // several buttons: the player is binding, not leaving
    EndLeaveHold();
    return;
  }
  // The panel as it is before this press is learned, so that a hold to leave binds nothing.
  std::vector<std::string> texts;
  for (const auto& t : selectTexts) texts.push_back(t.Get() ? t.Get()->text : std::string());
  beforeHold_ = Snapshot{controls, std::move(texts)};
  holdKey_ = key;
  // Real time, so that the hold also completes while the game clock stands still.
  holdSince_ = time().realTime;
}

// Drops the snapshot without restoring it: whatever was learned since the press stays bound.
void ConfigureControls::EndLeaveHold() {
  holdKey_ = -1;
  beforeHold_.reset();
}

void ConfigureControls::LearnButtons(ButtonInfo& binding) {
  const auto* input = world().Service<engine::Input>();
  if (!input) return;
  for (int k = engine::kJoystickButton0; k < engine::kJoystickButton0 + engine::kControllerKeyCount; ++k) {
    if (!input->GetKeyDown(k)) continue;
    const std::string s = std::to_string(k);
    // Takes the button away from any action that shows it. This has to come before the new text is
    // set, or a row given the button it already had would be wiped. When several buttons go down
    // in one frame, the highest key code wins, as each pass replaces the one before.
    ClearFields(s);
    SetSelectText(size_t(selectedIndex), s);
    binding.joystickAxis.clear();
    binding.buttonKeyCode = k;
  }
}

void ConfigureControls::LearnAxes(ButtonInfo& binding) {
  const auto* input = world().Service<engine::Input>();
  if (!input) return;
  // Keeps the readings already there and only makes sure that each axis has one.
  lastJoystickValues.resize(joystickSetupAxis.size(), 0.0f);
  for (size_t j = 0; j < joystickSetupAxis.size(); ++j) {
    const float v = input->GetAxis(joystickSetupAxis[j]);
    // Only a fall binds: a stick pushed to its positive end binds on its way back.
    if (lastJoystickValues[j] - v > kAxisFall) {
      const std::string name(joystickSetupAxis[j]);
      ClearFields(name);
      SetSelectText(size_t(selectedIndex), name);
      binding.joystickAxis = name;
      // An action holds either a button or an axis, so learning one clears the other, here as in
      // LearnButtons.
      binding.buttonKeyCode = kNoKeyCode;
      EndLeaveHold();  // a moved stick ends a hold to leave
    }
    // Stored on each pass, so a fall is measured from one call to the next: 0.9 to 0.1 in one step
    // is a fall of 0.8, but over eight even steps it is just 0.1 each.
    lastJoystickValues[j] = v;
  }
}

void ConfigureControls::WatchLeaveHold() {
  if (holdKey_ < 0) return;
  const auto* input = world().Service<engine::Input>();
  // Let go before the time is up, the press was an ordinary one and keeps what it bound.
  if (!input || !input->GetKey(holdKey_)) {
    EndLeaveHold();
    return;
  }
  if (time().realTime - holdSince_ < double(leaveHoldSeconds)) return;
  if (beforeHold_) {
    // Table and texts go back together, because ClearFields relies on the texts matching the
    // bindings.
    controls = beforeHold_->controls;
    for (size_t i = 0; i < beforeHold_->texts.size(); ++i) SetSelectText(i, beforeHold_->texts[i]);
  }
  // After the restore, which needs the snapshot, and before the click, so that the same hold
  // cannot leave twice.
  EndLeaveHold();
  engine::Button* back = leaveButton.Get();
  if (back && back->isActiveAndEnabled()) {
    back->Click();
  } else {
    SaveSettings();
    SetMenuActive(false);
  }
}

// Goes by the shown text, not by the table, and checks each row, the selected one included;
// callers therefore set the new text and binding afterwards.
void ConfigureControls::ClearFields(const std::string& selectedString) {
  for (size_t i = 0; i < selectTexts.size() && i < buttonAxisNames.size(); ++i) {
    engine::Text* text = selectTexts[i].Get();
    if (!text || text->text != selectedString) continue;
    text->text.clear();
    if (ButtonInfo* binding = controls.Find(buttonAxisNames[i])) {
      binding->joystickAxis.clear();
      binding->buttonKeyCode = kNoKeyCode;
    }
  }
}

void ConfigureControls::SetSelectText(size_t index, std::string text) {
  if (auto* t = At(selectTexts, index)) t->text = std::move(text);
}

// Copies the toggle's state instead of flipping the flag, so a repeated notification does no harm.
// `index` is not checked against buttonAxisNames and must be within it.
void ConfigureControls::Invert(size_t index) {
  const engine::Toggle* toggle = At(invertToggles, index);
  ButtonInfo* binding = controls.Find(buttonAxisNames[index]);
  if (toggle && binding) binding->invertAxis = toggle->isOn;
}

void ConfigureControls::InvertLookVertical() { Invert(0); }
void ConfigureControls::InvertLookHorizontal() { Invert(1); }
void ConfigureControls::InvertMoveVertical() { Invert(2); }
void ConfigureControls::InvertMoveHorizontal() { Invert(3); }

void ConfigureControls::ScaleChanged(size_t index) {
  const engine::Slider* slider = At(axisSliders, index);
  if (!slider) return;
  if (auto* text = At(axisTextValues, index)) text->text = ScalePercentText(slider->value);
  if (ButtonInfo* binding = controls.Find(buttonAxisNames[index])) binding->scaler = slider->value;
}

void ConfigureControls::OnLookVertacleScaleChange() { ScaleChanged(0); }
void ConfigureControls::OnLookHorizontalScaleChange() { ScaleChanged(1); }

void ConfigureControls::SaveSettings() {
  if (!attachedJoystick) return;
  auto* data = world().Service<engine::DataDirectory>();
  if (!data) engine::Log::Warning("Controls file " + joystickFilename + " could not be written: no data directory");
  // A failed write keeps the panel armed and says so, so the player knows and leaving again
  // tries again.
  const bool saved = data && SaveControlsFile(*data, joystickFilename, controls);
  // Called on success too, which clears the message of an earlier failed attempt.
  ShowSaveFailed(!saved);
  if (!saved) return;
  menuActive_ = false;
  EndLeaveHold();
  // After menuActive_ is cleared, so that the end of learning is taken into account; a button
  // still down keeps navigation held until a later Update finds it released.
  HoldNavigation();
}

void ConfigureControls::ShowSaveFailed(bool failed) {
  saveFailed_ = failed;
  if (engine::Text* text = saveErrorText.Get()) text->SetText(failed ? kSaveFailedMessage : "");
}

void ConfigureControls::HoldNavigation() {
  const auto* input = world().Service<engine::Input>();
  // The second part outlasts learning until every controller button is up, so the press that
  // closed the panel does not also work the menu behind it. It needs navigationHeld_, so a held
  // button alone never starts a hold.
  const bool hold = Learning() || (navigationHeld_ && input && AnyControllerButtonHeld(*input));
  if (hold == navigationHeld_) return;
  navigationHeld_ = hold;
  if (auto* ui = world().Service<engine::UiSystem>()) ui->SetControllerNavigation(!hold);
}

}  // namespace yf
