// Hostile or unlucky input to the headless runner and the scenario checker: every case ends
// with a clear exit code and message, and whatever output was asked for is valid JSON.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/headless_runner.h"
#include "app/register_types.h"
#include "app/scenario.h"
#include "app/trace_recorder.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/storage/scratch_dir.h"

namespace yftest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Gives each test its own scratch folder and options that put every output in it. A test writes
// its input files, runs a command on them and then reads the outputs back through `CheckOutputs`.
class BadInputTest : public ::testing::Test {
 protected:
  BadInputTest() {
    // The cases log warnings on purpose, up to thousands of them, so the echo is off while a test
    // runs. The destructor turns it on again whatever it was before.
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    // Tests write controls files under "data/", the folder that `Options` names as the data
    // directory.
    fs::create_directories(dir / "data");
  }
  ~BadInputTest() override { engine::Log::SetEcho(true); }
  // Returns the full path of the file it wrote, so a call can stand directly where an option or a
  // scenario expects a path.
  std::string Write(const std::string& name, const std::string& bytes) {
    scratch.Write(name, bytes);
    return scratch.File(name);
  }
  std::string Read(const std::string& name) { return scratch.Read(name); }
  // The output names are fixed, so a second run in the same test writes to the same dump and
  // trace, and `CheckOutputs` then sees the later run. Three frames are enough for the scripted
  // events at frames 1 and 2.
  yf::AppOptions Options(const std::string& scene) {
    yf::AppOptions o;
    o.headless = true;
    o.scene = scene;
    o.dataDir = (dir / "data").string();
    o.frames = 3;
    o.dumpFile = (dir / "dump.json").string();
    o.traceFile = (dir / "trace.jsonl").string();
    return o;
  }
  // The dump and every trace line parse as strict JSON; returns the dump's warning texts.
  std::vector<std::string> CheckOutputs() {
    const std::string dumpText = Read("dump.json");
    EXPECT_TRUE(engine::IsValidUtf8(dumpText));
    // With exceptions turned off, bad text gives a discarded value instead of a throw, so the test
    // fails with the text in its message.
    const json dump = json::parse(dumpText, nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << dumpText;
    // Each line is parsed by itself, because the trace is one JSON value per line and not one
    // document. A trace without lines passes.
    std::istringstream trace(Read("trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
      EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded()) << line;
    }
    std::vector<std::string> warnings;
    // A discarded value cannot be indexed by key. The expectation above has already failed the
    // test by then, and the caller gets an empty list.
    if (!dump.is_discarded()) {
      for (const auto& w : dump["warnings"]) warnings.push_back(w["message"].get<std::string>());
    }
    return warnings;
  }
  static bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts) {
      if (t.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Must stay declared before `dir`, which is initialised from its path; members are built in the
  // order of their declaration.
  ScratchDir scratch;
  const fs::path dir{scratch.path()};
};

// The UTF-8 bytes of U+FFFD, the replacement character, which the outputs must show in place of a
// byte that is not valid UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST_F(BadInputTest, ASceneFileOfOneNonUtf8ByteIsRefusedAndTheOutputsStayJson) {
  // 0x91 is a UTF-8 continuation byte and cannot begin a character, so the file is neither valid
  // text nor JSON. Exit code 3 stands for a scene that did not load, and the dump and the trace
  // must be written even then.
  const yf::AppOptions o = Options(Write("odd.json", "\x91"));
  EXPECT_EQ(yf::RunHeadlessCommand(o), 3);
  CheckOutputs();
}

TEST_F(BadInputTest, ASceneNameWithANonUtf8ByteIsRefusedAndTheOutputsStayJson) {
  // The literal is in two pieces because a hex escape takes every hex digit after it: in one
  // piece, the "A" of "Arena" would become part of the escape.
  const yf::AppOptions o = Options("Snow\xFF" "Arena");
  EXPECT_EQ(yf::RunHeadlessCommand(o), 3);
  EXPECT_TRUE(AnyContains(CheckOutputs(), "Snow" + kReplacement + "Arena"));
}

TEST_F(BadInputTest, AControlsLineWithANonUtf8ByteWarnsAndTheOutputsStayJson) {
  // The controls file belongs to the controller that the input script connects: "Pad Pad" is
  // looked up as PadPad.ini, without the space. A bad line in it costs a warning, not the run, so
  // the exit code stays 0.
  Write("data/PadPad.ini", "Fire=\xFF,,False,1\n");
  yf::AppOptions o = Options(Write("pad.json", R"({"objects": [{"name": "Player", "components": [
      {"type": "ConfiguredJoystick"}]}]})"));
  o.inputScript = Write("connect.json", R"([{"time": 0, "type": "controllerConnected", "name": "Pad Pad"}])");
  o.frames = 5;
  EXPECT_EQ(yf::RunHeadlessCommand(o), 0);
  EXPECT_TRUE(AnyContains(CheckOutputs(), "key code \"" + kReplacement + "\" is not a number"));
}

