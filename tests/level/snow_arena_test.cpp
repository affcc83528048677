// The snow arena is the game's level: it loads cleanly, holds every kind of component the game
// registers (a new kind fails here until the level uses it), and covers the square that units
// and generators wander in.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "support/shipped_data.h"

namespace {

// Kinds that belong to the main menu, not to a level.
const std::set<std::string> kMenuOnlyKinds = {"MainMenu",    "ConfigureControls", "DesktopSettings",
                                               "AttractMode", "SceneSwitch",       "Slider",
                                               "Dropdown",    "CrosshairSettings", "GraphicsSettings",
                                               "FallingSnow", "ControlsSettings",  "DisplaySettings"};

engine::LoadResult LoadArena() { return yftest::LoadShippedScene("SnowArena"); }

// The game's kinds live in the namespaces yf and engine; helper kinds that other tests of this
// program register live in their own or anonymous namespaces.
bool IsGameKind(const engine::ComponentType& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.cppType.name(), nullptr, nullptr, &status),
                                              std::free);
  if (status != 0) return false;
  const std::string n = name.get();
  return (n.rfind("yf::", 0) == 0 || n.rfind("engine::", 0) == 0) && n.find("anonymous namespace") == std::string::npos;
}

void CollectKinds(const engine::GameObject& object, std::set<std::string>& kinds) {
  for (const auto& c : object.components()) kinds.insert(c->type().name);
  for (const engine::GameObject* child : object.children()) CollectKinds(*child, kinds);
}

TEST(SnowArena, LoadsWithoutProblems) {
  engine::LoadResult r = LoadArena();
  EXPECT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
}

TEST(SnowArena, HoldsEveryKindOfComponentTheGameRegisters) {
  engine::LoadResult r = LoadArena();
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
  std::set<std::string> inLevel;
  for (const engine::GameObject* root : r.scene->roots()) CollectKinds(*root, inLevel);
  for (const engine::GameObject* t : r.scene->templates()) CollectKinds(*t, inLevel);

  std::set<std::string> missing;
  for (const engine::ComponentType* type : engine::ComponentRegistry::All()) {
    if (!IsGameKind(*type) || kMenuOnlyKinds.count(type->name)) continue;
    if (!inLevel.count(type->name)) missing.insert(type->name);
  }
  std::string list;
  for (const std::string& k : missing) list += " " + k;
  EXPECT_TRUE(missing.empty()) << "kinds of component the arena lacks:" << list;
  for (const std::string& k : kMenuOnlyKinds) {
    EXPECT_TRUE(engine::ComponentRegistry::Find(k)) << k << " is no longer registered; drop it from the list";
  }
}

TEST(SnowArena, HasOneMainCameraAndTheTaggedObjectsTheRulesUse) {
  engine::LoadResult r = LoadArena();
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
  int cameras = 0;
  std::set<std::string> tags;
  for (const auto& o : r.scene->objects()) {
    tags.insert(o->tag);
    for (const auto& c : o->components()) cameras += c->type().name == "Camera";
  }
  EXPECT_EQ(cameras, 1);
  EXPECT_NE(r.scene->FindByPath("Player/Main Camera"), nullptr);
  for (const char* tag : {"Player", "UserInterface", "Wall", "Water", "Platform"}) {
    EXPECT_TRUE(tags.count(tag)) << "no object tagged " << tag;
  }
}

// The HUD's dialogs come in hidden: a level never shows its pause, game-over or reward panel in
// its first frame, before the HUD's start step would hide them.
TEST(SnowArena, LevelsLoadWithTheirDialogsHidden) {
  yf::RegisterAllTypes();
  engine::LoadOptions options;
  options.assetsDir = YF_ASSETS_DIR;
  for (const std::string& file : {std::string(YF_ASSETS_DIR) + "/scenes/SnowArena.json",
                                 std::string(YF_TEST_FIXTURES_DIR) + "/window_yard.json"}) {
    engine::LoadResult r = engine::LoadSceneFile(file, options);
    ASSERT_TRUE(r.ok()) << file << ": " << engine::FormatErrors(r.errors);
    for (const char* path : {"HUD/PauseMenu", "HUD/GameOverDialog", "HUD/RewardCanvas"}) {
      const engine::GameObject* panel = r.scene->FindByPath(path);
      ASSERT_NE(panel, nullptr) << file << ": " << path;
      EXPECT_FALSE(panel->activeInHierarchy()) << file << ": " << path;
    }
  }
}

// Units and generators wander to points within 180 of the middle on x and z.
TEST(SnowArena, TheNavigationMeshCoversTheWanderSquare) {
  engine::LoadResult r = LoadArena();
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
  engine::World world;
  world.AddService(std::make_unique<engine::Physics>());
  engine::Navigation& nav = world.AddService(std::make_unique<engine::Navigation>());
  world.SetScene(std::move(r.scene));
  ASSERT_TRUE(nav.BuildNavMesh(world.scene()));
  for (float x : {-180.0f, -90.0f, 0.0f, 90.0f, 180.0f}) {
    for (float z : {-180.0f, -90.0f, 0.0f, 90.0f, 180.0f}) {
      engine::Vec3 p;
      ASSERT_TRUE(nav.NearestPoint({x, 0, z}, 4, p)) << x << ", " << z;
      EXPECT_LT(std::hypot(p.x - x, p.z - z), 4.0f) << x << ", " << z;
      EXPECT_NEAR(p.y, 0, 1.5f) << x << ", " << z;
    }
  }
}

}  // namespace
