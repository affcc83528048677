/*
 * Carries the window mode and resolution between the preferences and the screen, in both
 * directions. Applying reads the preferences and asks the screen; the shortcut path reads the
 * screen and writes the preferences. Both do nothing when a service they need is absent.
 */
#include "menu/screen_settings.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/storage/preferences.h"

namespace yf {

bool StoredOrCurrentWindowed(const engine::Preferences* prefs, const engine::Screen* screen) {
  // Only a stored 1 means windowed; another stored number counts as full screen.
  if (prefs && prefs->HasKey(kWindowed)) return prefs->GetInt(kWindowed, 0) == 1;
  return !screen || !screen->fullScreen();
}

void ApplyStoredScreenSettings(engine::World& world) {
  const auto* prefs = world.Service<engine::Preferences>();
  auto* screen = world.Service<engine::Screen>();
  if (!prefs || !screen) return;
  const bool windowed = StoredOrCurrentWindowed(prefs, screen);
  // A resolution needs both keys and takes the window mode along in the same request. With one
  // side missing, only a stored mode is applied.
  if (prefs->HasKey(kResolutionX) && prefs->HasKey(kResolutionY)) {
    screen->SetResolution(prefs->GetInt(kResolutionX, screen->width()), prefs->GetInt(kResolutionY, screen->height()),
                          !windowed);
  } else if (prefs->HasKey(kWindowed)) {
    screen->SetFullScreenMode(windowed ? engine::FullScreenMode::Windowed : engine::FullScreenMode::ExclusiveFullScreen);
  }
}

void StoreFullScreenShortcut(engine::World& world) {
  const auto* input = world.Service<engine::Input>();
  const auto* screen = world.Service<engine::Screen>();
  auto* prefs = world.Service<engine::Preferences>();
  if (!input || !input->fullScreenShortcutPressed() || !screen || !prefs) return;
  const int windowed = screen->fullScreen() ? 0 : 1;
  if (prefs->HasKey(kWindowed) && prefs->GetInt(kWindowed, -1) == windowed) return;  // stored already
  prefs->SetInt(kWindowed, windowed);
  prefs->Save();
}

}  // namespace yf
