/*
 * Checks the parts that turn a scenario, a JSON description of a run with the results it should
 * have, into a list of failures, and the command line that fills the same options. Expectations
 * are first tried against a hand-made dump and trace, without running the game. Then whole
 * scenarios are parsed and run on small levels in a scratch folder, parse errors and run failures
 * alike coming back as texts where an empty list means success. The command line tests feed
 * argument lists to ParseCommandLine and read the chosen action, the options and the error.
 */
#include "app/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/register_types.h"
#include "engine/core/engine.h"
#include "engine/data/level_data_types.h"
#include "engine/storage/scratch_dir.h"

namespace yftest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A small dump shaped like the real one, so each expectation has a known answer. It holds a child
// path with a slash in its name, two objects with the same tag, and a timeScale of 0.0 that must
// equal an integer 0 in an expectation.
const json kDump = json::parse(R"({
  "time": {"gameTime": 2.0, "frameCount": 120, "timeScale": 0.0},
  "scene": "Yard",
  "objects": {
    "Player": {"tag": "Player", "active": true, "position": [1.0, 2.0, 3.0],
               "components": {"Gadget": {"count": 4, "label": "hero", "steps": [1, 2]}}},
    "Player/Gun": {"tag": "Untagged", "components": {}},
    "Enemy": {"tag": "AIUnit", "components": {}},
    "Enemy #2": {"tag": "AIUnit", "components": {}}
  },
  "warnings": [{"message": "Invalid Control: Fire", "time": 1.0, "frame": 60}]
})");

// One table row, shared by the dump, trace and file tests. In the file test the first text is a
// whole scenario and the second a piece of its first parse error.
struct DumpCase {
  const char* expectation;
  const char* failure;  // "" when it holds; else contained in the failure text
};

// `got` is the check's failure text for the case's expectation ("" when it holds).
void ExpectVerdict(const DumpCase& c, const std::string& got) {
  // Success needs a comparison of its own: searching for an empty text succeeds in any string, so
  // a failure reported for a good expectation would otherwise go unnoticed.
  if (*c.failure == 0) {
    EXPECT_EQ(got, "") << c.expectation;
  } else {
    EXPECT_NE(got.find(c.failure), std::string::npos) << c.expectation << " -> " << got;
  }
}

