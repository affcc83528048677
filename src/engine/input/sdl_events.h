#pragma once
// Engine-internal: only engine .cpp files that already use SDL include this. The SDL input
// service is the one place that pumps SDL's event queue; the window, the renderer and the GUI
// hear every event through a listener.
#include <functional>

union SDL_Event;

namespace engine {

class World;

using SdlEventListener = std::function<void(const SDL_Event&)>;

// Listeners hear each event in the order they were added, before the input devices do.
// Returns an id for RemoveSdlEventListener.
int AddSdlEventListener(SdlEventListener listener);
void RemoveSdlEventListener(int id);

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

// When the desktop counts as playing (mouse captured, play-only keys live). The default: the
// window has focus, time runs and the game says it is being played (Input::SetPlaying). A GUI
// that wants the mouse (a dialog while time runs) can narrow it. An empty function restores the
// default.
using SdlPlayingPredicate = std::function<bool(World&)>;
void SetSdlPlayingPredicate(World& world, SdlPlayingPredicate predicate);

}  // namespace engine
