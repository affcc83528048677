#include "hud/hud_types.h"

namespace yf {

void RegisterHudTypes() {}

}  // namespace yf