TEST_F(BadInputTest, ACheckedScenarioWithANonUtf8SceneWritesJsonOutputs) {
  Write("odd.json", "\x91");
  // The scenario expects the load error, so the check succeeds with 0 although the scene is
  // refused. The scene is named relative to the scenario's folder, and the options leave their own
  // scene empty.
  const std::string scenario =
      Write("odd.scenario.json", R"({"scene": "odd.json", "frames": 1, "loadErrors": ["malformed JSON"]})");
  EXPECT_EQ(yf::CheckScenarioCommand(scenario, Options("")), 0);
  CheckOutputs();
}

// Logs as many warnings as it is asked to, each its own text.
class Grumbler : public engine::Component {
 public:
  void Grumble(int times) {
    for (int i = 0; i < times; ++i) engine::Log::Warning("grumble " + std::to_string(i));
  }
  // Not among the types the fixture registers, so each test that uses it calls this first. Naming
  // the operation is what lets a script's "call" event reach `Grumble` with its argument.
  static void Register() { engine::Reflect<Grumbler>("Grumbler").Operation("Grumble", &Grumbler::Grumble); }
};

size_t CountLines(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  size_t n = 0;
  // Adds one for each line that holds the part, however often it occurs in that line.
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

TEST_F(BadInputTest, WithoutTraceFileOrAReaderNoTraceIsKept) {
  yf::AppOptions o = Options(Write("quiet.json", R"({"objects": [{"name": "A"}]})"));
  // With no file to write and no request to keep the trace, both forms of it in the result must
  // stay empty.
  o.traceFile.clear();
  const yf::HeadlessResult r = yf::RunHeadless(o);
  ASSERT_TRUE(r.sceneLoaded);
  EXPECT_TRUE(r.trace.empty());
  EXPECT_TRUE(r.traceText.empty());
}

TEST_F(BadInputTest, TheTraceFileIsWrittenAsTheRunGoesAndMatchesAKeptTrace) {
  Grumbler::Register();
  yf::AppOptions o = Options(Write("grumbly.json", R"({"objects": [{"name": "G", "components": [{"type": "Grumbler"}]}]})"));
  yf::InputScript script;
  std::vector<std::string> errors;
  // This script is parsed here and handed over by pointer, not named in the options, so the same
  // events can drive both runs below.
  ASSERT_TRUE(script.Parse(json::parse(R"([{"frame": 2, "type": "call", "object": "G", "operation": "Grumble", "argument": 2}])"),
                           errors));
  const yf::HeadlessResult fileOnly = yf::RunHeadless(o, &script);
  EXPECT_TRUE(fileOnly.trace.empty());  // on disk only
  const std::string written = Read("trace.jsonl");
  // The call passes 2, so `Grumble` logs twice and each warning must have its own trace line.
  EXPECT_EQ(CountLines(written, "\"event\":\"warning\""), 2u);
  // The second run repeats the first with the trace kept in memory as well. Its text must equal
  // the first run's file byte for byte, so nothing that differs between equal runs, such as the
  // time of day, may enter a trace.
  const yf::HeadlessResult kept = yf::RunHeadless(o, &script, nullptr, /*keepTrace=*/true);
  EXPECT_EQ(kept.traceText, written);
  // The file was written anew: had the second run appended to it, it would hold the text twice.
  EXPECT_EQ(Read("trace.jsonl"), written);
}

TEST_F(BadInputTest, WarningsPastTheLimitAreCountedInOneSummaryLine) {
  Grumbler::Register();
  yf::AppOptions o = Options(Write("grumbly.json", R"({"objects": [{"name": "G", "components": [{"type": "Grumbler"}]}]})"));
  // Two calls of 5000 make 10000 warnings. The first 1000 are shown and the other 9000 are counted
  // in one closing line, so the limit holds for the whole run and not for each frame.
  o.inputScript = Write("grumble.json", R"([{"frame": 1, "type": "call", "object": "G", "operation": "Grumble", "argument": 5000},
      {"frame": 2, "type": "call", "object": "G", "operation": "Grumble", "argument": 5000}])");
  EXPECT_EQ(yf::RunHeadlessCommand(o), 0);
  const std::vector<std::string> warnings = CheckOutputs();
  // The shown warnings and the summary make 1001. This has to be an assertion that stops the test,
  // since `back()` on an empty list is undefined.
  ASSERT_EQ(warnings.size(), engine::Log::kMaxShown + 1);
  EXPECT_EQ(warnings.back(), "9000 more warnings were not shown (a run shows its first 1000)");
  EXPECT_EQ(CountLines(Read("trace.jsonl"), "\"event\":\"warning\""), engine::Log::kMaxShown + 1);
}

