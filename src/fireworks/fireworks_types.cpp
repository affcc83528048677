#include "fireworks/fireworks_types.h"

namespace yf {

void RegisterFireworksTypes() {}

}  // namespace yf
