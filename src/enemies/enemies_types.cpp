#include "enemies/enemies_types.h"

namespace yf {

void RegisterEnemiesTypes() {}

}  // namespace yf
