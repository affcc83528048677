#pragma once
// How the menu's panels and the HUD write their values.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ui/widgets.h"

namespace yf {

inline void SetText(const engine::ComponentHandle<engine::Text>& widget, std::string value) {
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

}  // namespace yf
