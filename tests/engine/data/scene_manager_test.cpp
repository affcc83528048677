/*
 * Runs a SceneManager as a service of a real world, over a scratch assets folder, so scenes are
 * read from files on disk. LoadSceneNow changes the scene at once and returns whether it worked,
 * while LoadScene and ReloadScene leave a request that is carried out when the world steps. Tests
 * therefore ask, step, and then look objects up afresh, because pointers into the unloaded scene
 * are no longer valid. Two small components act from OnDestroy to check what a scene may still do
 * while it is being unloaded.
 */
#include "engine/data/scene_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/storage/preferences.h"
#include "engine/data/level_data_types.h"
#include "engine/storage/scratch_dir.h"

namespace yftest {
namespace {

namespace fs = std::filesystem;

// A throw-away assets folder with a few scenes and a shared template file.
class SceneManagerTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so it is cleared here to keep one test's messages from
  // satisfying another's checks. Scene files can also be added after the manager exists, as the
  // tests with Litter.json and Clingy.json do.
  SceneManagerTest() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    RegisterLevelDataTypes();
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "templates");
    // Puff is not defined in this file; it comes from the included effects.json, so Hero's spawn
    // resolves only once the includes have been read.
    Write("scenes/Alpha.json", R"({"objects": [
        {"name": "Hero", "position": [1, 0, 0], "components": [{"type": "Gadget", "count": 7, "spawn": "Puff"}]},
        {"name": "Rock", "components": [{"type": "Gadget"}]}],
      "include": ["templates/effects.json"]})");
    Write("scenes/Beta.json", R"({"objects": [{"name": "Other"}]})");
    Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Gadget", "count": "many"}]}]})");
    // This file and more.json include each other, and Spark over there refers to Puff here.
    // Loading has to read each file once and resolve references after both are in.
    Write("templates/effects.json", R"({"templates": [
        {"name": "Puff", "components": [{"type": "Gadget", "count": 1, "buddy": "Puff/Smoke", "spawn": "Ember"}],
         "children": [{"name": "Smoke"}]},
        {"name": "Ember"}],
      "include": ["templates/more.json"]})");
    Write("templates/more.json", R"({"templates": [{"name": "Spark", "components": [{"type": "Gadget", "drops": ["Puff"]}]}],
      "include": ["templates/effects.json"]})");
    // A well-formed scene that lies outside the scenes folder. It makes the refusal of
    // "../outside" meaningful: the name itself is turned down, not merely a file that can't be
    // found.
    Write("outside.json", R"({"objects": [{"name": "Sneaky"}]})");
    // The world owns the service; `manager` is a plain pointer that stays valid as long as the
    // world keeps it.
    manager = &world.AddService(std::make_unique<engine::SceneManager>(world, assets.string()));
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // anything reads it. The folder must exist already, as opening a stream does not create it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(assets / name) << text; }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
  }
  // Searches the scene that is current at the time of the call, so the result must not be kept
  // across a scene change.
  engine::GameObject* Find(const char* path) { return world.scene().FindByPath(path); }

  // Members are built in this order and destroyed in reverse: `assets` needs the path of
  // `scratch`, and the world with its services is gone before `scratch` is.
  yftest::ScratchDir scratch;
  const fs::path assets{scratch.path()};
  engine::World world;
  engine::SceneManager* manager = nullptr;
};

TEST_F(SceneManagerTest, LoadsAShippedSceneWithSharedTemplates) {
  ASSERT_TRUE(manager->LoadSceneNow("Alpha")) << engine::FormatErrors(manager->lastErrors());
  EXPECT_EQ(manager->currentSceneName(), "Alpha");
  ASSERT_NE(Find("Hero"), nullptr);
  EXPECT_EQ(Find("Hero")->GetComponent<Gadget>()->spawn.Get(), world.scene().FindTemplate("Puff"));
  // References inside shared template files resolve too, within and across files.
  engine::GameObject* puff = world.scene().FindTemplate("Puff");
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->GetComponent<Gadget>()->buddy.Get(), puff->FindChild("Smoke"));
  EXPECT_EQ(puff->GetComponent<Gadget>()->spawn.Get(), world.scene().FindTemplate("Ember"));
  ASSERT_NE(world.scene().FindTemplate("Spark"), nullptr);
  EXPECT_EQ(world.scene().FindTemplate("Spark")->GetComponent<Gadget>()->drops.at(0).Get(), puff);
  EXPECT_EQ(world.scene().templates().size(), 3u);  // each file once, though they include each other
  // Broken is listed although it can't be loaded: the list goes by the files in the scenes folder,
  // not by whether their contents are valid.
  EXPECT_EQ(manager->shippedScenes(), (std::vector<std::string>{"Alpha", "Beta", "Broken"}));
}

