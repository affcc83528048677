/*
 * Holds the one rule for choosing between stored and current window settings, shared by the menu
 * and the start-up step.
 */
#include "menu/screen_settings.h"

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/storage/preferences.h"

namespace yf {

bool StoredOrCurrentWindowed(const engine::Preferences* prefs, const engine::Screen* screen) {
  // Only a stored 1 means windowed; any other number reads as full screen.
  if (prefs && prefs->HasKey(kWindowed)) return prefs->GetInt(kWindowed, 0) == 1;
  return !screen || !screen->fullScreen();
}

void ApplyStoredScreenSettings(engine::World& world) {
  const auto* prefs = world.Service<engine::Preferences>();
  auto* screen = world.Service<engine::Screen>();
  if (!prefs || !screen) return;
  const bool windowed = StoredOrCurrentWindowed(prefs, screen);
  // SetResolution carries the mode as well, so the second branch is needed only without a full
  // stored size.
  if (prefs->HasKey(kResolutionX) && prefs->HasKey(kResolutionY)) {
    screen->SetResolution(prefs->GetInt(kResolutionX, screen->width()), prefs->GetInt(kResolutionY, screen->height()),
                          !windowed);
  } else if (prefs->HasKey(kWindowed)) {
    screen->SetFullScreenMode(windowed ? engine::FullScreenMode::Windowed : engine::FullScreenMode::ExclusiveFullScreen);
  }
}

}  // namespace yf