// Rows come in pairs that differ in one detail, so that each rule is seen both to hold and to
// fail. Without a tolerance, 3.00001 still equals 3.0 but 3.1 doesn't; with a tolerance of 0.2 it
// does. "contains" looks for an element in a list and for a piece in a text. In a JSON pointer the
// slash of Player/Gun is written ~1. A malformed expectation gives a failure text, so a typing
// mistake can't pass as a check that held.
const DumpCase kDumpCases[] = {
    {R"({"object": "Player", "exists": true})", ""},
    {R"({"object": "Ghost", "exists": false})", ""},
    {R"({"object": "Ghost", "exists": true})", "Ghost does not exist"},
    {R"({"object": "Player", "exists": false})", "Player exists"},
    {R"({"object": "Ghost", "field": "tag", "equals": "x"})", "Ghost does not exist"},
    {R"({"object": "Player", "field": "tag", "equals": "Player"})", ""},
    {R"({"object": "Player", "field": "Gadget.count", "equals": 4})", ""},
    {R"({"object": "Player", "field": "Gadget.count", "equals": 5})", "Player Gadget.count is 4; expected equals 5"},
    {R"({"object": "Player", "field": "Gadget.nothing", "equals": 5})", "does not exist"},
    {R"({"object": "Player", "field": "Gadget.count", "atLeast": 4, "lessThan": 5})", ""},
    {R"({"object": "Player", "field": "Gadget.count", "greaterThan": 4})", "expected greaterThan 4"},
    {R"({"object": "Player", "field": "Gadget.label", "atMost": 4})", "not a number to compare"},
    {R"({"object": "Player", "field": "position", "equals": [1, 2, 3.00001]})", ""},
    {R"({"object": "Player", "field": "position", "equals": [1, 2, 3.1]})", "expected equals"},
    {R"({"object": "Player", "field": "position", "equals": [1, 2, 3.1], "tolerance": 0.2})", ""},
    {R"({"object": "Player", "field": "position", "index": 1, "equals": 2})", ""},
    {R"({"object": "Player", "field": "position", "index": 3, "equals": 2})", "does not exist"},
    {R"({"object": "Player", "field": "Gadget.steps", "contains": 2})", ""},
    {R"({"object": "Player", "field": "Gadget.steps", "notContains": 3})", ""},
    {R"({"object": "Player", "field": "Gadget.label", "contains": "er"})", ""},
    {R"({"object": "Player", "field": "Gadget.label", "notEquals": "hero"})", "expected notEquals"},
    {R"({"pointer": "/time/timeScale", "equals": 0})", ""},
    {R"({"pointer": "/objects/Player~1Gun/tag", "equals": "Untagged"})", ""},
    {R"({"pointer": "/time/nothing", "exists": false})", ""},
    {R"({"pointer": "no slash", "equals": 1})", "is not a JSON pointer"},
    {R"({"countTag": "AIUnit", "equals": 2})", ""},
    {R"({"countTag": "Nobody", "equals": 0})", ""},
    {R"({"warnings": true, "contains": "Invalid Control"})", ""},
    {R"({"warnings": true, "notContains": "Invalid Control"})", "expected notContains"},
    {R"({"object": "Player"})", "needs a comparison"},
    {R"({"object": "Player", "feild": "tag", "equals": 1})", "unknown key \"feild\""},
    {R"({"object": "Player", "pointer": "/scene", "equals": 1})", "names one of"},
    {R"({"object": 3, "equals": 1})", "badly formed"},
    // An index is a whole number 0 or more, read as it stands: 2^32 is not 0.
    {R"({"object": "Player", "field": "position", "index": 0, "equals": 1})", ""},
    {R"({"object": "Player", "field": "position", "index": 4294967296, "equals": 1})", "Player position[4294967296] does not exist"},
    {R"({"object": "Player", "field": "position", "index": -1, "equals": 1})", "badly formed"},
    {R"({"object": "Player", "field": "position", "index": 1.5, "equals": 1})", "badly formed"},
    {R"({"object": "Player", "field": "Gadget.count", "lessThan": "5"})", "badly formed"},
    {R"({"object": "Player", "field": "Gadget.count", "equals": 4, "tolerance": -1})", "badly formed"},
    {R"({"warnings": false, "contains": "x"})", "badly formed"},
    {R"({"pointer": "/scene", "field": "tag", "equals": 1})", "\"field\" goes with \"object\""},
};

TEST(Scenario, DumpExpectations) {
  for (const auto& c : kDumpCases) {
    // The expectation is parsed anew for each row while the dump is shared, so rows don't depend
    // on their order.
    ExpectVerdict(c, yf::CheckDumpExpectation(json::parse(c.expectation), kDump));
  }
}

