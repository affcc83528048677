#pragma once
#include "app/app_options.h"

namespace yf {

// The game in a window: opens it (a clean error and exit code 6 when no display or OpenGL 3.3
// context can be had), installs the services, loads the scene and runs frames of the measured
// delta until the player quits. With a screenshot file it runs --frames N (default 1) frames of
// a fixed 1/60 s delta, writes the PNG of the last one and quits.
int RunWindowedGame(const AppOptions& options);

}  // namespace yf
