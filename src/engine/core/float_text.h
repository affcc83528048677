#pragma once
// Floats to and from text in the C locale, the same on every platform: the standard library's
// floating-point to_chars and from_chars are missing from some (the web build's), so the game
// uses these instead.
#include <string>
#include <string_view>

namespace engine {

// The shortest decimal text that reads back as exactly `value` (finite values).
std::string ShortestFloatText(float value);
// `value` in at most `significant` significant digits, as printf's "%.*g" writes it.
std::string FloatText(double value, int significant);
// A whole field read as a decimal number as from_chars reads one: an optional "-", digits with
// an optional "." and exponent (no blanks, no "+", no hexadecimal); "inf" and "nan" read too.
// False when the text is not such a number or lies outside the type's range.
bool ParseFloatText(std::string_view text, float& out);
bool ParseDoubleText(std::string_view text, double& out);

}  // namespace engine
