// The example scene of docs/level-data.md loads with the game's real component types, and its
// widget binding works, so the documentation cannot drift from the loader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "app/register_types.h"
#include "engine/core/engine.h"
#include "engine/data/scene_loader.h"

namespace yftest {
namespace {

// Cuts the first json code block out of the document. The opening fence and its newline are 8
// characters, hence start + 8. A file that does not open reads as empty text, finds no fence and
// gives an empty result, which the caller asserts against. With no closing fence, substr clamps
// the huge length to the end of the text.
std::string DocExample() {
  std::ifstream in(std::string(YF_ASSETS_DIR) + "/../docs/level-data.md");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string doc = ss.str();
  const size_t start = doc.find("```json\n");
  if (start == std::string::npos) return {};
  const size_t end = doc.find("```", start + 8);
  return doc.substr(start + 8, end - start - 8);
}

TEST(LevelDataDoc, TheExampleSceneLoadsAndItsButtonCallsItsOperation) {
  engine::Log::SetEcho(false);
  yf::RegisterAllTypes();
  const std::string text = DocExample();
  ASSERT_FALSE(text.empty());
  engine::LoadResult r = engine::LoadSceneText(text, "level-data.md", {});
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);

  const std::string path = ::testing::TempDir() + "yf_doc_example.json";
  // The unnamed stream closes at the end of this statement, so the whole text is on disk before
  // RunHeadless opens it by path.
  std::ofstream(path) << text;
  yf::AppOptions o;
  o.scene = path;
  o.frames = 10;
  o.dataDir = ::testing::TempDir() + "yf_doc_example_data";
  yf::InputScript script;
  std::vector<std::string> errors;
  // Frame 5 of 10 leaves frames on both sides of the click, to load before it and act after it.
  ASSERT_TRUE(script.Parse(nlohmann::json::parse(R"([{"frame": 5, "type": "click", "object": "Canvas/Refill"}])"), errors));
  const yf::HeadlessResult run = yf::RunHeadless(o, &script);
  ASSERT_TRUE(run.sceneLoaded);
  EXPECT_EQ(run.scriptErrors, std::vector<std::string>{});
  EXPECT_GT(run.dump["objects"]["Player/Main Camera/Gun"]["components"]["Weapon"]["defaultAmmo"].get<int>(), 50);
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace yftest
