/*
 * Gathers the Register calls of the HUD components into the single function RegisterHudTypes; a
 * new HUD component needs its header and its call added here to be registered with the rest.
 */
#include "hud/hud_types.h"

#include "hud/ad_canvas.h"
#include "hud/crosshair.h"
#include "hud/frame_rate_counter.h"
#include "hud/health_bar.h"
#include "hud/damage_indicator.h"
#include "hud/hit_marker.h"
#include "hud/hurt_vignette.h"
#include "hud/kill_feed.h"
#include "hud/shield_countdown.h"
#include "hud/user_interface.h"

namespace yf {

void RegisterHudTypes() {
  HealthBar::Register();
  UserInterface::Register();
  AdCanvas::Register();
  HurtVignette::Register();
  HitMarker::Register();
  DamageIndicator::Register();
  KillFeed::Register();
  Crosshair::Register();
  ShieldCountdown::Register();
  FrameRateCounter::Register();
}

}  // namespace yf
