#include "input/button_info.h"

#include <cmath>

namespace yf {

bool ButtonInfo::HasReadableAxis() const {
  return (type_ == ButtonAxis::Axis || type_ == ButtonAxis::Both) && joystickAxis.size() > 2;
}

bool ButtonInfo::HasReadableButton() const {
  return (type_ == ButtonAxis::Button || type_ == ButtonAxis::Both) && buttonKeyCode != kNoKeyCode;
}

float ButtonInfo::ScaleAxis(float raw) const {
  float value = raw * scaler;
  if (invertAxis) value = -value;
  return std::fabs(value) < kAxisDeadZone ? 0.0f : value;
}

}  // namespace yf
