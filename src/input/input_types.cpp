/*
 * Gathers the registration of the four input components in one call, which runs each class's own
 * Register in turn.
 */
#include "input/input_types.h"

#include "input/configure_controls.h"
#include "input/configured_joystick.h"
#include "input/first_person_controller.h"
#include "input/instant_joystick.h"

namespace yf {

void RegisterInputTypes() {
  ConfiguredJoystick::Register();
  InstantJoystick::Register();
  FirstPersonController::Register();
  ConfigureControls::Register();
}

}  // namespace yf
