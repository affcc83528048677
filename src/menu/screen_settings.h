#pragma once
// The stored window mode and resolution: written by the main menu's settings panel, applied
// when the game starts. Only what is stored is applied, so a first start keeps the window the
// game was launched with.
namespace engine {
class Preferences;
class Screen;
class World;
}  // namespace engine

namespace yf {

inline constexpr const char* kWindowed = "Windowed";  // 1 windowed, 0 full screen
inline constexpr const char* kResolutionX = "ResolutionX";
inline constexpr const char* kResolutionY = "ResolutionY";

// Windowed as stored; with nothing stored, whether the game runs in a window now.
bool StoredOrCurrentWindowed(const engine::Preferences* prefs, const engine::Screen* screen);

// Asks the screen for the stored resolution and window mode, where they are stored.
void ApplyStoredScreenSettings(engine::World& world);

// After a frame in which Alt+Enter or F11 switched the window mode: stores the new mode as the
// settings panel's window toggle does, so the next start keeps it.
void StoreFullScreenShortcut(engine::World& world);

}  // namespace yf
