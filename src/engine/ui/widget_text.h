#pragma once
// How panels and HUDs write their values into text widgets.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ui/widgets.h"

namespace engine {

inline void SetText(const ComponentHandle<Text>& widget, std::string value) {
  if (auto* t = widget.Get()) t->text = std::move(value);
}

// Two decimals, "." whatever the locale: 0.5 reads "0.50", -0.03 reads "-0.03".
inline std::string TwoDecimals(float value) {
  const long long hundredths = std::llround(double(value) * 100.0);
  const long long whole = std::llabs(hundredths) / 100, rest = std::llabs(hundredths) % 100;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "", whole, rest);
  return buffer;
}

}  // namespace engine
