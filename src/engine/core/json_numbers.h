#pragma once
// Numbers read from JSON files, checked in the type they are used as. A JSON reader keeps
// 18446744073709551615 as unsigned and 4294967296 as a 64-bit int; reading either straight into
// an int would wrap it (to -1, to 0), and 1e300 read as a float becomes infinity. Written for any
// nlohmann-style JSON value, so the core layer needs no JSON library.
#include <cmath>
#include <limits>

namespace engine {

// A whole number from `low` to `high` (by default anything an int holds).
template <class Json>
bool JsonIsInt(const Json& v, long long low = std::numeric_limits<int>::min(),
               long long high = std::numeric_limits<int>::max()) {
  if (v.is_number_unsigned()) {
    const auto u = v.template get<unsigned long long>();
    return high >= 0 && u <= static_cast<unsigned long long>(high) && static_cast<long long>(u) >= low;
  }
  if (!v.is_number_integer()) return false;
  const auto i = v.template get<long long>();
  return i >= low && i <= high;
}

// Any number that a float holds without turning infinite: up to the float maximum as read
// from its shortest text (3.4028235e38 is a little above it as a double, and rounds to it).
template <class Json>
bool JsonIsFloat(const Json& v) {
  // Halfway from the float maximum to 2^128: anything below rounds down to the maximum.
  constexpr double kLastToMaximum = 0x1.ffffffp+127;
  return v.is_number() && std::fabs(v.template get<double>()) < kLastToMaximum;
}

}  // namespace engine
