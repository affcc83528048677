#pragma once
// Adds what the player sees and hears to a world: the GUI pass, the renderer, the widgets and
// the audio mixer. Headless: the null renderer (plans draws and counts them, touches no GPU),
// widgets without a painter and the dummy audio driver. Windowed: the open window's GL
// renderer, Dear ImGui widgets and SDL audio in the window the world was shown in
// (ShowWorldIn; without one, the headless set).
#include "engine/core/world.h"

namespace engine {

void InstallPresentation(World& world, bool headless);

}  // namespace engine
