#pragma once
// One controller binding: which button or axis serves a game action, and how an axis is read.
#include <cstdint>
#include <string>
#include <string_view>

#include "input/button_axis.h"

namespace yf {

class ButtonInfo {
 public:
  ButtonInfo(ButtonAxis inType, int32_t inKeyCode, std::string inAxis, bool inInvertAxis,
             float inScaler)
      : buttonKeyCode(inKeyCode),
        joystickAxis(std::move(inAxis)),
        invertAxis(inInvertAxis),
        scaler(inScaler),
        type_(inType) {}

  // The kind is fixed when the record is made: a loaded file line cannot change it.
  ButtonAxis type() const { return type_; }

  // Bound to an axis that can be read: the kind allows an axis and the name is not a stand-in
  // for "none" (anything of two characters or fewer, counted in characters, not UTF-8 bytes).
  bool HasReadableAxis() const;
  // Bound to a button that can be read: the kind allows a button and a key code is set.
  bool HasReadableButton() const;

  // A raw axis value as the game sees it: scaled, inverted, and with the dead zone applied to
  // the scaled value.
  float ScaleAxis(float raw) const;

  int32_t buttonKeyCode;  // -1: no button
  std::string joystickAxis;  // empty: no axis
  bool invertAxis;
  float scaler;

 private:
  ButtonAxis type_;
};

inline constexpr int32_t kNoKeyCode = -1;
// Axis names shorter than this many characters stand for "no axis".
inline constexpr size_t kShortestAxisName = 3;

// The characters of UTF-8 text: a well-formed sequence is one character, and so is every byte
// that is not part of one.
size_t CharacterCount(std::string_view text);
// Scaled axis values smaller than this in magnitude read as 0.
inline constexpr float kAxisDeadZone = 0.01f;

}  // namespace yf
