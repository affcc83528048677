#include "hud/hud_types.h"

#include "hud/ad_canvas.h"
#include "hud/health_bar.h"
#include "hud/hurt_flash.h"
#include "hud/shield_countdown.h"
#include "hud/user_interface.h"

namespace yf {

void RegisterHudTypes() {
  HealthBar::Register();
  UserInterface::Register();
  AdCanvas::Register();
  HurtFlash::Register();
  ShieldCountdown::Register();
}

}  // namespace yf