// Trace expectations pick entries by event, object, time and message, then judge how many were
// found; with no count given, one is enough.
TEST(Scenario, TraceExpectations) {
  // The two Shot entries at 0.5 and 0.7 are what the time conditions are tested with. "after" 0.6
  // leaves one of them, while "after" 0.5 with "before" 0.7 leaves none, because both bounds are
  // exclusive.
  const std::vector<json> trace = {
      json::parse(R"({"event": "sceneLoaded", "scene": "Yard", "time": 0, "frame": 0})"),
      json::parse(R"({"event": "created", "object": "Shot", "tag": "Shot", "time": 0.5, "frame": 30})"),
      json::parse(R"({"event": "created", "object": "Shot", "tag": "Shot", "time": 0.7, "frame": 42})"),
      json::parse(R"({"event": "destroyed", "object": "Shot", "tag": "Shot", "time": 0.9, "frame": 54})"),
      json::parse(R"({"event": "warning", "message": "Invalid Control: Fire", "time": 1, "frame": 60})"),
  };
  // "message" must match the whole text and "messageContains" a part of it, so "Invalid Control"
  // fails with the first and holds with the second. The count 18446744073709551615 is 2^64 - 1: it
  // is a valid whole number and has to fail as a count that differs from 2, not wrap to -1.
  const DumpCase cases[] = {
      {R"({"event": "sceneLoaded", "scene": "Yard"})", ""},
      {R"({"event": "sceneLoaded", "scene": "MainMenu"})", "does not occur"},
      {R"({"event": "created", "object": "Shot", "count": 2})", ""},
      {R"({"event": "created", "object": "Shot", "count": 1})", "occurs 2 times"},
      {R"({"event": "created", "object": "Shot", "after": 0.6})", ""},
      {R"({"event": "created", "object": "Shot", "after": 0.5, "before": 0.7})", "does not occur"},
      {R"({"event": "created", "atLeast": 3})", "occurs 2 times"},
      {R"({"event": "destroyed", "object": "Player", "occurs": false})", ""},
      {R"({"event": "destroyed", "occurs": false})", "occurs 1 times"},
      {R"({"event": "warning", "messageContains": "Invalid Control"})", ""},
      {R"({"event": "warning", "message": "Invalid Control"})", "does not occur"},
      {R"({"object": "Shot"})", "needs \"event\""},
      // Conditions of the wrong type are mistakes of the file, not a silent pass or fail.
      {R"({"event": "destroyed", "occurs": "no"})", "\"occurs\" must be true or false"},
      {R"({"event": "created", "count": "2"})", "\"count\" must be a whole number, 0 or more"},
      {R"({"event": "created", "count": -1})", "\"count\" must be a whole number, 0 or more"},
      {R"({"event": "created", "atMost": 1.5})", "\"atMost\" must be a whole number, 0 or more"},
      {R"({"event": "created", "after": "soon"})", "\"after\" must be a number"},
      {R"({"event": "warning", "messageContains": 3})", "\"messageContains\" must be a text"},
      {R"({"event": "created", "ocurs": false})", "unknown key \"ocurs\""},
      {R"({"event": "created", "occurs": true, "count": 2})", "not both"},
      {R"({"event": "created", "count": 18446744073709551615})", "occurs 2 times"},
  };
  for (const auto& c : cases) ExpectVerdict(c, yf::CheckTraceExpectation(json::parse(c.expectation), trace));
}

// ParseScenario checks the nested parts too: the input script, the expectations, the trace
// conditions and the preferences. Their errors start with the section they come from, such as
// "trace:" or "input:", so the author of a scenario can find the place.
TEST(Scenario, FileProblemsAreFoundBeforeTheRun) {
  // The two tiny dt values fail for different reasons. 1e-50 is below the smallest 32-bit float
  // and becomes 0, so it isn't a frame delta at all. 1e-30 is a valid float, but 3600 s of it
  // would be 3.6e33 frames, which breaks the limit on the length of a run.
  const DumpCase cases[] = {
      {R"({"seconds": 1})", "needs a \"scene\""},
      {R"({"scene": "A", "seconds": 1, "frames": 2})", "not both"},
      {R"({"scene": "A", "dt": 0})", "\"dt\" must be"},
      {R"({"scene": "A", "dt": 1e-50})", "\"dt\" must be a frame delta above 0, at most 1 (as a 32-bit float)"},
      {R"({"scene": "A", "dt": 1e-30, "seconds": 3600})", "more than the 100000000 a run may have"},
      {R"({"scene": "A", "seed": -1})", "\"seed\" must be"},
      {R"({"scene": "A", "bot": true, "botSkill": "master"})", "\"botSkill\" must be \"novice\" or \"expert\""},
      {R"({"scene": "A", "botSkill": "novice"})", "give it with \"bot\": true"},
      {R"({"scene": "A", "expectations": []})", "unknown key \"expectations\""},
      {R"({"scene": "A", "expect": [{"object": "P", "equal": 1}]})", "unknown key \"equal\""},
      {R"({"scene": "A", "trace": [{"object": "P"}]})", "needs \"event\""},
      {R"({"scene": "A", "input": 3})", "\"input\" must be"},
      {R"({"scene": "A", "trace": [{"event": "destroyed", "occurs": "no"}]})", "trace: \"occurs\" must be true or false"},
      {R"({"scene": "A", "expect": [{"object": "P", "field": "position", "index": -2, "equals": 0}]})", "expect: badly formed"},
      {R"({"scene": "A", "input": [{"time": 0, "type": "swipe"}]})", "input: input event 0: unknown type 'swipe'"},
      {R"({"scene": "A", "preferences": {"HighScore": 4294967296}})", "\"HighScore\" must be an int, a float or a string"},
      {R"({"scene": "A", "preferences": {"lookSense": 1e300}})", "\"lookSense\" must be an int, a float or a string"},
  };
  for (const auto& c : cases) {
    yf::Scenario s;
    std::vector<std::string> errors;
    EXPECT_FALSE(yf::ParseScenario(json::parse(c.expectation), "/base", s, errors)) << c.expectation;
    // Guards the front() on the next line. Only the first error is compared, so a row with several
    // mistakes would be judged by whichever is found first.
    ASSERT_FALSE(errors.empty()) << c.expectation;
    EXPECT_NE(errors.front().find(c.failure), std::string::npos) << c.expectation << " -> " << errors.front();
  }
}

