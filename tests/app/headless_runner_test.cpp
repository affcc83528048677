/*
 * Runs the game without a window on small hand-written levels and checks what comes back: the JSON
 * dump of the end state, the trace of events and the lists of errors. Several tests write a level
 * into a scratch folder, parse an input script from JSON, hand both to RunHeadless and read the
 * HeadlessResult. Others step an engine::World by hand, or call the script parser, the run length
 * arithmetic or the operation calls directly. A component type must be registered before a level
 * that names it is loaded; the shared fixture does that for the common types, and Stagehand is
 * registered by the one test that uses it.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/register_types.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/data/scene_manager.h"
#include "engine/data/level_data_types.h"
#include "engine/storage/scratch_dir.h"

namespace yftest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// GoogleTest builds a new fixture for each test, so every test has a scratch folder of its own.
// Log echo is off while a test runs and on again afterwards, because many tests provoke warnings
// on purpose. The registrations are repeated for each test in the process, so they have to stand
// being called more than once.
class HeadlessRunnerTest : public ::testing::Test {
 protected:
  HeadlessRunnerTest() {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    RegisterLevelDataTypes();
  }
  ~HeadlessRunnerTest() override { engine::Log::SetEcho(true); }
  // Returns the full path of the file just written, ready to be used as AppOptions::scene. The
  // file name shows up in results: crates.json is dumped as scene "crates", and its load errors
  // would carry "crates.json", so renaming a file here can break an expectation further down.
  std::string Write(const std::string& name, const std::string& text) {
    scratch.Write(name, text);
    return scratch.File(name);
  }
  // A run of 30 frames at the default 1/60 s lasts 0.5 s. The script events in these tests are
  // timed at 0.3 s or earlier, so they fall due; an event placed at 0.5 s or later would not be
  // reached. The data folder lies inside the scratch folder, which keeps stored preferences apart
  // between tests.
  yf::AppOptions Options(const std::string& scene) {
    yf::AppOptions o;
    o.scene = scene;
    o.dataDir = (dir / "data").string();
    o.frames = 30;
    return o;
  }
  ScratchDir scratch;
  // Must stay declared after scratch: members are initialized in declaration order, and this one
  // reads scratch.path().
  const fs::path dir{scratch.path()};
};

// Follows one template from JSON through Instantiate to the dump, with a field of several kinds:
// int, text, object reference, color and list. The level is loaded into a World by hand instead of
// through RunHeadless, because the copy has to be made from the test between loading and dumping.
TEST_F(HeadlessRunnerTest, DumpShowsATemplateCopyWithItsFields) {
  const std::string scene = Write("crates.json", R"({
    "templates": [{"name": "Crate", "tag": "Loot", "layer": 5,
      "components": [{"type": "Gadget", "count": 9, "label": "crate", "buddy": "Crate/Lid", "tint": [0, 1, 0, 0.5],
                      "steps": [4, 5]}],
      "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Gadget", "speed": 0.25}]}]}],
    "objects": [{"name": "Floor"}]})");
  engine::World world;
  auto& scenes = world.AddService(std::make_unique<engine::SceneManager>(world, dir.string()));
  ASSERT_TRUE(scenes.LoadSceneFileNow(scene));
  engine::GameObject* tpl = world.scene().FindTemplate("Crate");
  // The copy is placed at x = 3 and turned 90 degrees about the y axis. Lid sits at [0, 1, 0] in
  // Crate, which is on that axis, so the turn leaves its offset alone and its world x comes out as
  // 3.
  ASSERT_NE(world.scene().Instantiate(*tpl, {3, 0, 0}, engine::FromEuler({0, 90, 0})), nullptr);
  world.Step(1.0f / 60);

  const json dump = yf::DumpState(world);
  EXPECT_EQ(dump["scene"], "crates");
  const json& crate = dump["objects"]["Crate"];
  EXPECT_EQ(crate["tag"], "Loot");
  EXPECT_EQ(crate["layer"], 5);
  EXPECT_EQ(crate["position"], json::parse("[3.0, 0.0, 0.0]"));
  EXPECT_NEAR(crate["rotation"][1].get<double>(), 90, 1e-3);
  const json& g = crate["components"]["Gadget"];
  EXPECT_EQ(g["count"], 9);
  EXPECT_EQ(g["label"], "crate");
  EXPECT_EQ(g["buddy"], "Crate/Lid");  // the copy's own child, by path
  EXPECT_EQ(g["tint"], json::parse("[0.0, 1.0, 0.0, 0.5]"));
  EXPECT_EQ(g["steps"], json::parse("[4, 5]"));
  // The level gives no "spawn", so the unset reference is dumped as null. The key is still there,
  // unlike privateState below, which must be missing altogether.
  EXPECT_EQ(g["spawn"], nullptr);
  EXPECT_FALSE(g.contains("privateState"));
  EXPECT_EQ(dump["objects"]["Crate/Lid"]["components"]["Gadget"]["speed"], 0.25);
  EXPECT_NEAR(dump["objects"]["Crate/Lid"]["position"][0].get<double>(), 3, 1e-5);  // world position
  // The three are Floor, Crate and Crate/Lid.
  EXPECT_EQ(dump["objects"].size(), 3u);  // templates are not scene objects
}

// Two runs with equal options must agree in every dumped value and in every trace line. The
// comparison is on serialized text, which is stricter than comparing json values: 1 and 1.0 are
// equal as json but differ as text.
TEST_F(HeadlessRunnerTest, TheSameSeedGivesTheSameRun) {
  const std::string scene = Write("dice.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Dice"}]}, {"name": "B", "components": [{"type": "Dice"}]}]})");
  yf::AppOptions o = Options(scene);
  o.seed = 7;
  const yf::HeadlessResult first = yf::RunHeadless(o, nullptr, nullptr, /*keepTrace=*/true);
  const yf::HeadlessResult second = yf::RunHeadless(o, nullptr, nullptr, /*keepTrace=*/true);
  ASSERT_TRUE(first.sceneLoaded);
  EXPECT_EQ(first.dump.dump(), second.dump.dump());
  EXPECT_EQ(first.traceText, second.traceText);
  // Shows that the dice did roll. Were the total still 0, the equality checks above would hold
  // without any random number having been drawn.
  EXPECT_NE(first.dump["objects"]["A"]["components"]["Dice"]["total"], 0);

  // The other half of the rule: a seed that was ignored would pass every check so far, and only a
  // run with a different seed can tell.
  o.seed = 8;
  const yf::HeadlessResult other = yf::RunHeadless(o);
  EXPECT_NE(first.dump["objects"]["A"]["components"]["Dice"], other.dump["objects"]["A"]["components"]["Dice"]);
}

