/*
 * Carries two key names per action between a table of defaults, the preferences and the input
 * service. A set starts from the defaults, stored names replace them action by action, and the
 * result becomes a key map that leaves empty names out. ApplyStoredKeyBindings reads only the
 * preferences, so a changed binding has to be stored before that call can pick it up.
 */
#include "input/keyboard_bindings.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"

namespace yf {

namespace {

// Rows are looked up by the KeyAction value, so their order must match the enum's.
constexpr std::array<KeyActionInfo, kKeyActionCount> kInfo = {{
    {"Move forward", "KeyMoveForward", "W", "Up"},
    {"Move back", "KeyMoveBack", "S", "Down"},
    {"Move left", "KeyMoveLeft", "A", "Left"},
    {"Move right", "KeyMoveRight", "D", "Right"},
    {"Fire", "KeyFire", "MouseLeft", ""},
    {"Jump", "KeyJump", "Space", ""},
    {"Pause", "KeyPause", "Escape", ""},
    {"Next weapon", "KeyNextWeapon", "Q", "MouseWheel"},
}};

std::string SecondPreference(KeyAction action) { return std::string(InfoOf(action).preference) + "2"; }

std::vector<std::string> KeyList(const KeyboardBindings::Keys& keys) {
  std::vector<std::string> list;
  for (const std::string& k : keys) {
    if (!k.empty()) list.push_back(k);
  }
  return list;
}

}  // namespace

const KeyActionInfo& InfoOf(KeyAction action) { return kInfo[size_t(action)]; }

KeyboardBindings::KeyboardBindings() {
  for (int i = 0; i < kKeyActionCount; ++i) keys_[size_t(i)] = {kInfo[size_t(i)].first, kInfo[size_t(i)].second};
}

std::string KeyboardBindings::Describe(KeyAction action) const {
  const auto list = KeyList(keys(action));
  if (list.empty()) return "unbound";
  std::string text = list[0];
  for (size_t i = 1; i < list.size(); ++i) text += ", " + list[i];
  return text;
}

void KeyboardBindings::Bind(KeyAction action, std::string_view key) {
  if (key.empty()) return;
  // The action being bound is searched too. With Move forward on W and Up, binding W to Fire moves
  // Up into the first slot there, and Fire loses MouseLeft.
  for (Keys& other : keys_) {
    for (std::string& k : other) {
      if (k == key) k.clear();
    }
    if (other[0].empty()) std::swap(other[0], other[1]);  // the key left comes first
  }
  keys_[size_t(action)] = {std::string(key), ""};
}

KeyboardBindings KeyboardBindings::Read(const engine::Preferences* prefs) {
  KeyboardBindings b;
  if (!prefs) return b;
  for (int i = 0; i < kKeyActionCount; ++i) {
    const auto action = KeyAction(i);
    // Tests whether the first key was stored, not its text, so an action saved as unbound doesn't
    // regain its defaults.
    if (!prefs->HasKey(InfoOf(action).preference)) continue;
    b.keys_[size_t(i)] = {prefs->GetString(InfoOf(action).preference), prefs->GetString(SecondPreference(action))};
  }
  return b;
}

void KeyboardBindings::Store(engine::Preferences& prefs) const {
  for (int i = 0; i < kKeyActionCount; ++i) {
    const auto action = KeyAction(i);
    prefs.SetString(InfoOf(action).preference, keys(action)[0]);
    // Written even when empty, so a second key from an earlier save can't come back.
    prefs.SetString(SecondPreference(action), keys(action)[1]);
  }
  prefs.Save();
}

engine::DesktopKeyMap KeyboardBindings::KeyMap() const {
  engine::DesktopKeyMap map;
  map.moveForward = KeyList(keys(KeyAction::MoveForward));
  map.moveBack = KeyList(keys(KeyAction::MoveBack));
  map.moveLeft = KeyList(keys(KeyAction::MoveLeft));
  map.moveRight = KeyList(keys(KeyAction::MoveRight));
  // Drops any buttons a new map starts with, leaving only the ones bound here.
  map.buttons.clear();
  // The virtual buttons the default map presses, and whether only while playing.
  const struct {
    KeyAction action;
    const char* virtualButton;
    bool onlyWhilePlaying;
  } buttons[] = {{KeyAction::Fire, "Fire", true},
                 {KeyAction::Jump, "Jump", true},
                 {KeyAction::Pause, "Pause", false},
                 {KeyAction::NextWeapon, "SwitchWeapon", false}};
  for (const auto& b : buttons) {
    // Two keys make two entries for one virtual button, and an unbound action makes none.
    for (const std::string& key : KeyList(keys(b.action))) map.buttons.push_back({key, b.virtualButton, b.onlyWhilePlaying});
  }
  return map;
}

void ApplyStoredKeyBindings(engine::World& world) {
  if (auto* input = world.Service<engine::Input>()) {
    input->SetDesktopKeyMap(KeyboardBindings::Read(world.Service<engine::Preferences>()).KeyMap());
  }
}

}  // namespace yf
