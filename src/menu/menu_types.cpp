#include "menu/menu_types.h"

namespace yf {

void RegisterMenuTypes() {}

}  // namespace yf
