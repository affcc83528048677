// A small yard played in a real window under a virtual X server, with real keyboard and mouse
// events sent to the X server (xdotool): the game hears them through SDL exactly as a player's.
// W held walks forward, the mouse turns the view, Space jumps; W and A held move the stick, whose
// image the desktop does not paint (touch controls show only while a finger is used).
// The screenshots stay in the build tree (tests/window_play/TEST/) for a look.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/window_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // The pixel at (x, y) with y counted upwards from the bottom, as the game places things.
  const unsigned char* At(int x, int yUp) const { return &rgb[size_t((h - 1 - yUp) * w + x) * 3]; }
};

Picture Load(const fs::path& file) {
  Picture p;
  int n = 0;
  if (unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3)) {
    p.rgb.assign(data, data + size_t(p.w * p.h * 3));
    stbi_image_free(data);
  }
  return p;
}

using yftest::LoadJson;

// The session the window plays: the game runs for a while in real time, the events go to its
// window once it is shown, and it writes its last state and frame when the time is up.
constexpr const char* kSession = R"(#!/bin/bash
game=$1; out=$2; name=$3; seconds=$4; scene=$5; shift 5
"$game" --scene "$scene" --data-dir "$out/data_$name" --size 1280x720 --seconds "$seconds" \
  --dump "$out/$name.json" --screenshot "$out/$name.png" > "$out/$name.log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Yulefire | head -1)
if [ -z "$wid" ]; then kill $pid; exit 1; fi
xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 640 360
sleep 2.5  # the level loads and the player lands, even on a slow machine
case $name in
  walk)
    xdotool keydown w; sleep 1.5; xdotool keyup w
    sleep 1  # the release reaches a slow game before the turn
    for i in $(seq 10); do xdotool mousemove_relative -- 30 0; sleep 0.05; done
    sleep 0.3
    xdotool key space
    ;;
  hold)
    xdotool keydown w keydown a
    ;;
esac
wait $pid
code=$?
xdotool keyup w keyup a 2> /dev/null
exit $code
)";

// The window plays a yard of its own (the former test level: the player, the HUD and the touch
// controls on a fenced floor with trees, gifts and a firework stage), so the game level's size
// and contents never change how fast the window runs under a loaded machine, and with it how
// far a held key walks.
const fs::path kYard = fs::path(YF_TEST_FIXTURES_DIR) / "window_yard.json";

// Each test plays the sessions it looks at in its own folder, tests/window_play/TEST/, so tests
// run in parallel never touch each other's files.
class WindowPlay : public yftest::WindowSessionTest {
 protected:
  WindowPlay() : WindowSessionTest("window_play", kSession) {}