// Scene files and input scripts are joined to the folder of the scenario, so a scenario works from
// any working directory. A plain scene name such as MainMenu must pass through unchanged, or a
// shipped scene would be looked for as a file beside the scenario.
TEST(Scenario, PathsInsideAreRelativeToTheScenarioFile) {
  yf::Scenario s;
  std::vector<std::string> errors;
  ASSERT_TRUE(yf::ParseScenario(json::parse(R"({"scene": "fixtures/a.json", "input": "a.input.json"})"), "/base", s, errors));
  EXPECT_EQ(s.options.scene, "/base/fixtures/a.json");
  EXPECT_EQ(s.options.inputScript, "/base/a.input.json");
  // A second Scenario, so that nothing set by the first parse can stand in for a value the second
  // one should have set.
  yf::Scenario named;
  ASSERT_TRUE(yf::ParseScenario(json::parse(R"({"scene": "MainMenu"})"), "/base", named, errors));
  EXPECT_EQ(named.options.scene, "MainMenu");  // a shipped scene by name
}

class ScenarioRunTest : public ::testing::Test {
 protected:
  // Lays out the folder the scenarios refer to by relative path. The fixtures folder must be made
  // first, since an ofstream doesn't create folders. Each ofstream is a temporary that closes at
  // the end of its statement, so the files are complete before a test reads them. In bad.json,
  // "sides" is a field that Dice doesn't have, which makes it the level that fails to load.
  ScenarioRunTest() {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    RegisterLevelDataTypes();
    fs::create_directories(dir / "fixtures");
    std::ofstream(dir / "fixtures" / "dice.json") << R"({"objects": [{"name": "D", "components": [{"type": "Dice"}]},
        {"name": "G", "components": [{"type": "Gadget"}]}]})";
    std::ofstream(dir / "fixtures" / "bad.json") << R"({"objects": [{"name": "D", "components": [{"type": "Dice", "sides": 6}]}]})";
  }
  // Turns the echo back on, so tests that run later in the same process print their warnings
  // again.
  ~ScenarioRunTest() override { engine::Log::SetEcho(true); }
  // Parses and runs a scenario in one call. Parse errors are returned in place of failures, so an
  // empty list means that both steps succeeded. When parsing fails nothing runs and out keeps its
  // old value. The trace is kept because some callers compare its text.
  std::vector<std::string> Run(const std::string& text, yf::HeadlessResult* out = nullptr) {
    yf::Scenario s;
    std::vector<std::string> errors;
    if (!yf::ParseScenario(json::parse(text), dir.string(), s, errors)) return errors;
    return yf::RunScenario(s, out, {}, /*keepTrace=*/true);
  }
  ScratchDir scratch;
  // Declared after scratch because it is built from scratch.path().
  const fs::path dir{scratch.path()};
};

