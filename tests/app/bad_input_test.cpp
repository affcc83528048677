// Hostile or unlucky input to the headless runner and the scenario checker: every case ends
// with a clear exit code and message, and whatever output was asked for is valid JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/headless_runner.h"
#include "app/register_types.h"
#include "app/scenario.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace yftest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class BadInputTest : public ::testing::Test {
 protected:
  BadInputTest() {
    engine::Log::SetEcho(false);
    yf::RegisterAllTypes();
    dir = fs::temp_directory_path() /
          ("yf-bad-input-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  ~BadInputTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    engine::Log::SetEcho(true);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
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
    const json dump = json::parse(dumpText, nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << dumpText;
    std::istringstream trace(Read("trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
      EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded()) << line;
    }
    std::vector<std::string> warnings;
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
  fs::path dir;
};

const std::string kReplacement = "\xEF\xBF\xBD";

TEST_F(BadInputTest, ASceneFileOfOneNonUtf8ByteIsRefusedAndTheOutputsStayJson) {
  const yf::AppOptions o = Options(Write("odd.json", "\x91"));
  EXPECT_EQ(yf::RunHeadlessCommand(o), 3);
  CheckOutputs();
}

TEST_F(BadInputTest, ASceneNameWithANonUtf8ByteIsRefusedAndTheOutputsStayJson) {
  const yf::AppOptions o = Options("Snow\xFF" "Arena");
  EXPECT_EQ(yf::RunHeadlessCommand(o), 3);
  EXPECT_TRUE(AnyContains(CheckOutputs(), "Snow" + kReplacement + "Arena"));
}

TEST_F(BadInputTest, AControlsLineWithANonUtf8ByteWarnsAndTheOutputsStayJson) {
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
  const std::string scenario =
      Write("odd.scenario.json", R"({"scene": "odd.json", "frames": 1, "loadErrors": ["malformed JSON"]})");
  EXPECT_EQ(yf::CheckScenarioCommand(scenario, Options("")), 0);
  CheckOutputs();
}

}  // namespace
}  // namespace yftest
