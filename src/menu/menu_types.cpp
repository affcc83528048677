/*
 * Gathers the registration of the menu's components in one call, which runs each type's own
 * Register; a new menu component needs its line here too.
 */
#include "menu/menu_types.h"

#include "menu/controls_settings.h"
#include "menu/crosshair_settings.h"
#include "menu/desktop_settings.h"
#include "menu/display_settings.h"
#include "menu/falling_snow.h"
#include "menu/graphics_settings.h"
#include "menu/main_menu.h"

namespace yf {

void RegisterMenuTypes() {
  MainMenu::Register();
  DesktopSettings::Register();
  CrosshairSettings::Register();
  GraphicsSettings::Register();
  DisplaySettings::Register();
  FallingSnow::Register();
  ControlsSettings::Register();
}

}  // namespace yf