// Equal seeds must give equal dumps and traces through the scenario path as well. The scripted
// call at frame 10 adds 5 to the Gadget's starting 3, hence 8, which also shows that inline input
// reaches the run.
TEST_F(ScenarioRunTest, RunsTwiceWithTheSameSeedToTheSameDump) {
  const char* text = R"({"scene": "fixtures/dice.json", "frames": 50, "seed": 42,
      "input": [{"frame": 10, "type": "call", "object": "G", "operation": "Add", "argument": 5}],
      "expect": [{"object": "G", "field": "Gadget.count", "equals": 8}]})";
  yf::HeadlessResult a, b;
  EXPECT_EQ(Run(text, &a), std::vector<std::string>{});
  EXPECT_EQ(Run(text, &b), std::vector<std::string>{});
  EXPECT_EQ(a.dump.dump(), b.dump.dump());
  EXPECT_EQ(a.traceText, b.traceText);
}

// All three sections fail at once, and all three failures are reported, in the order input,
// expect, trace. A script event that can't be applied counts as a failure of the scenario even if
// every expectation holds.
TEST_F(ScenarioRunTest, FailuresNameWhatWasFound) {
  const auto failures = Run(R"({"scene": "fixtures/dice.json", "frames": 5,
      "input": [{"frame": 2, "type": "call", "object": "Nobody", "operation": "Add"}],
      "expect": [{"object": "G", "field": "Gadget.count", "equals": 4}],
      "trace": [{"event": "destroyed", "object": "G"}]})");
  // The trace condition is quoted back as compact JSON, which lets the reader match it to the
  // scenario text.
  EXPECT_EQ(failures, (std::vector<std::string>{"input: call: no object at 'Nobody'",
                                                "G Gadget.count is 3; expected equals 4",
                                                R"(trace event {"event":"destroyed","object":"G"} does not occur)"}));
}

// A scenario may expect its level to be refused. It passes when the errors contain the given
// texts, and a level that loads after all gives two failures: one for loading, one for the text
// that wasn't found.
TEST_F(ScenarioRunTest, ExpectedLoadErrors) {
  EXPECT_EQ(Run(R"({"scene": "fixtures/bad.json", "loadErrors": ["Dice.sides: unknown field"]})"),
            std::vector<std::string>{});
  EXPECT_EQ(Run(R"({"scene": "fixtures/dice.json", "loadErrors": ["anything"]})"),
            (std::vector<std::string>{"the scene loaded, but errors were expected", "no load error contains \"anything\""}));
  const auto failures = Run(R"({"scene": "fixtures/bad.json", "expect": [{"object": "D", "exists": true}]})");
  // Exactly one failure: the load error itself. That D doesn't exist in a level that never loaded
  // isn't added as a second one, which would only hide the cause.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("bad.json: D: Dice.sides: unknown field"), std::string::npos);
}

// One value of each kind is given in the scenario and read back from the dump. The second run
// doesn't mention HighScore and must not see it, so the result of a scenario can't depend on which
// one ran before it.
TEST_F(ScenarioRunTest, PreferencesAreStoredBeforeTheSceneLoads) {
  yf::HeadlessResult r;
  EXPECT_EQ(Run(R"({"scene": "fixtures/dice.json", "frames": 1,
      "preferences": {"HighScore": 500, "lookSense": 0.25, "Name": "snow"},
      "expect": [{"pointer": "/preferences/HighScore", "equals": 500},
                 {"pointer": "/preferences/lookSense", "equals": 0.25},
                 {"pointer": "/preferences/Name", "equals": "snow"}]})", &r),
            std::vector<std::string>{});
  // And nothing of it is left for the next run.
  EXPECT_EQ(Run(R"({"scene": "fixtures/dice.json", "frames": 1,
      "expect": [{"pointer": "/preferences/HighScore", "exists": false}]})"),
            std::vector<std::string>{});
  // A list is none of the three kinds, so this one ends with an error in place of a run.
  EXPECT_EQ(Run(R"({"scene": "fixtures/dice.json", "preferences": {"HighScore": [1]}})"),
            std::vector<std::string>{"preferences: \"HighScore\" must be an int, a float or a string"});
}

