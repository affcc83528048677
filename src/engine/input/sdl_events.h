#pragma once
// Engine-internal: only engine .cpp files that already use SDL include this. The SDL input
// service is the one place that pumps SDL's event queue; the window, the renderer and the GUI
// hear every event through its Event.
#include "engine/core/event.h"

union SDL_Event;

namespace engine {

class World;

// Raised for each event the queue gives, before the input devices hear it.
Event<const SDL_Event&>& SdlEvents();

// Pumps the queue now (listeners and the quit flag only; device events are dropped). For loops
// that do not step the world, such as while a full-screen ad plays.
void PumpSdlEventsWithoutGame(World& world);

// The flags below are the world's SDL input session's: another world has its own.
// Set by SDL_QUIT (window closed); the SDL input service also calls World::Quit.
bool SdlQuitRequested(const World& world);

// True while the desktop adapter holds the mouse captured (relative mode) for looking. When it
// lets go with the window focused, the pointer comes back at the window's centre, where the
// crosshair was.
bool SdlMouseCaptured(const World& world);

// The GUI's filter of the mouse's buttons (CapturedPresses): whether a listener that works
// widgets should take this event (a press made while captured, and its release, are the
// game's), and whether SDL button `sdlButton` must read as up for widgets now.
bool SdlEventReachesWidgets(const World& world, const SDL_Event& event);
bool SdlMouseButtonHiddenFromWidgets(const World& world, int sdlButton);

}  // namespace engine