TEST_F(SceneManagerTest, ChangesSceneAtTheEndOfTheFrame) {
  ASSERT_TRUE(manager->LoadSceneNow("Alpha"));
  // A handle, not a pointer, since it can still be tested after its object is destroyed: it then
  // converts to false.
  engine::ObjectHandle hero = Find("Hero");
  manager->LoadScene("Beta");
  EXPECT_EQ(manager->currentSceneName(), "Alpha");  // still running this frame
  EXPECT_TRUE(hero);
  Step();
  EXPECT_EQ(manager->currentSceneName(), "Beta");
  EXPECT_FALSE(hero);  // unloading destroyed everything
  EXPECT_NE(Find("Other"), nullptr);
}

// Names that are not shipped scenes are refused with a warning, and nothing changes.
TEST_F(SceneManagerTest, RefusesNamesThatAreNotShippedScenes) {
  ASSERT_TRUE(manager->LoadSceneNow("Alpha"));
  // Among these are a name in the wrong letter case, which some file systems would open all the
  // same, paths with either kind of slash, a name with its extension, and one with a line break.
  const char* refused[] = {"", "Gamma", "alpha", "../outside", "..", "scenes/Beta", "Beta/", "\\Beta",
                           "..\\outside", "Alpha.json", "/tmp/x", "Be\nta"};
  for (const char* name : refused) {
    // Without this, the warning about an earlier name would satisfy the check for the current one.
    engine::Log::Clear();
    manager->LoadScene(name);
    Step();
    EXPECT_EQ(manager->currentSceneName(), "Alpha") << name;
    EXPECT_NE(Find("Hero"), nullptr) << name;
    EXPECT_TRUE(engine::Log::Contains("is not a scene of the game")) << name;
    EXPECT_FALSE(manager->IsShippedScene(name)) << name;
  }
  EXPECT_TRUE(manager->IsShippedScene("Beta"));
}

TEST_F(SceneManagerTest, ABrokenSceneLeavesThePreviousOneRunning) {
  ASSERT_TRUE(manager->LoadSceneNow("Alpha"));
  engine::ObjectHandle hero = Find("Hero");
  // Broken passes the name check, as its file exists, and fails when its contents are read. The
  // new scene must load completely before the old one is unloaded, or Hero would be gone by now.
  manager->LoadScene("Broken");
  Step();
  EXPECT_EQ(manager->currentSceneName(), "Alpha");
  EXPECT_TRUE(hero);
  EXPECT_TRUE(engine::Log::Contains("Broken.json: X: Gadget.count: expected int, got string"));
  EXPECT_TRUE(engine::Log::Contains("scene 'Broken' was not loaded"));
  ASSERT_EQ(manager->lastErrors().size(), 1u);
}

