/*
 * Decides whether a binding can be read and turns raw axis values into game values.
 */
#include "input/button_info.h"

#include <cmath>

namespace yf {

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one. The bytes C3
    // A9 count as one character, a lone C3 also as one.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    size_t next = 1;  // a byte that starts no sequence, or a sequence cut short, is one character
    if (length > 1 && i + length <= text.size()) {
      size_t k = 1;
      while (k < length && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) ++k;
      if (k == length) next = length;
    }
    i += next;
  }
  return count;
}

bool ButtonInfo::HasReadableAxis() const {
  // A two-character name fails (2 > 2), a three-character one passes.
  return (type_ == ButtonAxis::Axis || type_ == ButtonAxis::Both) &&
         CharacterCount(joystickAxis) > kShortestAxisName - 1;
}

bool ButtonInfo::HasReadableButton() const {
  return (type_ == ButtonAxis::Button || type_ == ButtonAxis::Both) && buttonKeyCode != kNoKeyCode;
}

float ButtonInfo::ScaleAxis(float raw) const {
  float value = raw * scaler;
  if (invertAxis) value = -value;
  // A raw 0.015 at scale 0.5 becomes 0.0075 and reads as 0.
  return std::fabs(value) < kAxisDeadZone ? 0.0f : value;
}

}  // namespace yf