TEST_F(BadInputTest, AControlsFileOfManyBadLinesWarnsUpToTheLimit) {
  std::string lines;
  // Every line has a key code that is not a number and so gives one warning: 3000 lines less the
  // 1000 shown leave 2000 for the summary.
  for (int i = 0; i < 3000; ++i) lines += "Fire=x,,False,1\n";
  Write("data/PadPad.ini", lines);
  yf::AppOptions o = Options(Write("pad.json", R"({"objects": [{"name": "Player", "components": [
      {"type": "ConfiguredJoystick"}]}]})"));
  o.inputScript = Write("connect.json", R"([{"time": 0, "type": "controllerConnected", "name": "Pad Pad"}])");
  EXPECT_EQ(yf::RunHeadlessCommand(o), 0);
  const std::vector<std::string> warnings = CheckOutputs();
  ASSERT_EQ(warnings.size(), engine::Log::kMaxShown + 1);
  // The first warning must be about the file's first line, so the limit keeps the earliest
  // warnings and drops the later ones.
  EXPECT_NE(warnings.front().find("line 1:"), std::string::npos);
  EXPECT_EQ(warnings.back(), "2000 more warnings were not shown (a run shows its first 1000)");
}

// A file as large as the limit plus one byte, without writing its bytes.
std::string Sparse(const fs::path& path, size_t size) {
  // The temporary stream closes at the end of this statement, so the file exists with its one byte
  // before it is resized. The bytes added by `resize_file` read as zeros.
  std::ofstream(path, std::ios::binary).put('{');
  fs::resize_file(path, size);
  return path.string();
}

