#pragma once
// The one place where the engine services join the world, for the headless and the windowed
// modes alike. Each engine folder adds its service here; game code finds them with
// world.Service<T>() and copes with their absence.
#include "app/app_options.h"
#include "engine/core/world.h"

namespace yf {

void InstallServices(engine::World& world, const AppOptions& options);

// How long a game that found its data directory held by another waits, as it ends, for that
// game to end too, so that a higher score of its own still reaches the store.
inline constexpr double kExitStoreWaitSeconds = 5.0;

// As a run ends: a high score this game could not store (another game held the data
// directory) is merged into the store once that game has let go.
void StoreHighScoreAtExit(engine::World& world);

}  // namespace yf