// RunLength turns options into a frame count and RunLengthProblem explains why a count can't be
// used. A given frame count wins over seconds, and -1 stands for "not given", which is why the
// test sets frames back to -1 before it tries seconds again.
TEST_F(HeadlessRunnerTest, RunLengthComesFromFramesOrSecondsAndDt) {
  yf::AppOptions o;
  EXPECT_EQ(yf::RunLength(o), 600);  // 10 s of 1/60
  o.seconds = 2;
  o.dt = 0.02f;
  // As a float, 0.02 is slightly below 0.02, so 2 / dt is about 100.000002. Plain rounding up
  // would give 101, so the calculation has to forgive that much while still turning the 2.5 frames
  // of the next case into 3.
  EXPECT_EQ(yf::RunLength(o), 100);
  o.seconds = 0.05;
  EXPECT_EQ(yf::RunLength(o), 3);  // a partial frame still runs
  o.frames = 7;
  EXPECT_EQ(yf::RunLength(o), 7);
  // Lengths that a long cannot hold stay within the most a run may have; no overflow.
  o.frames = -1;
  o.seconds = 1e300;
  // 1e300 seconds at 0.02 s is 5e301 frames. The length is clamped and the problem text is set as
  // well, so a caller must ask RunLengthProblem to learn that the clamped number isn't what was
  // asked for.
  EXPECT_EQ(yf::RunLength(o), yf::kMaxRunFrames);
  EXPECT_NE(yf::RunLengthProblem(o), "");
  // One frame past the most says the number exactly, not rounded to the limit.
  o.frames = yf::kMaxRunFrames + 1;
  // A 32-bit float would turn 100000001 into 100000000, and the message would then contradict
  // itself.
  EXPECT_EQ(yf::RunLengthProblem(o), "the run would be 100000001 frames, more than the 100000000 a run may have");
  o.frames = -1;
  o.seconds = 1;
  o.dt = 0;
  // With dt at 0 the quotient has no meaning, so the length is 0 and the problem text says why,
  // instead of a division by zero.
  EXPECT_EQ(yf::RunLength(o), 0);
  EXPECT_NE(yf::RunLengthProblem(o), "");
}