TEST_F(BadInputTest, EveryFileTheRunReadsHasASizeLimitNamedInItsError) {
  fs::create_directories(dir / "big");
  // A pipe that nobody writes to: opening it for reading in the usual way would wait without end,
  // so the runner has to see what kind of file it is before it opens it.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  const std::string scene = Write("small.json", R"({"objects": [{"name": "A"}]})");
  struct Case {
    std::string scene;
    std::string input;
    int exitCode;
  };
  // Exit code 3 goes with a scene that cannot be read and 4 with an input script. /dev/zero
  // reports no useful size and has no end, so a size check alone would not stop it. (16u << 20) +
  // 1 is 16777217 bytes, one more than 16 MB. The two big files are made while this table is
  // filled and are used again below.
  const Case cases[] = {
      {"/dev/zero", "", 3},
      {(dir / "pipe.json").string(), "", 3},
      {Sparse(dir / "big" / "scene.json", (16u << 20) + 1), "", 3},
      {scene, "/dev/zero", 4},
      {scene, Sparse(dir / "big" / "script.json", (16u << 20) + 1), 4},
  };
  for (const auto& c : cases) {
    yf::AppOptions o = Options(c.scene);
    o.inputScript = c.input;
    EXPECT_EQ(yf::RunHeadlessCommand(o), c.exitCode) << c.scene << " " << c.input;
  }
  // And what each one says, through the runner's own result.
  yf::HeadlessResult r = yf::RunHeadless(Options("/dev/zero"));
  // Exactly one error is expected, and the assertion also guards the index on the next line.
  ASSERT_EQ(r.loadErrors.size(), 1u);
  EXPECT_EQ(r.loadErrors[0], "/dev/zero: cannot read the scene file: it is not a regular file");
  r = yf::RunHeadless(Options((dir / "big" / "scene.json").string()));
  ASSERT_EQ(r.loadErrors.size(), 1u);
  EXPECT_NE(r.loadErrors[0].find("cannot read the scene file: it is larger than the limit of 16 MB"), std::string::npos);
  yf::AppOptions withScript = Options(scene);
  withScript.inputScript = (dir / "big" / "script.json").string();
  r = yf::RunHeadless(withScript);
  ASSERT_EQ(r.scriptErrors.size(), 1u);
  EXPECT_NE(r.scriptErrors[0].find("cannot be read: it is larger than the limit of 16 MB"), std::string::npos);
}

TEST_F(BadInputTest, AScenarioFileOverTheLimitIsNotAScenario) {
  // One byte over 16 MB, the same limit as for scenes and input scripts.
  const std::string big = Sparse(dir / "big.scenario.json", (16u << 20) + 1);
  yf::Scenario s;
  std::vector<std::string> errors;
  EXPECT_FALSE(yf::LoadScenario(big, s, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("is larger than the limit of 16 MB"), std::string::npos);
  // The command reports a scenario it cannot load as 2, apart from the runner's 3 for a scene and
  // 4 for an input script.
  EXPECT_EQ(yf::CheckScenarioCommand(big, Options("")), 2);
  EXPECT_EQ(yf::CheckScenarioCommand("/dev/zero", Options("")), 2);
}

TEST_F(BadInputTest, AControlsFileOverTheLimitIsNotReadAndSaysSo) {
  // (64u << 10) + 1 is 65537 bytes. Controls files have this much smaller limit, and going over it
  // is a warning: the run still ends with 0.
  Sparse(dir / "data" / "PadPad.ini", (64u << 10) + 1);
  yf::AppOptions o = Options(Write("pad.json", R"({"objects": [{"name": "Player", "components": [
      {"type": "ConfiguredJoystick"}]}]})"));
  o.inputScript = Write("connect.json", R"([{"time": 0, "type": "controllerConnected", "name": "Pad Pad"}])");
  EXPECT_EQ(yf::RunHeadlessCommand(o), 0);
  EXPECT_TRUE(AnyContains(CheckOutputs(), "PadPad.ini: it is larger than the limit of 64 KB"));
}

