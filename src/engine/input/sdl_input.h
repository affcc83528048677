#pragma once
// The windowed game's input back end: SDL's event queue, joysticks, touch screens, and the
// desktop adapter that lets keyboard and mouse stand in for touches and on-screen controls.
#include <memory>
#include <string_view>

#include "engine/input/desktop_key_map.h"
#include "engine/input/input.h"

namespace engine {

// Initialises SDL's joystick and event subsystems (SDL counts these, so the window may have
// initialised SDL too). Register it with `world.AddService<Input>(CreateSdlInput())`.
std::unique_ptr<Input> CreateSdlInput(DesktopKeyMap keyMap = {});

// Puts a finger event into SDL's queue as a touch screen would (position in the game's pixels,
// y upwards), for pictures and tests of touch play in a real window. The next input step reads
// it like any other. False when the world's input does not read the window's queue or the screen is unknown.
enum class SdlTouchEvent { Down, Move, Up };
bool PushSdlTouch(World& world, SdlTouchEvent event, int finger, Vec2 position);

// A name the desktop adapter knows a key or a mouse button by: one of SDL's key (scancode)
// names, or "MouseLeft", "MouseRight", "MouseMiddle". Keys without a name are never recorded.
bool IsDesktopKeyName(std::string_view name);

}  // namespace engine
