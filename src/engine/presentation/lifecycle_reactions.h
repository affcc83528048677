#pragma once
// What the game does when the application leaves the screen and comes back (AppLifecycle):
// - to the background: the sound goes quiet, the preferences are saved (a phone may end a
//   background app without telling it), and a game being played (PlayState::playing() while the
//   clock runs) pauses as if its pause button were pressed (the virtual button "Pause"), so it
//   waits in its pause menu;
// - back to the front: the sound returns; the game stays paused until the player resumes;
// - low memory or being ended by the system: the preferences are saved.
#include "engine/core/world.h"

namespace engine {

// Hooks the reactions to the world's AppLifecycle (nothing without one).
void InstallLifecycleReactions(World& world);

}  // namespace engine