  // Leak reports from the system's GL and X libraries are not the game's; each run looks for a
  // free display from its own start so parallel tests do not collide.
  std::string Xvfb() const {
    return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(1000 + ::getpid() % 400) +
           " -s '-screen 0 1280x720x24' ";
  }
  // A timed session with real events ("walk", "hold"); its exit code.
  int Play(const std::string& name, int seconds) const {
    const std::string cmd = Xvfb() + "bash '" + (out_ / "session.sh").string() + "' '" + game_.string() + "' '" +
                            out_.string() + "' " + name + " " + std::to_string(seconds) + " '" + kYard.string() +
                            "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  // The view at the start, for comparison: a few frames of the level as it loads, no keys held.
  int Start() const {
    const std::string cmd = Xvfb() + "'" + game_.string() + "' --scene '" + kYard.string() + "' --data-dir '" +
                            (out_ / "data_start").string() + "' --size 1280x720 --frames 30 --screenshot '" +
                            (out_ / "start.png").string() + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }

  static json Player(const json& dump) { return dump["objects"]["Player"]; }

};

TEST_F(WindowPlay, KeysAndMouseWalkTurnAndJumpThePlayer) {
  ASSERT_EQ(Play("walk", 10), 0) << "the windowed session failed; see " << (out_ / "walk.log");
  const json dump = LoadJson(out_ / "walk.json");
  ASSERT_TRUE(dump.is_object());
  const json player = Player(dump);
  // The player starts at z = -7 facing +z; W held for 1.5 s of real time at 5 units a second.
  // A starved virtual display runs the game at a few frames a second, each capped at 0.1 s of
  // game time, so the walk can come out shorter and the turn can overlap its last frames: the
  // exact distances belong to the headless tests; here the real keys must walk it forward.
  const float walkedZ = player["position"][2].get<float>() + 7.0f;
  EXPECT_GT(walkedZ, 1.0f) << player.dump();
  EXPECT_LT(std::abs(player["position"][0].get<float>()), 0.6f * walkedZ) << player.dump();
  // 300 pixels of mouse motion to the right at the default look sensitivity: 30 degrees.
  EXPECT_NEAR(player["rotation"][1].get<float>(), 30.0f, 3.0f) << player.dump();
  // Space: the jump was made, and the player came down again.
  const std::vector<std::string> sounds = dump["sounds"];
  const auto jump = std::find(sounds.begin(), sounds.end(), "jump");
  ASSERT_NE(jump, sounds.end()) << dump["sounds"].dump();
  EXPECT_NE(std::find(jump, sounds.end(), "land"), sounds.end()) << dump["sounds"].dump();
  const auto footsteps = std::count_if(sounds.begin(), jump, [](const std::string& c) { return c.rfind("footstep", 0) == 0; });
  EXPECT_GE(footsteps, 1) << "footsteps while walking: " << dump["sounds"].dump();
  EXPECT_NEAR(player["position"][1].get<float>(), 1.0f, 0.1f) << "back on the ground";
}

TEST_F(WindowPlay, TheViewAfterWalkingAndTurningDiffersFromTheStart) {
  ASSERT_EQ(Play("walk", 10), 0) << "see " << (out_ / "walk.log");
  ASSERT_EQ(Start(), 0);
  const Picture start = Load(out_ / "start.png");
  const Picture walked = Load(out_ / "walk.png");
  ASSERT_EQ(start.w, 1280);
  ASSERT_EQ(walked.w, 1280);
  ASSERT_EQ(start.rgb.size(), walked.rgb.size());
  // The world part of the picture (below the HUD's top row, above its bottom row).
  double diff = 0;
  int n = 0;
  for (int y = 120; y < 620; y += 2) {
    for (int x = 0; x < 1280; x += 2) {
      const unsigned char* a = start.At(x, y);
      const unsigned char* b = walked.At(x, y);
      for (int c = 0; c < 3; ++c) diff += std::abs(int(a[c]) - int(b[c]));
      ++n;
    }
  }
  EXPECT_GT(diff / (n * 3 * 255.0), 0.05);
}

TEST_F(WindowPlay, HeldMovementKeysMoveTheStickWhichTheDesktopDoesNotPaint) {
  ASSERT_EQ(Play("hold", 4), 0) << "see " << (out_ / "hold.log");
  const json dump = LoadJson(out_ / "hold.json");
  ASSERT_TRUE(dump.is_object());
  // The keys hold the stick as a finger would: its image follows the finger...
  EXPECT_TRUE(dump["objects"]["TouchControls/StickImage"]["active"].get<bool>());
  const json player = Player(dump);
  EXPECT_LT(player["position"][0].get<float>(), -0.5f) << "A: to the left " << dump["platform"].dump();
  EXPECT_GT(player["position"][2].get<float>(), -7.0f + 3.0f) << "W: forward " << dump["time"].dump();
  // ...but the player uses the keyboard and mouse, so the touch controls are not painted.
  EXPECT_EQ(dump["platform"]["inputMode"], "keyboardMouse") << dump["platform"].dump();
  EXPECT_FALSE(dump["platform"]["touchControlsShown"].get<bool>());
}

}  // namespace
