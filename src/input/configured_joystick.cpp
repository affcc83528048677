/*
 * Watches for a controller and turns its controls file into bindings that other components can
 * query by action name. Start makes one check at once and schedules the repeats; a check that
 * finds a new connection sets the file path, shows the icon and loads the file into `controls`.
 * The reading methods look the action up in that table, refuse a binding of the wrong kind, and
 * only then ask the input service for the bound axis or key.
 */
#include "input/configured_joystick.h"

#include "engine/core/read_field.h"
#include "engine/input/input.h"
#include "engine/storage/data_directory.h"
#include "input/controller_id.h"
#include "input/controls_file.h"
#include "input/starter_controls.h"

namespace yf {

namespace {

// Logs on each call, so an action read every frame under a wrong name or kind warns every frame.
void WarnControl(std::string_view warning, std::string_view input) {
  std::string message(warning);
  message += input;
  engine::Log::Warning(message);
}

}  // namespace

void ConfiguredJoystick::Register() {
  engine::Reflect<ConfiguredJoystick>("ConfiguredJoystick")
      .Field("joystickIcon", &ConfiguredJoystick::joystickIcon)
      .Operation("LoadControls", &ConfiguredJoystick::LoadControls)
      .Operation("CheckJoystick", &ConfiguredJoystick::CheckJoystick);
}

void ConfiguredJoystick::Start() {
  // A known controller's south face button jumps, as the on-screen button does.
  if (auto* input = world().Service<engine::Input>()) input->BindControllerButton(engine::ControllerButton::South, "Jump");
  // The HUD, a folder above the controls, names the icon; its field is read by name.
  if (engine::GameObject* hud = world().FindWithTag("UserInterface")) {
    const engine::FieldValue icon = engine::ReadField(*hud, "UserInterface", "gamepadIcon");
    // If the field is absent or holds another type, the handle set in the level data stays in use.
    if (const auto* handle = icon.as<engine::ObjectHandle>()) joystickIcon = *handle;
  }
  // Hidden first because CheckJoystick touches the icon only when the connection changes: with no
  // controller at start, neither of its branches runs.
  ShowIcon(false);
  CheckJoystick();
  InvokeRepeating("CheckJoystick", kCheckPeriod, kCheckPeriod);
}

void ConfiguredJoystick::CheckJoystick() {
  const auto* input = world().Service<engine::Input>();
  // A missing input service counts as no controller, so an existing connection ends.
  attachedJoystick = input ? FormControllerId(input->GetJoystickNames()) : std::nullopt;
  if (attachedJoystick && !joystickConnected_) {
    joystickConnected_ = true;
    const auto* data = world().Service<engine::DataDirectory>();
    // The path must be set before LoadControls below, which reads from `joystickFilename`.
    joystickFilename = data ? ControlsFilePath(data->path(), *attachedJoystick) : std::string();
    ShowIcon(true);
    LoadControls();
  } else if (!attachedJoystick && joystickConnected_) {
    // The bindings stay: a controller that comes back reads its file over them.
    joystickConnected_ = false;
    ShowIcon(false);
  }
  // A controller added or removed while an id can still be formed changes only the id: the
  // file of the new id is not read until the connection has ended once.
}

void ConfiguredJoystick::ShowIcon(bool shown) {
  if (engine::GameObject* icon = joystickIcon.Get()) icon->SetActive(shown);
}

void ConfiguredJoystick::LoadControls() {
  if (auto* data = world().Service<engine::DataDirectory>()) {
    // Comes before the load, so a file written here is read in the same pass.
    if (const auto* input = world().Service<engine::Input>()) WriteStarterControlsFile(*data, joystickFilename, *input);
    LoadControlsFile(*data, joystickFilename, controls);
  }
}

// Gives no warning for an unknown name, so callers can ask every frame before they read.
bool ConfiguredJoystick::AxisValid(std::string_view input) const {
  const ButtonInfo* binding = controls.Find(input);
  return binding && binding->HasReadableAxis();
}

bool ConfiguredJoystick::ButtonValid(std::string_view input) const {
  const ButtonInfo* binding = controls.Find(input);
  return binding && binding->HasReadableButton();
}

float ConfiguredJoystick::GetAxis(std::string_view input) const {
  const ButtonInfo* binding = controls.Find(input);
  if (!binding) {
    WarnControl("Invalid Control: ", input);
    return 0;
  }
  if (binding->type() == ButtonAxis::Button) {
    WarnControl("Control not axis: ", input);
    return 0;
  }
  const auto* devices = world().Service<engine::Input>();
  // Without an input service a resting axis, 0, still goes through the binding's scaling.
  return binding->ScaleAxis(devices ? devices->GetAxis(binding->joystickAxis) : 0.0f);
}

const ButtonInfo* ConfiguredJoystick::ButtonToRead(std::string_view input) const {
  const ButtonInfo* binding = controls.Find(input);
  if (!binding) {
    WarnControl("Invalid Control: ", input);
    return nullptr;
  }
  if (binding->type() == ButtonAxis::Axis) {
    WarnControl("Control not button: ", input);
    return nullptr;
  }
  return binding;
}

bool ConfiguredJoystick::GetButton(std::string_view input) const {
  // Looked up before the service is tested, so a wrong name warns even when there is no input
  // service.
  const ButtonInfo* binding = ButtonToRead(input);
  const auto* devices = world().Service<engine::Input>();
  return binding && devices && devices->GetKey(binding->buttonKeyCode);
}

bool ConfiguredJoystick::GetButtonDown(std::string_view input) const {
  const ButtonInfo* binding = ButtonToRead(input);
  const auto* devices = world().Service<engine::Input>();
  return binding && devices && devices->GetKeyDown(binding->buttonKeyCode);
}

}  // namespace yf
