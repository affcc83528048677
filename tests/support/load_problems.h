#pragma once
// Loads level data from text and lists its problems as "object path: Component.field", the way
// the level-limit tests compare them; a scene that loads has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/data/scene_loader.h"

namespace yftest {

inline std::vector<std::string> LoadProblems(const std::string& sceneText) {
  yf::RegisterAllTypes();
  engine::LoadResult r = engine::LoadSceneText(sceneText, "limits.json", {});
  std::vector<std::string> out;
  for (const auto& e : r.errors) out.push_back(e.objectPath + ": " + e.field);
  EXPECT_EQ(r.ok(), out.empty());
  return out;
}

}  // namespace yftest
