/*
 * Turns the program's arguments into an AppOptions and the action RunApp carries out next.
 * Arguments are taken left to right in one pass, with numbers checked against their range as they
 * are read. Rules that join several options wait until the pass is over, so the order of options
 * does not matter to them. Negative defaults and the "Given" flags tell an absent option from one
 * given its default value. The first problem ends the parse with a text in `error`, which RunApp
 * prints above the usage text.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "app/headless_runner.h"
#include "engine/core/float_text.h"
#include "engine/input/screen.h"

namespace yf {

namespace {

// Infinity and NaN are refused here because the callers' range tests would miss NaN: both `dpi <
// 20` and `dpi > 2000` are false for it.
bool ParseDouble(std::string_view s, double& out) { return engine::ParseDoubleText(s, out) && std::isfinite(out); }

template <class I>
bool ParseInt(std::string_view s, I& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

// The defaults quoted here are plain text, not taken from AppOptions, so a changed default has to
// be changed in both places.
const char* UsageText() {
  return "Usage: yulefire [options]\n"
         "\n"
         "  --help                 show this text\n"
         "  --version              show the game's version\n"
         "  --data-dir DIR         where preferences and controls files live\n"
         "  --assets DIR           where the game's scenes and shaders are (default: found\n"
         "                         beside the game, see docs/platforms.md)\n"
         "  --seed N               seed of the game's random draws (default 1)\n"
         "  --bot                  the player bot plays, through the same inputs as a player\n"
         "  --bot-skill SKILL      with --bot: how well it plays, novice or expert (default expert)\n"
         "\n"
         "Headless runs (no window; see docs/scenarios.md):\n"
         "  --headless             run without a window\n"
         "  --scene NAME|FILE      a shipped scene name or a scene file (default MainMenu)\n"
         "  --seconds S            run S seconds of frames (default 10)\n"
         "  --frames N             run N frames\n"
         "  --dt D                 fixed frame delta in seconds (default 1/60)\n"
         "  --input FILE           input script; a recorded session (--record) brings its scene,\n"
         "                         seed, screen size and frame deltas\n"
         "  --dump FILE            write the final state as JSON\n"
         "  --trace FILE           write the event trace as JSON lines\n"
         "  --check-scenario FILE  run a scenario file and check its expectations\n"
         "  --bot-rounds N         with --bot: end the run once the bot has played N rounds\n"
         "  --status-every N       print the frame, the game time and the number of objects\n"
         "                         every N frames (long runs, soaks)\n"
         "\n"
         "The window:\n"
         "  --size WxH             window size in pixels (default: the stored one, else 1280x720)\n"
         "  --fullscreen           exclusive full screen (default: the stored mode, else a window)\n"
         "  --windowed             a window, whatever mode is stored (Alt+Enter or F11 switch)\n"
         "  --no-vsync             do not wait for the display's refresh\n"
         "  --dpi N                the display's dots per inch, where the system does not say or\n"
         "                         says wrong (menus and the HUD keep their size in inches)\n"
         "  --gles                 draw with OpenGL ES 3.0, as a phone does (used by itself where\n"
         "                         no OpenGL 3.3 core context can be had)\n"
         "  --screenshot FILE      write a PNG of the window after --frames N (default 1), then quit;\n"
         "                         --input FILE sets the moment up (clicks and operation calls)\n"
         "  --seconds S, --frames N, --dump FILE   in the window too: play S real seconds or N\n"
         "                         frames, then write the final state\n"
         "  --record FILE          write the session's input (device events and frame deltas) as an\n"
         "                         input script that --headless --input FILE plays again\n";
}

// Writes straight into `o`, so after an Error it may hold the options read so far. When an option
// is repeated, the last one wins. argv[0] is the program's name, hence the start at 1.
CommandAction ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error) {
  CommandAction action = CommandAction::Run;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Moves `i` on to the option's value, so the loop does not read that value as an option of its
    // own. `a` was taken before the move and still names the option in the error texts.
    const auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      if (v.empty()) {  // never a silent default: "" is a mistake, not "none"
        error = std::string(a) + " needs a value, not an empty text";
        return false;
      }
      return true;
    };
    std::string_view v;
    // Returns at once: later arguments are not looked at and the checks after the loop are
    // skipped, but a bad argument before this one has already ended in an error.
    if (a == "--help" || a == "-h") return CommandAction::Help;
    if (a == "--version") return CommandAction::Version;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      if (!value(v)) return CommandAction::Error;
      o.scene = std::string(v);
    } else if (a == "--seconds") {
      if (!value(v)) return CommandAction::Error;
      if (!ParseDouble(v, o.seconds) || o.seconds < 0) { error = "--seconds needs a number of seconds, 0 or more"; return CommandAction::Error; }
    } else if (a == "--frames") {
      if (!value(v)) return CommandAction::Error;
      if (!ParseInt(v, o.frames) || o.frames < 0) { error = "--frames needs a whole number, 0 or more"; return CommandAction::Error; }
    } else if (a == "--dt") {
      if (!value(v)) return CommandAction::Error;
      // Checked as the float it is used as: 1e-50 is a double above 0 but a float of 0.
      double dt = 0;
      // A text that does not parse becomes 0 and is refused by the same test as a real 0. The
      // upper limit applies to the rounded float as well: 1.00000001 becomes exactly 1 and passes.
      const float asFloat = ParseDouble(v, dt) ? float(dt) : 0.0f;
      if (!(asFloat > 0) || asFloat > 1) {
        error = "--dt needs a frame delta above 0 and at most 1 (as a 32-bit float), got '" + std::string(v) + "'";
        return CommandAction::Error;
      }
      o.dt = asFloat;
    } else if (a == "--seed") {
      if (!value(v)) return CommandAction::Error;
      if (!ParseInt(v, o.seed)) { error = "--seed needs a whole number, 0 or more"; return CommandAction::Error; }
      // The value alone cannot show this, since `--seed 1` equals the default.
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return CommandAction::Error;
      o.dataDir = std::string(v);
    } else if (a == "--assets") {
      if (!value(v)) return CommandAction::Error;
      o.assetsDir = std::string(v);
    } else if (a == "--input") {
      if (!value(v)) return CommandAction::Error;
      o.inputScript = std::string(v);
    } else if (a == "--dump") {
      if (!value(v)) return CommandAction::Error;
      o.dumpFile = std::string(v);
    } else if (a == "--trace") {
      if (!value(v)) return CommandAction::Error;
      o.traceFile = std::string(v);
    } else if (a == "--record") {
      if (!value(v)) return CommandAction::Error;
      o.recordFile = std::string(v);
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--bot-rounds") {
      if (!value(v)) return CommandAction::Error;
      // The least value is 1, so the default of -1 can stand for "not given" in the check after
      // the loop.
      if (!ParseInt(v, o.botRounds) || o.botRounds < 1) { error = "--bot-rounds needs a whole number, 1 or more"; return CommandAction::Error; }
    } else if (a == "--bot-skill") {
      if (!value(v)) return CommandAction::Error;
      if (!ParseBotSkill(v, o.botSkill)) {
        error = "--bot-skill needs " + std::string(kBotSkillNames) + ", got '" + std::string(v) + "'";
        return CommandAction::Error;
      }
      o.botSkillGiven = true;
    } else if (a == "--status-every") {
      if (!value(v)) return CommandAction::Error;
      if (!ParseInt(v, o.statusEvery) || o.statusEvery < 1) { error = "--status-every needs a whole number of frames, 1 or more"; return CommandAction::Error; }
    } else if (a == "--screenshot") {
      if (!value(v)) return CommandAction::Error;
      o.screenshotFile = std::string(v);
    } else if (a == "--fullscreen") {
      o.fullScreen = true;
      o.windowGiven = true;
    } else if (a == "--windowed") {
      o.fullScreen = false;
      // Needed although fullScreen is false by default: without it a stored full screen mode would
      // still apply.
      o.windowGiven = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--dpi") {
      if (!value(v)) return CommandAction::Error;
      // Read into a local first, so a refused value leaves o.dpi as it was.
      double dpi = 0;
      if (!ParseDouble(v, dpi) || dpi < 20 || dpi > 2000) {
        error = "--dpi needs the display's dots per inch, from 20 to 2000";
        return CommandAction::Error;
      }
      o.dpi = float(dpi);
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--size") {
      if (!value(v)) return CommandAction::Error;
      // For "1280x720" x is 4, giving "1280" and "720". In "1280x720x2" the second part is
      // "720x2", which ParseInt refuses, and "x720" fails on its empty width. The npos test comes
      // first because the substr calls below rely on a real position.
      const size_t x = v.find('x');
      if (x == std::string_view::npos || !ParseInt(v.substr(0, x), o.windowWidth) ||
          !ParseInt(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
          o.windowWidth > engine::kMaxScreenSide || o.windowHeight > engine::kMaxScreenSide) {
        error = "--size needs WIDTHxHEIGHT in pixels, each from 64 to " + std::to_string(engine::kMaxScreenSide);
        return CommandAction::Error;
      }
      o.windowGiven = true;
    } else if (a == "--check-scenario") {
      if (!value(v)) return CommandAction::Error;
      o.scenarioFile = std::string(v);
      // Parsing goes on, so options after the scenario file are still read and the checks below
      // still apply.
      action = CommandAction::CheckScenario;
    } else {
      error = "unknown option '" + std::string(a) + "'";
      return CommandAction::Error;
    }
  }
  // 0 counts as given: `--seconds 0 --frames 5` is refused too.
  if (o.seconds >= 0 && o.frames >= 0) {
    error = "give --seconds or --frames, not both";
    return CommandAction::Error;
  }
  if (o.statusEvery >= 0 && !o.headless) {
    error = "--status-every reports on a headless run";
    return CommandAction::Error;
  }
  // Both flags are required, so --bot-rounds with --bot alone, in the window, is an error as well.
  if (o.botRounds >= 0 && !(o.bot && o.headless)) {
    error = "--bot-rounds counts the rounds of a headless run with --bot";
    return CommandAction::Error;
  }
  // Tests the flag rather than the skill, because an explicit `--bot-skill expert` leaves the same
  // value as the default.
  if (o.botSkillGiven && !o.bot) {
    error = "--bot-skill sets how the bot plays: give it with --bot";
    return CommandAction::Error;
  }
  if (o.headless && !o.recordFile.empty()) {
    error = "--record records a session in the window; a headless run repeats its input script already";
    return CommandAction::Error;
  }
  // Comes last because it judges the run length and dt together, once both have their final values
  // and at most one of seconds and frames is set. An empty text means no problem. It applies to
  // windowed runs and scenario checks too, not just to headless runs.
  if (const std::string problem = RunLengthProblem(o); !problem.empty()) {
    error = "--seconds, --frames and --dt: " + problem;
    return CommandAction::Error;
  }
  return action;
}

}  // namespace yf
