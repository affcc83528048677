// The player's keyboard and mouse keys: the defaults are the engine's default key map, binding
// a key takes it from every other action, and the keys survive the preferences store.
#include <gtest/gtest.h>

#include "engine/input/desktop_key_map.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_dir.h"
#include "input/keyboard_bindings.h"

namespace {

using yf::KeyAction;
using yf::KeyboardBindings;

// Buttons are compared by index, so two maps with the same buttons in another order count as
// different. The size check comes first because the loop indexes b by a's size.
bool SameMap(const engine::DesktopKeyMap& a, const engine::DesktopKeyMap& b) {
  if (a.moveForward != b.moveForward || a.moveBack != b.moveBack || a.moveLeft != b.moveLeft || a.moveRight != b.moveRight)
    return false;
  if (a.buttons.size() != b.buttons.size()) return false;
  for (size_t i = 0; i < a.buttons.size(); ++i) {
    if (a.buttons[i].key != b.buttons[i].key || a.buttons[i].virtualButton != b.buttons[i].virtualButton ||
        a.buttons[i].onlyWhilePlaying != b.buttons[i].onlyWhilePlaying)
      return false;
  }
  return true;
}

TEST(KeyboardBindings, TheDefaultsMakeTheEnginesDefaultKeyMap) {
  EXPECT_TRUE(SameMap(KeyboardBindings().KeyMap(), engine::DesktopKeyMap{}));
}

TEST(KeyboardBindings, BindingTakesTheKeyFromOtherActionsWhichMayBeLeftUnbound) {
  struct Case {
    KeyAction action;
    const char* key;
    KeyAction other;
    const char* otherShown;
  };
  for (const Case& c : {Case{KeyAction::MoveForward, "I", KeyAction::MoveForward, "I"},
                        Case{KeyAction::MoveLeft, "D", KeyAction::MoveRight, "Right"},
                        Case{KeyAction::Pause, "Space", KeyAction::Jump, "unbound"},
                        Case{KeyAction::Fire, "MouseWheel", KeyAction::NextWeapon, "Q"},
                        Case{KeyAction::Jump, "MouseRight", KeyAction::Fire, "MouseLeft"}}) {
    KeyboardBindings keys;
    keys.Bind(c.action, c.key);
    EXPECT_EQ(keys.Describe(c.action), c.key);
    EXPECT_EQ(keys.Describe(c.other), c.otherShown) << c.key;
  }
}

TEST(KeyboardBindings, AnUnboundActionPressesNothingAndTheNewKeyPressesItsButton) {
  KeyboardBindings keys;
  keys.Bind(KeyAction::Pause, "Space");
  const engine::DesktopKeyMap map = keys.KeyMap();
  int jump = 0, pauseBySpace = 0;
  for (const auto& b : map.buttons) {
    jump += b.virtualButton == "Jump";
    // Each true comparison adds 1, so the sum must be exactly 1: a missing entry gives 0 and a
    // duplicated one 2.
    pauseBySpace += b.virtualButton == "Pause" && b.key == "Space" && !b.onlyWhilePlaying;
  }
  EXPECT_EQ(jump, 0);
  EXPECT_EQ(pauseBySpace, 1);
}

TEST(KeyboardBindings, StoredKeysReadBackAndResetRestoresTheDefaults) {
  yftest::ScratchDir scratch;
  engine::DataDirectory directory(scratch.path());
  engine::Preferences prefs(&directory);
  EXPECT_EQ(KeyboardBindings::Read(&prefs), KeyboardBindings()) << "nothing stored: the defaults";
  KeyboardBindings keys;
  keys.Bind(KeyAction::MoveForward, "I");
  keys.Bind(KeyAction::MoveLeft, "D");
  keys.Store(prefs);
  EXPECT_EQ(prefs.GetString("KeyMoveForward"), "I");
  // The fallback "?" tells a stored empty string from a missing entry: the second key that Bind
  // dropped is written as empty, not left out.
  EXPECT_EQ(prefs.GetString("KeyMoveForward2", "?"), "");
  EXPECT_EQ(KeyboardBindings::Read(&prefs), keys);
  // A second directory and preferences object over the same path share no memory with the first
  // pair, so the keys they read must have come from disk.
  engine::DataDirectory again(scratch.path());
  const engine::Preferences onDisk(&again);
  EXPECT_EQ(KeyboardBindings::Read(&onDisk), keys) << "saved at once: the next start reads them";
  keys.Reset();
  EXPECT_EQ(keys, KeyboardBindings());
}

}  // namespace
