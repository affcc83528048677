#pragma once
// The player's keyboard and mouse keys for the eight desktop actions. Each action has up to two
// keys (the defaults give the movement keys the arrow keys too, and the next weapon the mouse
// wheel); binding a key gives the action that key alone and takes it from any other action,
// which may then be left unbound. Stored in the preferences, two keys per action ("KeyFire",
// "KeyFire2"; an empty name is no key), and handed to the input service's desktop key map.
#include <array>
#include <string>
#include <string_view>

#include "engine/input/desktop_key_map.h"

namespace engine {
class Preferences;
class World;
}  // namespace engine

namespace yf {

enum class KeyAction { MoveForward, MoveBack, MoveLeft, MoveRight, Fire, Jump, Pause, NextWeapon };
inline constexpr int kKeyActionCount = 8;

struct KeyActionInfo {
  const char* name;        // shown on the Keyboard panel
  const char* preference;  // the first key's preference; the second's adds "2"
  const char* first;       // the defaults
  const char* second;
};
const KeyActionInfo& InfoOf(KeyAction action);

class KeyboardBindings {
 public:
  using Keys = std::array<std::string, 2>;  // "" is no key

  // The game's defaults (the engine's default key map).
  KeyboardBindings();

  const Keys& keys(KeyAction action) const { return keys_[size_t(action)]; }
  bool unbound(KeyAction action) const { return keys(action)[0].empty() && keys(action)[1].empty(); }
  // "W, Up"; "unbound" when the action has no key.
  std::string Describe(KeyAction action) const;

  // `key` becomes the action's only key; every other action that had it loses it.
  void Bind(KeyAction action, std::string_view key);
  void Reset() { *this = KeyboardBindings(); }

  // The stored keys over the defaults (an action with nothing stored keeps its defaults).
  static KeyboardBindings Read(const engine::Preferences* prefs);
  void Store(engine::Preferences& prefs) const;  // every action's two keys, then saves

  // The desktop key map these keys make: the movement lists, and each button action's keys
  // pressing its virtual button as the default map does.
  engine::DesktopKeyMap KeyMap() const;

  bool operator==(const KeyboardBindings&) const = default;

 private:
  std::array<Keys, kKeyActionCount> keys_;
};

// Reads the stored keys and hands them to the input service (at start, and after a change).
void ApplyStoredKeyBindings(engine::World& world);

}  // namespace yf
