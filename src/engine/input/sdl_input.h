#pragma once
// The windowed game's input back end: SDL's event queue, joysticks, touch screens, and the
// desktop adapter that lets keyboard and mouse stand in for touches and on-screen controls.
#include <memory>

#include "engine/input/desktop_key_map.h"
#include "engine/input/input.h"

namespace engine {

// Initialises SDL's joystick and event subsystems (SDL counts these, so the window may have
// initialised SDL too). Register it with `world.AddService<Input>(CreateSdlInput())`.
std::unique_ptr<Input> CreateSdlInput(DesktopKeyMap keyMap = {});

}  // namespace engine
