#include "input/input_types.h"

namespace yf {

void RegisterInputTypes() {}

}  // namespace yf