// Every option is given a value that differs from its neighbors', so an option stored in the wrong
// field would show. The first element is the program name, as in main, and isn't read as an
// option.
TEST(CommandLine, Flags) {
  const char* argv[] = {"yulefire", "--headless", "--scene", "Level1", "--seconds", "2.5", "--dt", "0.02",
                        "--seed", "99", "--data-dir", "/d", "--input", "i.json", "--dump", "o.json", "--trace", "t.jsonl"};
  yf::AppOptions o;
  std::string error;
  ASSERT_EQ(yf::ParseCommandLine(int(std::size(argv)), argv, o, error), yf::CommandAction::Run) << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Level1");
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  // Compared as a float because dt is stored as one, whereas seconds is a double.
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.seed, 99u);
  EXPECT_EQ(o.dataDir, "/d");
  EXPECT_EQ(o.inputScript, "i.json");
  EXPECT_EQ(o.dumpFile, "o.json");
  EXPECT_EQ(o.traceFile, "t.jsonl");
}

// --gles takes no value and is followed directly by another option, so a parser that took --dpi as
// its value would fail here.
TEST(CommandLine, TheWindowsContextAndDensity) {
  const char* argv[] = {"yulefire", "--gles", "--dpi", "163.5"};
  yf::AppOptions o;
  std::string error;
  ASSERT_EQ(yf::ParseCommandLine(int(std::size(argv)), argv, o, error), yf::CommandAction::Run) << error;
  EXPECT_TRUE(o.gles);
  EXPECT_FLOAT_EQ(o.dpi, 163.5f);
}

