#pragma once
#include <cstdint>

namespace yf {

// The kind of a controller binding.
enum class ButtonAxis : int32_t {
  Button = 0,  // a controller button, read by key code
  Axis = 1,    // an analogue axis, read by axis name
  Both = 2,    // either; none of the game's actions is of this kind
};

}  // namespace yf
