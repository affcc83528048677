#include "input/input_types.h"

#include "input/configured_joystick.h"

namespace yf {

void RegisterInputTypes() { ConfiguredJoystick::Register(); }

}  // namespace yf
