#pragma once
// The game's shipped level data (assets/): a shipped scene as it loads, level data from text that
// includes one of the shipped template files, and a world playing such level data.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.h"
#include "engine/core/engine.h"
#include "engine/data/scene_loader.h"
#include "engine/storage/preferences.h"

namespace yftest {

// assets/scenes/NAME.json with its templates.
inline engine::LoadResult LoadShippedScene(const std::string& name) {
  yf::RegisterAllTypes();
  engine::LoadOptions options;
  options.assetsDir = YF_ASSETS_DIR;
  return engine::LoadSceneFile(std::string(YF_ASSETS_DIR) + "/scenes/" + name + ".json", options);
}

// `objects` is the inside of the level's object list; the level file is called "yard.json".
inline engine::LoadResult LoadWithShippedTemplates(const std::string& templateFile, const std::string& objects) {
  engine::Log::SetEcho(false);
  yf::RegisterAllTypes();
  engine::LoadOptions options;
  options.assetsDir = YF_ASSETS_DIR;
  return engine::LoadSceneText(R"({"include": [")" + templateFile + R"("], "objects": [)" + objects + "]}",
                               "yard.json", options);
}

class ShippedTemplatesWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  // Plays the level at the easy difficulty for one frame.
  void Play(const std::string& templateFile, const std::string& objects) {
    engine::LoadResult r = LoadWithShippedTemplates(templateFile, objects);
    ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
    world.AddService(std::make_unique<engine::Preferences>(nullptr)).SetInt("Difficulty", 0);
    world.SetScene(std::move(r.scene));
    world.Step(kDt);
  }
  engine::GameObject* Find(const std::string& path) { return world.scene().FindByPath(path); }

  engine::World world;
};

}  // namespace yftest