// One script that drives four widget types, calls operations directly and sends device events.
// Each widget has a target and an operation, so its effect is read from Target's Gadget. Three
// events are wrong on purpose; they must be reported without ending the run or holding back the
// events around them.
TEST_F(HeadlessRunnerTest, InputScriptDrivesWidgetsOperationsAndDevices) {
  const std::string scene = Write("panel.json", R"({"objects": [
    {"name": "Target", "components": [{"type": "Gadget"}]},
    {"name": "Canvas", "children": [
      {"name": "Bump", "components": [{"type": "Button", "target": "Target", "operation": "Bump"}]},
      {"name": "Hidden", "active": false,
       "components": [{"type": "Button", "target": "Target", "operation": "Bump"}]},
      {"name": "Switch", "components": [{"type": "Toggle", "target": "Target", "operation": "SetOn"}]},
      {"name": "Speed", "components": [{"type": "Slider", "target": "Target", "operation": "SetSpeed",
                                         "maxValue": 10}]},
      {"name": "Names", "components": [{"type": "Dropdown", "target": "Target", "operation": "Rename",
                                         "argument": "", "options": ["low", "high"]}]}]}]})");
  yf::InputScript script;
  std::vector<std::string> errors;
  // The streamed errors.front() is evaluated only when the assertion fails, and a failed Parse
  // leaves at least one error, so the empty list of a good parse isn't touched.
  ASSERT_TRUE(script.Parse(json::parse(R"({"events": [
      {"time": 0, "type": "click", "object": "Canvas/Bump"},
      {"frame": 3, "type": "click", "object": "Canvas/Bump"},
      {"time": 0.1, "type": "toggle", "object": "Canvas/Switch", "value": true},
      {"time": 0.1, "type": "slider", "object": "Canvas/Speed", "value": 4.5},
      {"time": 0.1, "type": "dropdown", "object": "Canvas/Names", "choice": "high"},
      {"time": 0.2, "type": "call", "object": "Target", "component": "Gadget", "operation": "Add", "argument": 100},
      {"time": 0.2, "type": "click", "object": "Canvas/Hidden"},
      {"time": 0.2, "type": "call", "object": "Nobody", "operation": "Bump"},
      {"time": 0.2, "type": "call", "object": "Target", "operation": "Add", "argument": "ten"},
      {"time": 0.3, "type": "controllerConnected", "name": "Pad"},
      {"time": 0.3, "type": "buttonDown", "key": 331},
      {"time": 0.3, "type": "touchDown", "id": 1, "position": [100, 200]},
      {"time": 0.3, "type": "virtualButtonDown", "name": "Fire"}
    ]})"), errors)) << errors.front();
  yf::HeadlessResult r = yf::RunHeadless(Options(scene), &script);
  ASSERT_TRUE(r.sceneLoaded) << (r.loadErrors.empty() ? "" : r.loadErrors.front());
  // The same script runs again from its start.
  EXPECT_EQ(yf::RunHeadless(Options(scene), &script).dump.dump(), r.dump.dump());
  // The Gadget starts with count 3, the two clicks on Bump add 1 each and the call adds 100. The
  // click on Hidden aims at the same operation, so a sum of 106 would mean that an inactive button
  // had been pressed.
  const json& g = r.dump["objects"]["Target"]["components"]["Gadget"];
  EXPECT_EQ(g["count"], 3 + 2 + 100);
  EXPECT_EQ(g["on"], true);
  EXPECT_EQ(g["speed"], 4.5);
  EXPECT_EQ(g["label"], "1");  // the dropdown passes its index, as text to a text operation
  EXPECT_EQ(r.dump["widgets"]["Canvas/Switch"]["Toggle"]["isOn"], true);
  // All three mistakes are due at 0.2 s, so they come in the order the script lists them. The
  // device events add no error, although this level has nothing that listens to them.
  ASSERT_EQ(r.scriptErrors.size(), 3u);
  EXPECT_EQ(r.scriptErrors[0], "click: 'Canvas/Hidden' is not shown");
  EXPECT_EQ(r.scriptErrors[1], "call: no object at 'Nobody'");
  EXPECT_EQ(r.scriptErrors[2], "call: Gadget.Add: the operation takes an int, got \"ten\"");
}

