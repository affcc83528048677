// The player's own keys and the full-screen shortcut in a real window under a virtual X server,
// with real keyboard and mouse events sent to the X server (xdotool). The Keyboard panel is
// opened with the pointer and a key pressed on the keyboard binds "Move forward"; after a
// restart the new key walks the player and the old one does not. Alt+Enter and F11 switch the
// window to full screen and back, and the choice is stored. Pictures and dumps stay in the build
// tree (tests/window_keys/TEST/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/window_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using yftest::LoadJson;

// Every session of a test shares one data directory, as restarts of one game do. The pointer
// positions are the menu's widgets at 1280 x 720 (docs/menu.md).
constexpr const char* kSession = R"(#!/bin/bash
game=$1; out=$2; name=$3; seconds=$4; scene=$5; shift 5
"$game" --scene "$scene" --data-dir "$out/data" --size 1280x720 --seconds "$seconds" "$@" \
  --dump "$out/$name.json" --screenshot "$out/$name.png" > "$out/$name.log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Yulefire | head -1)
if [ -z "$wid" ]; then kill $pid; exit 1; fi
xdotool windowfocus --sync "$wid"
# A loaded machine may run the game at a few frames a second: each step waits for it.
click() { xdotool mousemove --window "$wid" $1 $2; sleep 0.5; xdotool click 1; sleep 1.5; }
sleep 3.5  # the scene loads (and the player lands)
case $name in
  rebind)
    click 640 383  # Settings
    click 990 641  # Controls...
    click 635 421  # Keyboard and mouse keys...
    click 430 153  # Move forward
    xdotool key i; sleep 1.5
    click 430 261  # Move left
    xdotool key d; sleep 1.5  # taken from Move right, which keeps its arrow
    click 430 477  # Pause
    xdotool key space; sleep 1.5  # taken from Jump, which is left unbound
    ;;
  oldkey)
    xdotool keydown w; sleep 1.5; xdotool keyup w
    ;;
  newkey)
    xdotool keydown i; sleep 1.5; xdotool keyup i
    ;;
  fullscreen)
    xdotool key alt+Return
    ;;
  windowed)
    xdotool key F11
    ;;
esac
wait $pid
code=$?
xdotool keyup w keyup i 2> /dev/null
exit $code
)";

const fs::path kYard = fs::path(YF_TEST_FIXTURES_DIR) / "window_yard.json";

class WindowKeys : public yftest::WindowSessionTest {
 protected:
  WindowKeys() : WindowSessionTest("window_keys", kSession) {}

  int Play(const std::string& name, int seconds, const std::string& scene, const std::string& extra = "") const {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(1400 + ::getpid() % 400) +
                            " -s '-screen 0 1280x720x24' bash '" + (out_ / "session.sh").string() + "' '" +
                            game_.string() + "' '" + out_.string() + "' " + name + " " + std::to_string(seconds) +
                            " '" + scene + "' " + extra + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  // How far forward the player walked from the yard's start (z = -7, facing +z).
  static float WalkedForward(const json& dump) { return dump["objects"]["Player"]["position"][2].get<float>() + 7.0f; }
};

TEST_F(WindowKeys, AKeyReboundInTheKeyboardPanelWalksAfterARestartAndTheOldKeyNoLonger) {
  ASSERT_EQ(Play("rebind", 20, "MainMenu"), 0) << "see " << (out_ / "rebind.log");
  const json rebound = LoadJson(out_ / "rebind.json");
  ASSERT_TRUE(rebound.is_object());
  const json& prefs = rebound["preferences"];
  EXPECT_EQ(prefs.value("KeyMoveForward", "?"), "I") << prefs.dump();
  EXPECT_EQ(prefs.value("KeyMoveForward2", "?"), "") << "the arrow went with the old binding";
  EXPECT_EQ(prefs.value("KeyMoveLeft", "?"), "D");
  EXPECT_EQ(prefs.value("KeyMoveRight", "?"), "Right") << "D was taken; the arrow stays";
  EXPECT_EQ(prefs.value("KeyPause", "?"), "Space");
  EXPECT_EQ(prefs.value("KeyJump", "?"), "") << "Space was taken";
  const auto shown = [&](int row) {
    return rebound["objects"]["Menu/KeyboardPanel/Row" + std::to_string(row) + "/Key"]["components"]["Text"].value("text", "?");
  };
  EXPECT_EQ(shown(0), "I");
  EXPECT_EQ(shown(3), "Right");
  EXPECT_EQ(shown(5), "unbound") << "Jump, its key taken";

  ASSERT_EQ(Play("oldkey", 8, kYard.string()), 0) << "see " << (out_ / "oldkey.log");
  EXPECT_LT(std::abs(WalkedForward(LoadJson(out_ / "oldkey.json"))), 0.05f) << "W walks no more";
  ASSERT_EQ(Play("newkey", 8, kYard.string()), 0) << "see " << (out_ / "newkey.log");
  EXPECT_GT(WalkedForward(LoadJson(out_ / "newkey.json")), 1.0f) << "I walks forward";
}

TEST_F(WindowKeys, AltEnterGoesFullScreenAndF11BackEachStoredForTheNextStart) {
  ASSERT_EQ(Play("fullscreen", 8, kYard.string(), "--windowed"), 0) << "see " << (out_ / "fullscreen.log");
  const json full = LoadJson(out_ / "fullscreen.json");
  ASSERT_TRUE(full.is_object());
  EXPECT_EQ(full["window"]["fullScreen"], true) << full["window"].dump();
  EXPECT_EQ(full["preferences"].value("Windowed", -1), 0);
  // F11 from full screen goes back to a window, stored too.
  ASSERT_EQ(Play("windowed", 8, kYard.string(), "--fullscreen"), 0) << "see " << (out_ / "windowed.log");
  const json windowed = LoadJson(out_ / "windowed.json");
  EXPECT_EQ(windowed["window"]["fullScreen"], false) << windowed["window"].dump();
  EXPECT_EQ(windowed["preferences"].value("Windowed", -1), 1);
}

}  // namespace