TEST_F(SceneManagerTest, ReloadResetsEveryObjectAndKeepsThePreferences) {
  auto& prefs = world.AddService(std::make_unique<engine::Preferences>(nullptr));
  ASSERT_TRUE(manager->LoadSceneNow("Alpha"));
  Step();
  // Change everything a running game can change.
  engine::GameObject* hero = Find("Hero");
  hero->GetComponent<Gadget>()->count = 99;
  hero->transform().SetPosition({9, 9, 9});
  hero->SetActive(false);
  world.Destroy(Find("Rock"));
  world.scene().CreateObject("Newcomer");
  world.scene().Instantiate(*world.scene().FindTemplate("Puff"));
  prefs.SetInt("HighScore", 1200);
  Step();
  ASSERT_EQ(Find("Rock"), nullptr);

  manager->ReloadScene();
  Step();
  EXPECT_EQ(manager->currentSceneName(), "Alpha");
  // Just Hero and Rock, as in the file: Newcomer and the copy of Puff went with the old scene.
  ASSERT_EQ(world.scene().objects().size(), 2u);
  engine::GameObject* fresh = Find("Hero");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_EQ(fresh->GetComponent<Gadget>()->count, 7);
  EXPECT_EQ(fresh->transform().position(), engine::Vec3(1, 0, 0));
  EXPECT_NE(Find("Rock"), nullptr);
  EXPECT_EQ(Find("Newcomer"), nullptr);
  // Services belong to the world and not to the scene, so the score outlives the reload.
  EXPECT_EQ(world.Service<engine::Preferences>()->GetInt("HighScore", 0), 1200);
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
  ASSERT_TRUE(manager->LoadSceneNow("Alpha"));
  manager->LoadScene("Beta");
  // Replaces the pending request for Beta. The current scene is still Alpha at this point, so
  // Alpha is what gets reloaded.
  manager->ReloadScene();
  Step();
  EXPECT_EQ(manager->currentSceneName(), "Alpha");
  EXPECT_NE(Find("Hero"), nullptr);
}

// The world starts with a scene that came from no file, so there is nothing to read again; the
// request is logged and Handmade stays.
TEST_F(SceneManagerTest, ReloadWithoutASceneFileChangesNothing) {
  world.scene().CreateObject("Handmade");
  manager->ReloadScene();
  Step();
  EXPECT_NE(Find("Handmade"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("ReloadScene"));
}

// A component that tries to leave something behind when it is destroyed.
class Litterbug : public engine::Component {
 public:
  // Static, because the component no longer exists when the test reads the count. It keeps its
  // value between scenes, so a test has to reset it first.
  static inline int destroyed = 0;
  void OnDestroy() {
    ++destroyed;
    scene().CreateObject("Litter");
  }
  static void Register() { engine::Reflect<Litterbug>("Litterbug"); }
};

TEST_F(SceneManagerTest, UnloadingRunsDestroyCallbacksButCreatesNothing) {
  Litterbug::Register();
  Write("scenes/Litter.json", R"({"objects": [{"name": "Bug", "components": [{"type": "Litterbug"}]}]})");
  ASSERT_TRUE(manager->LoadSceneNow("Litter"));
  Step();
  // Reset just before the change, so that the count covers the unloading alone.
  Litterbug::destroyed = 0;
  manager->LoadScene("Beta");
  Step();
  EXPECT_EQ(Litterbug::destroyed, 1);
  // Only Beta's Other is left: the object asked for in OnDestroy did not slip into the new scene.
  EXPECT_EQ(world.scene().objects().size(), 1u);
  EXPECT_EQ(Find("Litter"), nullptr);
}

// Asks for its own scene again as it is destroyed.
class Clingy : public engine::Component {
 public:
  void OnDestroy() {
    if (auto* scenes = world().Service<engine::SceneManager>()) scenes->LoadScene("Clingy");
  }
  static void Register() { engine::Reflect<Clingy>("Clingy"); }
};

TEST_F(SceneManagerTest, ASceneChangeAskedForWhileUnloadingIsRefusedAndLaterOnesWork) {
  Clingy::Register();
  Write("scenes/Clingy.json", R"({"objects": [{"name": "Hanger", "components": [{"type": "Clingy"}]}]})");
  ASSERT_TRUE(manager->LoadSceneNow("Clingy"));
  Step();
  manager->LoadScene("Beta");
  Step();
  EXPECT_EQ(manager->currentSceneName(), "Beta");
  EXPECT_TRUE(engine::Log::Contains("asked for while a scene changes"));
  // A second step, because a request that had been queued instead of refused would bring Clingy
  // back in this frame.
  Step();
  EXPECT_EQ(manager->currentSceneName(), "Beta");
  // The refusal ends with the change that caused it, so later requests work again.
  manager->LoadScene("Alpha");
  Step();
  EXPECT_EQ(manager->currentSceneName(), "Alpha");
}

}  // namespace
}  // namespace yftest