// Covers the three kinds of value a preference can hold: int, float and text. 0.25 is exact in
// binary, so it survives storage as a float and can be compared with equality.
TEST_F(HeadlessRunnerTest, InputScriptStoresPreferencesWhileTheLevelRuns) {
  const std::string scene = Write("empty.json", R"({"objects": [{"name": "Nothing"}]})");
  yf::InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.Parse(json::parse(R"([
      {"time": 0.1, "type": "preference", "key": "UnitCap", "value": 7},
      {"time": 0.1, "type": "preference", "key": "lookSense", "value": 0.25},
      {"time": 0.1, "type": "preference", "key": "Name", "value": "Yule"}
    ])"), errors)) << errors.front();
  yf::HeadlessResult r = yf::RunHeadless(Options(scene), &script);
  ASSERT_TRUE(r.sceneLoaded);
  EXPECT_TRUE(r.scriptErrors.empty());
  EXPECT_EQ(r.dump["preferences"]["UnitCap"], 7);
  EXPECT_EQ(r.dump["preferences"]["lookSense"], 0.25);
  EXPECT_EQ(r.dump["preferences"]["Name"], "Yule");
}

// CallOperation checks the JSON argument against the type the operation takes before it calls
// anything. The cases cover an int too large for 32 bits (3000000000 is above 2147483647), a
// fraction, a missing argument, a superfluous one and a number beyond the range of a float.
TEST_F(HeadlessRunnerTest, OperationCallsCheckTheirArgument) {
  engine::World world;
  engine::GameObject* o = world.scene().CreateObject("T");
  o->AddComponent<Gadget>();
  struct Case {
    // The name registered by reflection, as a script would give it. A null argument stands for a
    // call that passes none, so it suits Bump and is refused by Add.
    const char* operation;
    json argument;
    const char* problem;  // "" when the call goes through
  };
  const Case cases[] = {
      {"Add", 2, ""},
      {"Add", -2, ""},
      {"Add", 3000000000LL, "takes an int"},
      {"Add", 1.5, "takes an int"},
      {"Add", nullptr, "takes an int"},
      {"Bump", nullptr, ""},
      {"Bump", 1, "takes no argument"},
      {"SetSpeed", 2, ""},
      {"SetSpeed", 1e300, "takes a float"},
      {"SetOn", true, ""},
      {"SetOn", 1, "takes a bool"},
      {"Rename", "x", ""},
      {"Rename", 4, "takes a string"},
      {"Explode", nullptr, "has no operation Gadget.Explode"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const bool ok = yf::CallOperation(world, "T", "Gadget", c.operation, c.argument, problem);
    EXPECT_EQ(ok, *c.problem == 0) << c.operation << " " << c.argument.dump() << " -> " << problem;
    // An empty expected text is found in any string, so for the calls that go through this line
    // proves nothing and the check of the result above carries the case.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.operation << " -> " << problem;
  }
  // Only the accepted calls may show: 3 at the start, +2, -2 and one Bump make 4. Had 1.5 been cut
  // down to 1 and added, the count would be 5.
  EXPECT_EQ(o->GetComponent<Gadget>()->count, 3 + 2 - 2 + 1);
}

// A script that Parse must refuse, and a piece of the first error it must give. The texts are
// valid JSON, because json::parse would otherwise throw before the script parser saw them.
struct BadScript {
  const char* text;
  const char* error;
};

// Mistakes must come out of Parse, before a frame runs, so that a long run isn't spent on a
// misspelt field. Of the large numbers, 18446744073709551615 is 2^64 - 1 and would wrap to -1 in a
// signed 64-bit integer, while 4294967296 is 2^32 and would wrap to 0 in 32 bits, a perfectly
// plausible id or index.
TEST_F(HeadlessRunnerTest, InputScriptProblemsAreFoundBeforeTheRun) {
  const BadScript cases[] = {
      {R"({"event": []})", "expected {\"events\": [...]}"},
      {R"([{"type": "touchDown", "id": 0, "position": [1, 2]}])", "needs either \"time\""},
      {R"([{"time": 1, "frame": 2, "type": "touchUp", "id": 0}])", "needs either \"time\""},
      {R"([{"time": -1, "type": "touchUp", "id": 0}])", "needs either \"time\""},
      {R"([{"time": 0, "type": "swipe"}])", "unknown type 'swipe'"},
      {R"([{"time": 0, "type": "touchDown", "id": 0}])", "needs \"position\""},
      {R"([{"time": 0, "type": "touchDown", "id": 0, "position": [1]}])", "\"position\" must be [x, y]"},
      {R"([{"time": 0, "type": "buttonDown", "key": "A"}])", "\"key\" must be an int key code"},
      {R"([{"time": 0, "type": "axis", "name": "JoystickX", "value": 1, "controler": 0}])", "unknown field 'controler'"},
      {R"([{"time": 0, "type": "toggle", "object": "T", "value": 1}])", "\"value\" must be true or false"},
      {R"([{"time": 0, "type": "dropdown", "object": "D"}])", "needs \"value\" (an index) or \"choice\""},
      {R"([{"time": 0, "type": "call", "object": "T"}])", "needs \"operation\""},
      {R"([{"time": 0, "type": "preference", "key": 3, "value": 1}])", "\"key\" must be a preferences key"},
      {R"([{"time": 0, "type": "preference", "key": "UnitCap", "value": true}])", "must be an int, a float or a string"},
      // Numbers that would wrap or overflow in the type they are used as.
      {R"([{"frame": 18446744073709551615, "type": "touchUp", "id": 0}])", "needs either \"time\""},
      {R"([{"time": 0, "type": "touchUp", "id": 18446744073709551615}])", "\"id\" must be an int"},
      {R"([{"time": 0, "type": "buttonDown", "key": 4294967296}])", "\"key\" must be an int key code"},
      {R"([{"time": 0, "type": "buttonDown", "key": 1, "controller": 4294967296}])", "\"controller\" must be a controller index"},
      {R"([{"time": 0, "type": "touchDown", "id": 0, "position": [1e300, 0]}])", "\"position\" must be [x, y]"},
      {R"([{"time": 0, "type": "axis", "name": "JoystickX", "value": 1e300}])", "\"value\" must be a number"},
      {R"([{"time": 0, "type": "dropdown", "object": "D", "value": 4294967296}])", "\"value\" must be an int index"},
      {R"([{"time": 0, "type": "preference", "key": "UnitCap", "value": 4294967296}])", "must be an int, a float or a string"},
      {R"([{"time": 0, "type": "preference", "key": "Volume", "value": 1e300}])", "must be an int, a float or a string"},
      {R"([{"time": 0, "type": "keyDown", "key": 87}])", "\"key\" must be a key name"},
      {R"([{"time": 0, "type": "mouseMotion", "dx": 3}])", "needs \"dy\""},
      {R"([{"time": 0, "type": "focus", "value": 0}])", "\"value\" must be true or false"},
      {R"([{"time": 0, "type": "screenSize", "width": 0, "height": 720}])", "\"width\" must be pixels"},
      {R"({"events": [], "deltas": [0.016, 0]})", "each of \"deltas\" must be a frame delta above 0"},
      {R"({"events": [], "deltas": [2]})", "each of \"deltas\" must be a frame delta above 0"},
      {R"({"events": [], "recording": {"seed": -1}})", "\"recording\": \"seed\""},
      {R"({"events": [], "recorded": {}})", "expected {\"events\": [...]}"},
  };
  for (const auto& c : cases) {
    yf::InputScript script;
    std::vector<std::string> errors;
    EXPECT_FALSE(script.Parse(json::parse(c.text), errors)) << c.text;
    // Stops the test here when the list is empty, because the next line reads its first element.
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << c.text << " -> " << errors.front();
  }
}

// Events are kept in order of the frame and time they are due at, so a frame costs only what it
// applies; events due together still go in the order the script lists them.
TEST_F(HeadlessRunnerTest, EventsDueTogetherGoInListedOrderWhateverTheirFrameOrTime) {
  yf::InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.Parse(json::parse(R"([
      {"frame": 3, "type": "call", "object": "Nobody3", "operation": "Grumble"},
      {"time": 0, "type": "call", "object": "Nobody0", "operation": "Grumble"},
      {"frame": 1, "type": "call", "object": "NobodyF1", "operation": "Grumble"},
      {"frame": 3, "type": "call", "object": "Nobody3b", "operation": "Grumble"},
      {"time": 0.02, "type": "call", "object": "NobodyT", "operation": "Grumble"},
      {"frame": 2, "type": "call", "object": "Nobody2", "operation": "Grumble"}])"), errors));
  // An empty world makes every call fail, and each message names the object it looked for. The
  // list of problems is therefore a record of the order in which events were applied.
  engine::World world;
  for (int pass = 0; pass < 2; ++pass) {  // a rewound script runs the same way again
    script.Rewind();
    std::vector<std::string> applied;
    for (long frame = 1; frame <= 4; ++frame) {
      std::vector<std::string> problems;
      // Frame n starts at (n - 1) / 60 s. The event at 0.02 s isn't due in frame 2, which starts
      // at 0.0167 s, but it is in frame 3 at 0.0333 s, where it follows both frame 3 events
      // because the script lists it after them.
      script.ApplyDue(world, frame, (frame - 1) / 60.0, problems);
      for (const auto& p : problems) applied.push_back(std::to_string(frame) + " " + p);
    }
    EXPECT_EQ(applied, (std::vector<std::string>{"1 call: no object at 'Nobody0'", "1 call: no object at 'NobodyF1'",
                                                 "2 call: no object at 'Nobody2'", "3 call: no object at 'Nobody3'",
                                                 "3 call: no object at 'Nobody3b'", "3 call: no object at 'NobodyT'"}));
  }
}

// Two ways of failing to load are told apart: a level file with a bad component fills loadErrors,
// while an unknown scene name shows as a warning in the dump. Both leave sceneLoaded false, so
// that flag is the one to test.
TEST_F(HeadlessRunnerTest, ASceneThatDoesNotLoadIsReportedAndNothingRuns) {
  yf::AppOptions o = Options(Write("bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"));
  yf::HeadlessResult r = yf::RunHeadless(o);
  EXPECT_FALSE(r.sceneLoaded);
  EXPECT_EQ(r.framesRun, 0);
  ASSERT_EQ(r.loadErrors.size(), 1u);
  EXPECT_NE(r.loadErrors[0].find("bad.json: A: Nope: unknown component type 'Nope'"), std::string::npos);
  o.scene = "NoSuchShippedScene";
  r = yf::RunHeadless(o);
  EXPECT_FALSE(r.sceneLoaded);
  EXPECT_EQ(r.dump["warnings"][0]["message"], "LoadScene: 'NoSuchShippedScene' is not a scene of the game; nothing changes");
}

TEST_F(HeadlessRunnerTest, ARunKeepsItsWarningsToItsOwnLogAndEchoesAsItsCallerDoes) {
  engine::World caller;
  engine::Log::SetEcho(false);
  engine::Log::Warning("the caller's own");
  // Capture starts after the caller's own warning and before the run, so whatever the run prints
  // to stderr lands in echoed.
  testing::internal::CaptureStderr();
  const yf::HeadlessResult r = yf::RunHeadless(Options("NoSuchShippedScene"));
  const std::string echoed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(r.dump["warnings"].size(), 1u) << "the run's log starts empty";
  EXPECT_EQ(r.dump["warnings"][0]["message"], "LoadScene: 'NoSuchShippedScene' is not a scene of the game; nothing changes");
  EXPECT_EQ(echoed, "") << "a quiet caller's run is quiet";
  EXPECT_TRUE(engine::Log::Contains("the caller's own")) << "the run leaves the caller's log alone";
  // The run's warning is in its dump but not here, so the log reached through engine::Log is the
  // caller's again once RunHeadless has returned.
  EXPECT_FALSE(engine::Log::Contains("is not a scene of the game"));
}

// Does, on call, each thing the trace records.
class Stagehand : public engine::Component {
 public:
  engine::TemplateRef puff;
  // Needs a level that names an existing template in puff, since the reference is followed without
  // a check.
  void Spawn() { scene().Instantiate(*puff.Get(), {0, 0, 0}, {1, 0, 0, 0}); }
  void SlowDown() { world().SetTimeScale(0.5f); }
  void Grumble() { engine::Log::Warning("the stage is cold"); }
  // Has to run before the level is loaded, or the level would fail with an unknown component type.
  // The names given here are the ones that levels use for fields and scripts use for operations.
  static void Register() {
    engine::Reflect<Stagehand>("Stagehand")
        .Field("puff", &Stagehand::puff)
        .Operation("Spawn", &Stagehand::Spawn)
        .Operation("SlowDown", &Stagehand::SlowDown)
        .Operation("Grumble", &Stagehand::Grumble);
  }
};

// The script makes Hand cause one thing of each kind at known frames, and the trace must list
// exactly those, in order. Twenty frames are enough even at half speed: 20 / 120 s is 0.167 s,
// well past the 0.083 s at which Puff is due to go.
TEST_F(HeadlessRunnerTest, TraceRecordsCreationDestructionTimeScaleAndWarnings) {
  Stagehand::Register();
  const std::string scene = Write("stage.json", R"({
    "templates": [{"name": "Puff", "tag": "Effect", "components": [{"type": "DestroyByTime", "destroyTime": 0.05}]}],
    "objects": [{"name": "Hand", "components": [{"type": "Stagehand", "puff": "Puff"}]}]})");
  yf::InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.Parse(json::parse(R"([
      {"frame": 2, "type": "call", "object": "Hand", "operation": "Spawn"},
      {"frame": 4, "type": "call", "object": "Hand", "operation": "SlowDown"},
      {"frame": 5, "type": "call", "object": "Hand", "operation": "Grumble"}])"), errors));
  yf::AppOptions o = Options(scene);
  o.frames = 20;
  const yf::HeadlessResult r = yf::RunHeadless(o, &script, nullptr, /*keepTrace=*/true);
  ASSERT_TRUE(r.sceneLoaded);
  std::vector<std::string> kinds;
  // Flattens each entry to its kind plus whichever of object, scene, message or value it carries;
  // absent keys add an empty text. That lets one comparison cover the kind, the order and the
  // number of entries.
  for (const auto& e : r.trace) kinds.push_back(e["event"].get<std::string>() + " " + e.value("object", "") +
                                               e.value("scene", "") + e.value("message", "") +
                                               (e.contains("value") ? e["value"].dump() : ""));
  EXPECT_EQ(kinds, (std::vector<std::string>{"sceneLoaded stage", "created Puff", "timeScale 0.5",
                                              "warning the stage is cold", "destroyed Puff"}));
  EXPECT_EQ(r.trace[1]["frame"], 1);  // applied before frame 2 runs
  EXPECT_EQ(r.trace[1]["tag"], "Effect");
  EXPECT_EQ(r.trace[3]["frame"], 4);
  // Puff started in frame 2 at 2/60 s; its 0.05 s on the game clock run at half speed after frame 4.
  EXPECT_GT(r.trace[4]["time"].get<double>(), 2.0 / 60 + 0.05 - 1e-6);
  size_t lines = 0;
  // Adds 1 for each newline: the trace text holds one line per entry, the last one ended too.
  for (char ch : r.traceText) lines += ch == '\n';
  EXPECT_EQ(lines, r.trace.size());
  EXPECT_EQ(r.dump["warnings"][0]["message"], "the stage is cold");
  EXPECT_EQ(r.dump["time"]["timeScale"], 0.5);
}

