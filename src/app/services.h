#pragma once
// The one place where the engine services join the world, for the headless and the windowed
// modes alike. Each engine folder adds its service here; game code finds them with
// world.Service<T>() and copes with their absence.
#include "app/app_options.h"
#include "engine/core/world.h"

namespace yf {

void InstallServices(engine::World& world, const AppOptions& options);

}  // namespace yf