// Input scripts of the kinds players share (recordings): each one is refused before the run
// with its reason, and no message repeats what the file or a file it names holds.
TEST_F(BadInputTest, HostileInputScriptsAreRefusedWithTheirReason) {
  // Every bracket is closed, so the text is well-formed JSON and can be refused for its depth
  // alone. A reader that calls itself for each level could run out of stack on it.
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  struct Case {
    const char* label;
    std::string script;
    const char* reason;
  } cases[] = {
      {"nested 20000 deep", R"([{"frame": 1, "type": "click", "object": )" + deep + "}]", "nested deeper than the limit of 256"},
      {"deltas nested deep", R"({"events": [], "deltas": )" + deep + "}", "nested deeper than the limit of 256"},
      {"wheel INT_MIN", R"([{"frame": 1, "type": "wheel", "ticks": -2147483648}])", "\"ticks\" must be a whole number"},
      {"wheel INT_MAX", R"([{"frame": 1, "type": "wheel", "ticks": 2147483647}])", "\"ticks\" must be a whole number"},
      {"motion 3e38", R"([{"frame": 1, "type": "mouseMotion", "dx": 3e38, "dy": 0}])", "\"dx\" must be a number of pixels"},
      {"screen wraps", R"({"recording": {"screen": [4294967297, 4294967297]}, "events": []})", "\"screen\""},
      {"screen huge", R"({"recording": {"screen": [16384, 16384]}, "events": []})", "\"screen\""},
      {"screenSize huge", R"([{"frame": 1, "type": "screenSize", "width": 100000, "height": 10}])", "\"width\" must be pixels"},
      {"scene a path", R"({"recording": {"scene": "../../../../../../etc/passwd"}, "events": []})", "\"scene\" is not one of"},
      {"scene absolute", R"({"recording": {"scene": "/etc/passwd"}, "events": []})", "\"scene\" is not one of"},
      {"no such key", R"([{"frame": 1, "type": "keyDown", "key": "NoSuchKey"}])", "\"key\" must be a key name"},
      {"empty key", R"([{"frame": 1, "type": "keyUp", "key": ""}])", "\"key\" must be a key name"},
      {"key with NUL", R"([{"frame": 1, "type": "keyDown", "key": "W\u0000X"}])", "\"key\" must be a key name"},
      {"no such button", R"([{"frame": 1, "type": "virtualButtonDown", "name": "Fier"}])", "must be a virtual button"},
      {"key twice", R"([{"frame": 1, "frame": 2, "type": "background"}])", "key \"frame\" given twice in /0"},
  };
  const std::string scene = Write("small.json", R"({"objects": [{"name": "A"}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    yf::AppOptions o = Options("");
    o.inputScript = Write("hostile.json", c.script);
    // `rfind` at position 0 tests whether the label starts with "scene". Those cases name their
    // scene in the recording, so the option stays empty; the others, "screen" included, get the
    // small scene. The labels therefore steer the test and are not just text for messages.
    if (std::string(c.label).rfind("scene", 0) != 0) o.scene = scene;
    // Each case runs twice: the command gives the exit code, and the second run gives the result
    // with the messages and the frame count, which must be 0.
    EXPECT_EQ(yf::RunHeadlessCommand(o), 4);
    const yf::HeadlessResult r = yf::RunHeadless(o);
    EXPECT_EQ(r.framesRun, 0);
    ASSERT_FALSE(r.scriptErrors.empty());
    EXPECT_TRUE(AnyContains(r.scriptErrors, c.reason)) << r.scriptErrors[0];
    for (const auto& e : r.scriptErrors) {
      // The nested scripts are over 40000 characters long, so a message that quoted its script
      // would break this bound. "root:" is how a password file usually begins, and finding it
      // would mean that a message repeated the file the script named.
      EXPECT_LT(e.size(), 400u) << e.substr(0, 400);
      EXPECT_EQ(e.find("root:"), std::string::npos) << e;
    }
  }
  // The same names and numbers within their bounds play.
  yf::AppOptions o = Options(scene);
  // Shows that the cases above fail for their values and not for their kinds of event: wheel,
  // mouse motion, key, virtual button and screen size all pass here, with a screen of 8192 by 8192
  // accepted where 16384 by 16384 was not.
  o.inputScript = Write("fine.json", R"([{"frame": 1, "type": "wheel", "ticks": -1000},
      {"frame": 1, "type": "mouseMotion", "dx": 1e6, "dy": -1e6}, {"frame": 1, "type": "keyDown", "key": "Left Shift"},
      {"frame": 2, "type": "virtualButtonDown", "name": "Jump"}, {"frame": 2, "type": "screenSize", "width": 8192, "height": 8192}])");
  EXPECT_EQ(yf::RunHeadlessCommand(o), 0);
}