// A recorded desktop session: its scene, seed, screen and frame deltas come with it, and its
// keys and mouse go through the same desktop adapter as in the window.
TEST_F(HeadlessRunnerTest, ARecordedSessionRunsItsOwnDeltasSceneAndKeys) {
  yf::InputScript script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.Parse(json::parse(R"({
    "recording": {"scene": "MainMenu", "seed": 7, "screen": [800, 600], "desktop": true},
    "deltas": [0.02, 0.05, 0.03, 0.1],
    "events": [{"frame": 2, "type": "keyDown", "key": "Escape"}, {"frame": 3, "type": "keyUp", "key": "Escape"},
               {"frame": 3, "type": "mouseMotion", "dx": 4, "dy": 2}, {"frame": 4, "type": "focus", "value": false}]})"),
                           errors));
  EXPECT_TRUE(errors.empty());
  // Options() isn't used here because it sets a scene and 30 frames. Left unset, the scene comes
  // from the recording and the length from its four deltas, which add up to 0.2 s.
  yf::AppOptions options;
  options.dataDir = (dir / "data").string();
  const yf::HeadlessResult r = yf::RunHeadless(options, &script);
  ASSERT_TRUE(r.sceneLoaded) << (r.loadErrors.empty() ? "" : r.loadErrors.front());
  EXPECT_EQ(r.dump["scene"], "MainMenu");
  EXPECT_TRUE(r.scriptErrors.empty());
  EXPECT_EQ(r.framesRun, 4);
  EXPECT_NEAR(r.dump["time"]["realTime"].get<double>(), 0.2, 1e-6);
  // Given a length, the run keeps to it; frames past the recording take --dt.
  options.frames = 6;
  const yf::HeadlessResult longer = yf::RunHeadless(options, &script);
  EXPECT_EQ(longer.framesRun, 6);
  // Frames 5 and 6 have no recorded delta and take options.dt, so at 1/60 s the clock ends near
  // 0.2333 s.
  EXPECT_NEAR(longer.dump["time"]["realTime"].get<double>(), 0.2 + 2 * double(options.dt), 1e-6);
}

}  // namespace
}  // namespace yftest
