// Start, frame steps and destruction of components, as the frame order promises them.
#include <gtest/gtest.h>

#include "support/world_fixture.h"

using engine::GameObject;
using yftest::Recorder;

namespace {

std::vector<std::string> Take() {
  auto j = Recorder::Journal();
  Recorder::Journal().clear();
  return j;
}

// Copies a template during its frame step, once.
class Spawner : public engine::Component {
 public:
  engine::TemplateRef what;
  GameObject* spawned = nullptr;
  void Update() {
    if (!spawned && what) {
      spawned = scene().Instantiate(*what.Get(), {0, 0, 0}, engine::IdentityRotation());
      Recorder::Journal().push_back("spawned");
    }
  }
};

class LifecycleTest : public yftest::WorldFixture {
 protected:
  LifecycleTest() { Recorder::Journal().clear(); }
  Recorder* AddRecorder(GameObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(LifecycleTest, StartRunsBeforeFirstFrameStepAndNotInsideTheCreatingCall) {
  GameObject* o = Create("a");
  AddRecorder(o, "a");
  EXPECT_EQ(Take(), (std::vector<std::string>{"rec:enable"}));  // no start inside AddComponent
  Step();
  const auto j = Take();
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "a:start");
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:start"), 1);
  EXPECT_LT(std::find(j.begin(), j.end(), "a:start"), std::find(j.begin(), j.end(), "a:update"));
  Step();
  const auto k = Take();
  EXPECT_EQ(std::count(k.begin(), k.end(), "a:start"), 0);
}

TEST_F(LifecycleTest, CopyCreatedDuringFrameStepStartsInTheNextFrame) {
  GameObject* t = scene().CreateTemplate("T");
  AddRecorder(t, "copy");
  GameObject* s = Create("spawner");
  s->AddComponent<Spawner>()->what = t;
  Step();  // spawner starts, updates and spawns
  auto j = Take();
  auto spawned = std::find(j.begin(), j.end(), "spawned");
  ASSERT_NE(spawned, j.end());
  EXPECT_EQ(std::find(spawned, j.end(), "copy:start"), j.end());
  EXPECT_EQ(std::find(spawned, j.end(), "copy:update"), j.end());
  Step();
  j = Take();
  EXPECT_EQ(j.front(), "copy:start");
}

TEST_F(LifecycleTest, DestructionTakesEffectAtEndOfFrameAndTheDyingObjectStillGetsCalls) {
  GameObject* killer = Create("killer");
  GameObject* victim = Create("victim");
  AddRecorder(victim, "v");
  Step();
  Take();
  engine::ObjectHandle h = victim;
  world.Destroy(victim);
  world.Destroy(victim);  // twice is harmless
  EXPECT_TRUE(h);         // still there until the end of the frame
  Step();
  const auto j = Take();
  EXPECT_NE(std::find(j.begin(), j.end(), "v:update"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "v:gui"), j.end());
  EXPECT_EQ(j.back(), "v:destroy");
  EXPECT_EQ(std::count(j.begin(), j.end(), "v:destroy"), 1);
  EXPECT_FALSE(h);
  EXPECT_EQ(h.Get(), nullptr);
  EXPECT_EQ(scene().objects().size(), 1u);
  EXPECT_EQ(scene().objects()[0].get(), killer);
}

TEST_F(LifecycleTest, ChildrenGoWithTheirParentAndDelayedDestroyWaitsOnTheGameClock) {
  GameObject* parent = Create("p");
  GameObject* child = Create("c", parent);
  engine::ObjectHandle hp = parent, hc = child;
  world.Destroy(parent, 0.5f);
  StepSeconds(0.45);
  EXPECT_TRUE(hp);
  StepSeconds(0.1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
}

TEST_F(LifecycleTest, DeactivationLeavesTheListsAndReactivationRejoinsWithoutNewStart) {
  GameObject* o = Create("o");
  AddRecorder(o, "o");
  Step();
  Take();
  o->SetActive(false);
  Step(2);
  auto j = Take();
  EXPECT_EQ(j, (std::vector<std::string>{"o:disable"}));
  o->SetActive(true);
  Step();
  j = Take();
  EXPECT_EQ(j.front(), "o:enable");
  EXPECT_EQ(std::count(j.begin(), j.end(), "o:start"), 0);
  EXPECT_NE(std::find(j.begin(), j.end(), "o:update"), j.end());
}

TEST_F(LifecycleTest, AnInactiveParentKeepsItsChildrenOutOfTheFrame) {
  GameObject* parent = Create("p");
  parent->SetActive(false);
  GameObject* child = Create("c", parent);
  AddRecorder(child, "c");
  Step(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  Step();
  const auto j = Take();
  EXPECT_EQ(j[0], "c:enable");
  EXPECT_EQ(j[1], "c:start");
}

// A component that tries to create an object from its destroy callback.
class Respawner : public engine::Component {
 public:
  static inline GameObject* created = nullptr;
  static inline bool ran = false;
  void OnDestroy() {
    ran = true;
    created = scene().CreateObject("respawned");
  }
};

TEST_F(LifecycleTest, UnloadingDestroysEverythingAndRefusesNewObjects) {
  Create("r")->AddComponent<Respawner>();
  AddRecorder(Create("x"), "x");
  Step();
  Take();
  world.SetScene(std::make_unique<engine::Scene>("Next"));
  EXPECT_TRUE(Respawner::ran);
  EXPECT_EQ(Respawner::created, nullptr);  // refused during the unload
  const auto j = Take();
  EXPECT_NE(std::find(j.begin(), j.end(), "x:destroy"), j.end());
  EXPECT_TRUE(world.scene().objects().empty());
  EXPECT_EQ(world.scene().name(), "Next");
}

}  // namespace