// A recorded session names its scene by name only: a shipped scene plays, and a name that
// could reach a file the player never chose is refused before anything is opened.
TEST_F(BadInputTest, ARecordingPlaysOnlyAShippedSceneByName) {
  yf::AppOptions o = Options("");
  // The options give no scene, so the one that loads can only come from the recording.
  o.inputScript = Write("menu.json", R"({"recording": {"scene": "MainMenu"}, "events": []})");
  yf::HeadlessResult r = yf::RunHeadless(o);
  ASSERT_TRUE(r.sceneLoaded);
  EXPECT_EQ(r.dump["scene"], "MainMenu");
  // A name ending in .json is a name too, and no shipped scene has it.
  Write("mine.json", R"({"objects": [{"name": "Mine"}]})");
  // The file lies in the same folder as the script, so looking the name up as a path beside the
  // script would find it. The load must fail all the same.
  o.inputScript = Write("named-file.json", R"({"recording": {"scene": "mine.json"}, "events": []})");
  r = yf::RunHeadless(o);
  EXPECT_FALSE(r.sceneLoaded);
}

// Scenarios and the JSON files they name: the same depth limit, no key twice, and a scene file
// only inside the scenario's folder.
TEST_F(BadInputTest, HostileScenariosAreRefusedWithTheirReason) {
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  struct Case {
    const char* label;
    std::string text;
    const char* reason;
  } cases[] = {
      {"expect nested deep", R"({"scene": "MainMenu", "frames": 1, "expect": )" + deep + "}", "nested deeper than the limit of 256"},
      {"key twice", R"({"scene": "MainMenu", "frames": 1, "frames": 2})", "key \"frames\" given twice"},
      {"scene above", R"({"scene": "../../etc/passwd.json", "frames": 1})", "inside the scenario's folder"},
      {"scene absolute", R"({"scene": "/etc/passwd", "frames": 1})", "inside the scenario's folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = Write("hostile.scenario.json", c.text);
    // Fresh for each case, so no error from an earlier scenario can satisfy the search for this
    // one's reason.
    yf::Scenario s;
    std::vector<std::string> errors;
    EXPECT_FALSE(yf::LoadScenario(file, s, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(AnyContains(errors, c.reason)) << errors[0];
    EXPECT_EQ(yf::CheckScenarioCommand(file, Options("")), 2);
  }
}

// The trace is on disk line by line as the run goes, not only once it ends.
TEST_F(BadInputTest, EachTraceLineIsOnDiskAsSoonAsItHappens) {
  engine::World world;
  // The recorder has to exist before the warning is logged, since it is what writes the warning to
  // the file.
  yf::TraceRecorder trace(world, yf::TraceOptions{(dir / "live.jsonl").string(), false});
  engine::Log::Warning("first");
  // Read while the recorder is still open and before `Finish`, so a line held back in a buffer
  // would be missing here. The newline at the end shows that the line was written whole.
  const std::string written = Read("live.jsonl");
  EXPECT_EQ(CountLines(written, "\"message\":\"first\""), 1u);
  EXPECT_EQ(written.back(), '\n');
  EXPECT_TRUE(trace.Finish());
}

}  // namespace
}  // namespace yftest
