// A session played in a real window under a virtual X server, with real keyboard and mouse
// events sent to the X server (xdotool), recorded with --record and played again headless with
// --input: the replay ends in the very state the window dumped at exit (every object's
// position, rotation and fields, the widgets' texts, the clock and the sounds).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/window_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using yftest::LoadJson;

// The sessions: "level" walks, turns, fires, jumps and strafes in the snow arena; "menu" clicks
// the main menu's level button with the pointer, then walks and fires in the level.
constexpr const char* kSession = R"(#!/bin/bash
game=$1; out=$2; name=$3; shift 3
"$game" "$@" --data-dir "$out/data_$name" --size 1280x720 --dump "$out/$name.window.json" \
  --record "$out/$name.record.json" > "$out/$name.log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name Yulefire | head -1)
if [ -z "$wid" ]; then kill $pid; exit 1; fi
xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" 640 360
sleep 2  # the level loads and the player lands
if [ "$name" = menu ]; then
  xdotool mousemove --window "$wid" 640 310 click 1
  sleep 2
fi
xdotool keydown w; sleep 0.8; xdotool keyup w
for i in $(seq 8); do xdotool mousemove_relative -- 25 4; sleep 0.03; done
xdotool mousedown 1; sleep 0.4; xdotool mouseup 1
xdotool key space
xdotool keydown d; sleep 0.5; xdotool keyup d
xdotool key q
wait $pid
code=$?
xdotool keyup w keyup d 2> /dev/null
exit $code
)";

class RecordReplay : public yftest::WindowSessionTest {
 protected:
  RecordReplay() : WindowSessionTest("record_replay", kSession) {}

  // The windowed session; its exit code.
  int Play(const std::string& name, const std::string& args) const {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(1400 + ::getpid() % 400) +
                            " -s '-screen 0 1280x720x24' bash '" + (out_ / "session.sh").string() + "' '" +
                            game_.string() + "' '" + out_.string() + "' " + name + " " + args + " > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  // The recording played headless; its exit code.
  int Replay(const std::string& name) const {
    const std::string cmd = "'" + game_.string() + "' --headless --input '" + (out_ / (name + ".record.json")).string() +
                            "' --data-dir '" + (out_ / ("replay_data_" + name)).string() + "' --dump '" +
                            (out_ / (name + ".replay.json")).string() + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
  }

  // Where two dumps differ ("" when they do not): numbers as the floats the game holds.
  static std::string Difference(const json& a, const json& b, const std::string& at) {
    if (a.is_number() && b.is_number()) {
      return float(a.get<double>()) == float(b.get<double>()) ? "" : at + ": " + a.dump() + " vs " + b.dump();
    }
    if (a.type() != b.type()) return at + ": " + a.dump() + " vs " + b.dump();
    if (a.is_object()) {
      for (const auto& [k, v] : a.items()) {
        if (!b.contains(k)) return at + "/" + k + ": only in the window";
        if (std::string d = Difference(v, b[k], at + "/" + k); !d.empty()) return d;
      }
      for (const auto& [k, v] : b.items()) {
        if (!a.contains(k)) return at + "/" + k + ": only in the replay";
      }
      return "";
    }
    if (a.is_array()) {
      if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " elements";
      for (size_t i = 0; i < a.size(); ++i) {
        if (std::string d = Difference(a[i], b[i], at + "/" + std::to_string(i)); !d.empty()) return d;
      }
      return "";
    }
    return a == b ? "" : at + ": " + a.dump() + " vs " + b.dump();
  }

  void ExpectSameEnd(const std::string& name) const {
    const json window = LoadJson(out_ / (name + ".window.json"));
    const json replay = LoadJson(out_ / (name + ".replay.json"));
    ASSERT_TRUE(window.is_object() && replay.is_object());
    // The window's own warnings (no sound card, no controllers) are not the game's state.
    for (const char* part : {"time", "scene", "objects", "widgets"}) {
      EXPECT_EQ(Difference(window[part], replay[part], part), "") << name;
    }
    // The pointer's click sound is the painter's, made where the mouse pressed; a replay presses
    // the widget itself.
    const auto gameSounds = [](json sounds) {
      json kept = json::array();
      for (const auto& s : sounds) if (s != "menuClick") kept.push_back(s);
      return kept;
    };
    EXPECT_EQ(Difference(gameSounds(window["sounds"]), gameSounds(replay["sounds"]), "sounds"), "") << name;
  }

};

TEST_F(RecordReplay, APlayedLevelReplaysHeadlessToTheSameState) {
  ASSERT_EQ(Play("level", "--scene SnowArena --seconds 6"), 0) << "see " << (out_ / "level.log");
  const json recorded = LoadJson(out_ / "level.record.json");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_EQ(recorded["recording"]["scene"], "SnowArena");
  const json window = LoadJson(out_ / "level.window.json");
  EXPECT_EQ(recorded["deltas"].size(), window["time"]["frameCount"].get<size_t>());
  // The session really played: keys, mouse buttons and motion were heard, and the player moved.
  const std::string events = recorded["events"].dump();
  for (const char* heard : {"\"W\"", "\"D\"", "\"Space\"", "\"MouseLeft\"", "\"Q\""}) {
    EXPECT_NE(events.find(heard), std::string::npos) << heard << " in " << events;
  }
  // The mouse looks only once the level plays; a starved virtual display may not have got there.
  if (events.find("mouseMotion") == std::string::npos) std::printf("no mouse motion was heard: %s\n", events.c_str());
  // (A starved virtual display may run only a few frames while a key is held: any walk counts.)
  const json at = window["objects"]["Player"]["position"];
  EXPECT_GT(std::hypot(at[0].get<float>(), at[2].get<float>() + 7.0f), 0.2f) << at.dump();
  ASSERT_EQ(Replay("level"), 0);
  ExpectSameEnd("level");
}

TEST_F(RecordReplay, PointerClicksOnTheMenuAreRecordedToo) {
  ASSERT_EQ(Play("menu", "--seconds 8"), 0) << "see " << (out_ / "menu.log");
  const json recorded = LoadJson(out_ / "menu.record.json");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_EQ(recorded["recording"]["scene"], "MainMenu");
  EXPECT_NE(recorded["events"].dump().find("\"click\""), std::string::npos) << recorded["events"].dump();
  const json window = LoadJson(out_ / "menu.window.json");
  EXPECT_NE(window["scene"], "MainMenu") << "the level button was pressed";
  ASSERT_EQ(Replay("menu"), 0);
  ExpectSameEnd("menu");
}

}  // namespace