TEST(CommandLine, FullScreenOrWindowedWinsOverTheStoredModeAndTheLastOneCounts) {
  struct Case {
    std::vector<const char*> args;
    // given says whether either option appeared. It is needed because fullScreen alone is false
    // both for no option and for --windowed, and only the second may override the stored mode.
    bool given, fullScreen;
  };
  for (const Case& c : {Case{{}, false, false}, Case{{"--fullscreen"}, true, true}, Case{{"--windowed"}, true, false},
                        Case{{"--windowed", "--fullscreen"}, true, true}, Case{{"--fullscreen", "--windowed"}, true, false}}) {
    // The program name goes first and the case's arguments after it. The pointers refer to string
    // literals, so they outlive the vector.
    std::vector<const char*> argv = {"yulefire"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    yf::AppOptions o;
    std::string error;
    ASSERT_EQ(yf::ParseCommandLine(int(argv.size()), argv.data(), o, error), yf::CommandAction::Run) << error;
    EXPECT_EQ(o.windowGiven, c.given) << c.args.size();
    EXPECT_EQ(o.fullScreen, c.fullScreen) << c.args.size();
  }
}

// Covers what ParseCommandLine does besides filling options: the actions that replace a run, and
// the mistakes that must stop one. Rules between options are tested with both the complete and the
// incomplete set; --bot-rounds, for example, needs --headless and --bot together, while
// --bot-skill needs only --bot.
TEST(CommandLine, ActionsAndMistakes) {
  struct Case {
    std::vector<const char*> args;
    yf::CommandAction action;
    const char* error;
  };
  // Several rows sit at a limit. 100000000 frames are accepted and 100000001 aren't. 1e-46 rounds
  // to 0 as a 32-bit float, although a double could hold it. 1e999 is too large even for a double,
  // and 99999999999999999999 for a signed 64-bit integer. --dt 1e-30 fails with no length given,
  // because the default 10 s would be 1e31 frames.
  const Case cases[] = {
      {{"--help"}, yf::CommandAction::Help, ""},
      {{"--headless", "--version"}, yf::CommandAction::Version, ""},
      {{"--check-scenario", "a.scenario.json"}, yf::CommandAction::CheckScenario, ""},
      {{"--frames"}, yf::CommandAction::Error, "--frames needs a value"},
      {{"--frames", "ten"}, yf::CommandAction::Error, "--frames needs a whole number"},
      {{"--frames", "-1"}, yf::CommandAction::Error, "--frames needs a whole number"},
      {{"--seconds", "1e999"}, yf::CommandAction::Error, "--seconds needs"},
      {{"--dt", "0"}, yf::CommandAction::Error, "--dt needs"},
      {{"--dt", "nan"}, yf::CommandAction::Error, "--dt needs"},
      {{"--seed", "-3"}, yf::CommandAction::Error, "--seed needs"},
      {{"--frames", "2", "--seconds", "1"}, yf::CommandAction::Error, "not both"},
      {{"--bogus"}, yf::CommandAction::Error, "unknown option '--bogus'"},
      // Numbers are checked in the type they are used in, and a run has a frame count it can hold.
      {{"--dt", "1e-50"}, yf::CommandAction::Error, "--dt needs a frame delta above 0 and at most 1 (as a 32-bit float)"},
      {{"--dt", "1e-46"}, yf::CommandAction::Error, "--dt needs"},
      {{"--seconds", "1e300"}, yf::CommandAction::Error, "more than the 100000000 a run may have"},
      {{"--dt", "1e-30"}, yf::CommandAction::Error, "more than the 100000000 a run may have"},  // 10 s of it
      {{"--frames", "100000001"}, yf::CommandAction::Error, "more than the 100000000"},
      {{"--frames", "100000000"}, yf::CommandAction::Run, ""},
      {{"--frames", "99999999999999999999"}, yf::CommandAction::Error, "--frames needs a whole number"},
      // An empty value is a mistake, never a quiet default.
      {{"--headless", "--scene", ""}, yf::CommandAction::Error, "--scene needs a value, not an empty text"},
      {{"--data-dir", ""}, yf::CommandAction::Error, "--data-dir needs a value, not an empty text"},
      {{"--input", ""}, yf::CommandAction::Error, "--input needs a value"},
      {{"--dump", ""}, yf::CommandAction::Error, "--dump needs a value"},
      {{"--trace", ""}, yf::CommandAction::Error, "--trace needs a value"},
      {{"--check-scenario", ""}, yf::CommandAction::Error, "--check-scenario needs a value"},
      // The window's context and density.
      {{"--gles"}, yf::CommandAction::Run, ""},
      {{"--dpi", "440"}, yf::CommandAction::Run, ""},
      {{"--dpi", "10"}, yf::CommandAction::Error, "--dpi needs the display's dots per inch, from 20 to 2000"},
      {{"--dpi", "nan"}, yf::CommandAction::Error, "--dpi needs"},
      {{"--dpi"}, yf::CommandAction::Error, "--dpi needs a value"},
      // The bot's rounds end a headless run of the bot, and nothing else.
      {{"--headless", "--bot", "--bot-rounds", "20"}, yf::CommandAction::Run, ""},
      {{"--headless", "--bot", "--bot-rounds", "0"}, yf::CommandAction::Error, "--bot-rounds needs a whole number, 1 or more"},
      {{"--headless", "--bot-rounds", "3"}, yf::CommandAction::Error, "--bot-rounds counts the rounds of a headless run with --bot"},
      {{"--bot", "--bot-rounds", "3"}, yf::CommandAction::Error, "--bot-rounds counts"},
      // How well the bot plays.
      {{"--bot", "--bot-skill", "novice"}, yf::CommandAction::Run, ""},
      {{"--bot", "--bot-skill", "expert"}, yf::CommandAction::Run, ""},
      {{"--bot", "--bot-skill", "master"}, yf::CommandAction::Error, "--bot-skill needs novice or expert, got 'master'"},
      {{"--bot-skill", "novice"}, yf::CommandAction::Error, "give it with --bot"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"yulefire"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    yf::AppOptions o;
    std::string error;
    // Using args[0] as the label requires every row to have at least one argument.
    EXPECT_EQ(yf::ParseCommandLine(int(argv.size()), argv.data(), o, error), c.action) << c.args[0];
    // For rows without an error text this holds whatever error contains, so those rows rest on the
    // action compared above.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << " -> " << error;
  }
}

}  // namespace
}  // namespace yftest
