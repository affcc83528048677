// The flow of a game in a real window under a virtual X server, with real mouse and keyboard
// events sent to the X server (xdotool), as a player's reach the game:
// - fire held through a death and let go over the defeat dialog clicks none of its buttons (the
//   yard's dialog has its Resume just where the freed pointer comes back, the crosshair);
// - Esc on the defeat dialog opens no pause menu over it;
// - the menu's demonstration plays a minute on a fresh data directory and stores no high score.
// Each session's dump, picture and log stay in the build tree (tests/window_flow/TEST/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/window_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using yftest::LoadJson;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game runs for a while in real time; the events go to its window once it is shown. The
// waits are generous: the yard's death comes a frame or two after the press, and a loaded
// machine runs the game at a few frames a second.
constexpr const char* kSession = R"SH(#!/bin/bash
game=$1; out=$2; name=$3; seconds=$4; scene=$5
"$game" --scene "$scene" --data-dir "$out/data_$name" --size 1280x720 --seconds "$seconds" \
  --dump "$out/$name.json" --screenshot "$out/$name.png" > "$out/$name.log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Yulefire | head -1)
if [ -z "$wid" ]; then kill $pid; exit 1; fi
case $name in
  fire|escape)
    xdotool windowfocus --sync "$wid"
    xdotool mousemove --window "$wid" 400 200
    sleep 4  # the yard loads and the player lands, even on a slow machine
    xdotool mousedown 1  # fire: the rocket bursts on the wall in front, the player dies
    sleep 3
    xdotool mouseup 1    # let go over the defeat dialog
    # Where the freed pointer was let go, in the window's pixels.
    eval "$(xdotool getwindowgeometry --shell "$wid")"; wx=$X; wy=$Y
    eval "$(xdotool getmouselocation --shell)"
    echo "$((X - wx)) $((Y - wy))" > "$out/$name.pointer"
    if [ $name = escape ]; then sleep 2; xdotool key Escape; fi
    ;;
  attract)
    ;;  # nobody touches anything: the demonstration plays
esac
wait $pid
code=$?
xdotool mouseup 1 2> /dev/null
exit $code
)SH";

// A yard of its own: the player with 30 health and only the Ice Rocket, facing an ice wall 2
// units ahead whose rockets burst at point blank (a blast that hurts only the player: 40 per
// step); the arena's HUD, with the defeat dialog's Resume moved to the middle of the screen.
const fs::path kDefeatYard = fs::path(YF_TEST_FIXTURES_DIR) / "window_defeat_yard.json";

class WindowFlow : public yftest::WindowSessionTest {
 protected:
  WindowFlow() : WindowSessionTest("window_flow", kSession) {}

  // Leak reports from the system's GL and X libraries are not the game's; each run looks for a
  // free display from its own start so parallel tests do not collide.
  int Play(const std::string& name, int seconds, const fs::path& scene) const {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(1400 + ::getpid() % 400) +
                            " -s '-screen 0 1280x720x24' bash '" + (out_ / "session.sh").string() + "' '" +
                            game_.string() + "' '" + out_.string() + "' " + name + " " + std::to_string(seconds) +
                            " '" + scene.string() + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  static bool Active(const json& dump, const char* path) { return dump["objects"][path]["active"].get<bool>(); }
};

TEST_F(WindowFlow, FireHeldThroughADeathAndLetGoPressesNoDialogButton) {
  ASSERT_EQ(Play("fire", 12, kDefeatYard), 0) << "the windowed session failed; see " << (out_ / "fire.log");
  const json dump = LoadJson(out_ / "fire.json");
  ASSERT_TRUE(dump.is_object()) << "see " << (out_ / "fire.log");
  EXPECT_EQ(dump["objects"]["Player"]["components"]["CustomPlayer"]["health"], 0)
      << "the player died and the level was not started again (Resume lies under the pointer)";
  EXPECT_TRUE(Active(dump, "HUD/GameOverDialog"));
  EXPECT_EQ(dump["widgets"]["HUD/GameOverDialog/Label"]["Text"]["text"], "Defeat!");
  EXPECT_FALSE(Active(dump, "HUD/AdCanvas/ContinueDialog")) << "no continue was asked for";
  EXPECT_FALSE(Active(dump, "HUD/PauseMenu"));
  EXPECT_EQ(dump["time"]["timeScale"], 0);
  // The pointer was freed at the middle of the window, where the crosshair was: over Resume
  // (the yard's dialog puts it there; its button spans 565..715 by 335..385).
  std::ifstream pointer(out_ / "fire.pointer");
  int x = -1, y = -1;
  pointer >> x >> y;
  EXPECT_NEAR(x, 640, 3) << "the session moved the pointer to (400, 200) before play took it";
  EXPECT_NEAR(y, 360, 3);
}

TEST_F(WindowFlow, EscOnTheDefeatDialogShowsNoPausePanel) {
  ASSERT_EQ(Play("escape", 14, kDefeatYard), 0) << "the windowed session failed; see " << (out_ / "escape.log");
  const json dump = LoadJson(out_ / "escape.json");
  ASSERT_TRUE(dump.is_object()) << "see " << (out_ / "escape.log");
  EXPECT_EQ(dump["objects"]["Player"]["components"]["CustomPlayer"]["health"], 0);
  EXPECT_TRUE(Active(dump, "HUD/GameOverDialog"));
  EXPECT_FALSE(Active(dump, "HUD/PauseMenu")) << "Esc opened the pause menu over the defeat dialog";
  EXPECT_FALSE(dump["objects"]["HUD"]["components"]["UserInterface"]["userPause"].get<bool>());
  EXPECT_EQ(dump["time"]["timeScale"], 0);
}

TEST_F(WindowFlow, AMinuteOfTheDemonstrationStoresNoHighScore) {
  // The shipped main menu, its demonstration beginning after 3 s of no input instead of 30.
  std::string menu = ReadText(fs::path(YF_ASSETS_DIR) / "scenes" / "MainMenu.json");
  const std::string idle = R"("idleSeconds": 30)";
  const size_t at = menu.find(idle);
  ASSERT_NE(at, std::string::npos) << "the menu's AttractMode waits 30 s";
  menu.replace(at, idle.size(), R"("idleSeconds": 3)");
  const fs::path attractMenu = out_ / "attract_menu.json";
  std::ofstream(attractMenu) << menu;
  ASSERT_EQ(Play("attract", 60, attractMenu), 0) << "the windowed session failed; see " << (out_ / "attract.log");
  const json dump = LoadJson(out_ / "attract.json");
  ASSERT_TRUE(dump.is_object()) << "see " << (out_ / "attract.log");
  // The demonstration played and scored: its score is kept in memory only, for itself.
  EXPECT_EQ(dump["scene"], "SnowArena");
  ASSERT_TRUE(dump["preferences"].contains("HighScore")) << dump["preferences"].dump();
  EXPECT_GE(dump["preferences"]["HighScore"].get<int>(), 1);
  // Nothing of it reached the player's store on the disk.
  const fs::path store = out_ / "data_attract" / "preferences.json";
  if (fs::exists(store)) {
    EXPECT_EQ(ReadText(store).find("HighScore"), std::string::npos) << ReadText(store);
  }
}

}  // namespace
