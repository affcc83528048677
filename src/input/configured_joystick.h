#pragma once
// The player's game controller: watches for a controller, reads the controls file of its id
// over the binding table, and answers whether an action is bound and what it reads now. It sits
// on the player object; the player state, the weapons and the first-person controller ask it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "input/binding_table.h"

namespace yf {

class ConfiguredJoystick : public engine::Component {
 public:
  static void Register();

  // The HUD's controller icon, fetched from the HUD when the component starts.
  engine::ObjectHandle joystickIcon;

  // A controller with an id has been seen and its controls file read.
  bool joystickConnected() const { return joystickConnected_; }

  std::optional<std::string> attachedJoystick;  // the current controller id
  std::string joystickFilename;                 // full path of that id's controls file
  BindingTable controls = DefaultBindingTable();

  // How often the game looks for a connected or removed controller, in game seconds.
  static constexpr float kCheckPeriod = 5;

  void Start();

  // Callers test validity before reading; a name that is not an action is never valid.
  bool AxisValid(std::string_view input) const;
  bool ButtonValid(std::string_view input) const;
  // The action's axis now: scaled, inverted, with the dead zone. 0 (and a warning) for a name
  // that is not an action or an action that is a button.
  float GetAxis(std::string_view input) const;
  // The action's button held now / gone down in this frame. False (and a warning) for a name
  // that is not an action or an action that is an axis.
  bool GetButton(std::string_view input) const;
  bool GetButtonDown(std::string_view input) const;

  // Reads the controls file of the current id over the bindings in force.
  void LoadControls();

 private:
  // Runs at start, then as the repeating call "CheckJoystick".
  void CheckJoystick();
  void ShowIcon(bool shown);
  // The binding of a button read, or null after the warning that says why it cannot be read.
  const ButtonInfo* ButtonToRead(std::string_view input) const;

  bool joystickConnected_ = false;
};

}  // namespace yf
