#include "engine/core/float_text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace engine {

namespace {

// printf and strtod follow the thread's LC_NUMERIC, which a player's locale may set to use
// ","; these texts always use ".", so the C locale is in force while they are written or read.
class CNumbers {
 public:
  CNumbers() : previous_(c_ ? uselocale(c_) : nullptr) {}
  ~CNumbers() {
    if (c_) uselocale(previous_);
  }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  static inline locale_t c_ = newlocale(LC_ALL_MASK, "C", locale_t(0));
  locale_t previous_;
};

}  // namespace

std::string FloatText(double value, int significant) {
  const CNumbers c;
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*g", significant, value);
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

std::string ShortestFloatText(float value) {
  // Nine significant digits always read back as the same float; fewer often do.
  const CNumbers c;
  for (int digits = 1; digits < 9; ++digits) {
    const std::string text = FloatText(value, digits);
    if (std::strtof(text.c_str(), nullptr) == value) return text;
  }
  return FloatText(value, 9);
}

namespace {

// What strtod would take beyond from_chars' form: leading blanks, a leading "+", hexadecimal.
bool InFromCharsForm(std::string_view text) {
  if (text.empty() || text[0] == '+') return false;
  const std::string_view body = text[0] == '-' ? text.substr(1) : text;
  if (body.empty() || body[0] == '+' || body[0] == '-' || std::isspace(static_cast<unsigned char>(body[0]))) return false;
  return !body.starts_with("0x") && !body.starts_with("0X");
}

template <class T, class Read>
bool Parse(std::string_view text, T& out, Read read) {
  if (!InFromCharsForm(text)) return false;
  const std::string copy(text);
  const CNumbers c;
  char* end = nullptr;
  errno = 0;
  const T value = read(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseFloatText(std::string_view text, float& out) { return Parse(text, out, std::strtof); }
bool ParseDoubleText(std::string_view text, double& out) { return Parse(text, out, std::strtod); }

}  // namespace engine
