#include "menu/menu_types.h"

#include "menu/main_menu.h"

namespace yf {

void RegisterMenuTypes() { MainMenu::Register(); }

}  // namespace yf
