// Start, frame steps and destruction of components, as the frame order promises them.
#include <gtest/gtest.h>

#include "support/world_fixture.h"

using engine::GameObject;
using yftest::Recorder;

namespace {

// Hands over the entries since the last call and empties the journal. The auto variable is a copy,
// not a reference, so clearing does not empty what is returned.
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
  // The check of spawned limits this to one copy. The mark is pushed after Instantiate returns, so
  // whatever the copy does later in the frame stands behind it in the journal.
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
  // The label is set after AddComponent returns. On an active object the enable callback has run
  // by then, and its entry carries the default label rec.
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
  // The entries are read by index next, so a short journal must end the test here.
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "a:start");
  EXPECT_EQ(std::count(j.begin(), j.end(), "a:start"), 1);
  EXPECT_LT(std::find(j.begin(), j.end(), "a:start"), std::find(j.begin(), j.end(), "a:update"));
  Step();
  const auto k = Take();
  // A second frame brings no further start, as it happens once in a component's life.
  EXPECT_EQ(std::count(k.begin(), k.end(), "a:start"), 0);
}

TEST_F(LifecycleTest, CopyCreatedDuringFrameStepStartsInTheNextFrame) {
  GameObject* t = scene().CreateTemplate("T");
  AddRecorder(t, "copy");
  GameObject* s = Create("spawner");
  s->AddComponent<Spawner>()->what = t;
  Step();  // spawner starts, updates and spawns
  auto j = Take();
  // The search for the copy's entries begins at this mark, so it covers just the rest of the frame
  // in which the copy was made.
  auto spawned = std::find(j.begin(), j.end(), "spawned");
  ASSERT_NE(spawned, j.end());
  EXPECT_EQ(std::find(spawned, j.end(), "copy:start"), j.end());
  EXPECT_EQ(std::find(spawned, j.end(), "copy:update"), j.end());
  Step();
  j = Take();
  // The copy's start comes ahead of every other entry of the next frame.
  EXPECT_EQ(j.front(), "copy:start");
}

TEST_F(LifecycleTest, DestructionTakesEffectAtEndOfFrameAndTheDyingObjectStillGetsCalls) {
  GameObject* killer = Create("killer");
  GameObject* victim = Create("victim");
  AddRecorder(victim, "v");
  // Lets the victim start first, so that the journal taken later holds the dying frame alone.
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
  // Update and GUI calls still reach the victim in this frame. Its destroy entry closes the
  // journal and appears once, though Destroy was called twice.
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
  // The delay is half a second: at 0.45 seconds the parent still stands, and at 0.55 it has gone
  // and taken the child with it.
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
  // The whole journal is compared, so the two inactive frames may add nothing after the disable
  // entry.
  EXPECT_EQ(j, (std::vector<std::string>{"o:disable"}));
  o->SetActive(true);
  Step();
  j = Take();
  // Enabling is reported again before anything else, while the start from the first activation is
  // not repeated.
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
  // Not even an enable entry appears, because the child was created under a parent that was
  // already inactive.
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  Step();
  const auto j = Take();
  // This entry carries the label c rather than rec, since the label was set before the component
  // was first enabled.
  EXPECT_EQ(j[0], "c:enable");
  EXPECT_EQ(j[1], "c:start");
}

// A component that tries to create an object from its destroy callback.
class Respawner : public engine::Component {
 public:
  // Static, because the component is gone by the time the test reads the result.
  static inline GameObject* created = nullptr;
  static inline bool ran = false;
  void OnDestroy() {
    // Tells a refused creation from a callback that did not run; created would be null in both
    // cases.
    ran = true;
    created = scene().CreateObject("respawned");
  }
};

TEST_F(LifecycleTest, UnloadingDestroysEverythingAndRefusesNewObjects) {
  Create("r")->AddComponent<Respawner>();
  AddRecorder(Create("x"), "x");
  Step();
  Take();
  // Replacing the scene destroys the old one's objects within this call, so the results are read
  // without a further step.
  world.SetScene(std::make_unique<engine::Scene>("Next"));
  EXPECT_TRUE(Respawner::ran);
  EXPECT_EQ(Respawner::created, nullptr);  // refused during the unload
  const auto j = Take();
  EXPECT_NE(std::find(j.begin(), j.end(), "x:destroy"), j.end());
  EXPECT_TRUE(world.scene().objects().empty());
  EXPECT_EQ(world.scene().name(), "Next");
}

}  // namespace

// ---- callbacks that change the lifecycle under the engine's feet ----------------------------

enum class When { Start, Enable, Disable, Destroy };
// The two acts on the parent need an object that has one, as Meddler uses the pointer without a
// check.
enum class Act { DeactivateSelf, DeactivateParent, ActivateSelf, ReparentUnderInactive, DestroySelf,
                 DestroyParent, CopySelf, CopyUnderSelf };

// Does one thing to its own object from one callback, once per test.
class Meddler : public engine::Component {
 public:
  // Static, so a test can choose the callback and the act before the component exists and read the
  // outcome after it is gone. The values outlive a test and must be set anew each time.
  static inline When when = When::Start;
  static inline Act act = Act::DeactivateSelf;
  static inline GameObject* shelf = nullptr;  // an inactive object to re-parent under
  static inline bool done = false;
  static inline GameObject* copy = nullptr;

  void Start() { Maybe(When::Start); }
  void OnEnable() { Maybe(When::Enable); }
  void OnDisable() { Maybe(When::Disable); }
  void OnDestroy() { Maybe(When::Destroy); }

 private:
  void Maybe(When w) {
    if (w != when || done) return;
    // Set before the act, because the act can lead back here. A copy made in OnEnable carries its
    // own Meddler, which is enabled inside Instantiate and would otherwise copy itself again
    // without end.
    done = true;
    GameObject& o = gameObject();
    switch (act) {
      case Act::DeactivateSelf: o.SetActive(false); break;
      case Act::DeactivateParent: o.parent()->SetActive(false); break;
      case Act::ActivateSelf: o.SetActive(true); break;
      case Act::ReparentUnderInactive: o.SetParent(shelf); break;
      case Act::DestroySelf: world().Destroy(&o); break;
      case Act::DestroyParent: world().Destroy(o.parent()); break;
      case Act::CopySelf: copy = scene().Instantiate(o); break;
      // The object is given as the parent of its own copy, a request that must come back as null.
      case Act::CopyUnderSelf:
        copy = scene().Instantiate(o, {0, 0, 0}, engine::IdentityRotation(), &o);
        break;
    }
  }
};

// Runs every step callback; each one must find its object active.
class Probe : public engine::Component {
 public:
  int steps = 0;
  void Update() { Check(); }
  void FixedUpdate() { Check(); }
  void OnGui() { Check(); }

 private:
  void Check() {
    ++steps;
    // Asks for activity in the hierarchy, so a step that runs under an inactive parent fails too.
    EXPECT_TRUE(gameObject().activeInHierarchy()) << gameObject().Path() << " runs while inactive";
  }
};

struct MeddleCase {
  const char* name;
  When when;
  Act act;
  bool alive;   // the object is still there two frames later
  bool active;  // ... and active in the hierarchy
};

// Test listings name a case by its name, not by its bytes.
void PrintTo(const MeddleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleMeddlingTest : public LifecycleTest, public ::testing::WithParamInterface<MeddleCase> {
 protected:
  // Every component of a live object is in the frame exactly when its object is active.
  void ExpectConsistent() {
    for (const auto& o : scene().objects()) {
      // A dying object can stay in the list and receive calls until the end of the frame, so the
      // rule is not applied to it.
      if (!o->life() || o->isDestroying()) continue;
      for (const auto& c : o->components()) {
        EXPECT_EQ(c->isActiveAndEnabled(), o->activeInHierarchy()) << o->Path() << " " << c->type().name;
      }
    }
  }
  // Checks after each frame rather than once at the end, so a broken state shows in the frame
  // where it arises.
  void StepChecked(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      ExpectConsistent();
    }
  }
};

// Sets up an object with a Meddler and a Probe, triggers the chosen callback and compares the
// state two frames later with the row. Afterwards it clears the scene, which shows that nothing
// left behind is still being walked.
TEST_P(LifecycleMeddlingTest, StatesAreReadAgainAfterEveryCallback) {
  const MeddleCase& k = GetParam();
  Meddler::when = k.when;
  Meddler::act = k.act;
  Meddler::done = false;
  Meddler::copy = nullptr;
  Meddler::shelf = Create("shelf");
  Meddler::shelf->SetActive(false);
  GameObject* parent = Create("parent");
  GameObject* o = Create("o", parent);
  // Keeps the enable callback from firing inside AddComponent, before the Probe is attached. It
  // then comes from SetActive(true) in the switch below.
  if (k.when == When::Enable) o->SetActive(false);
  o->AddComponent<Meddler>();
  auto* probe = o->AddComponent<Probe>();
  engine::ObjectHandle handle = o;
  engine::ComponentHandle<Probe> probeHandle = probe;
  // The start cases do their act within this frame; in the others the object merely settles before
  // its callback is triggered.
  StepChecked(1);
  switch (k.when) {
    case When::Start: break;
    case When::Enable: o->SetActive(true); break;
    case When::Disable: o->SetActive(false); break;
    case When::Destroy: world.Destroy(o); break;
  }
  ExpectConsistent();
  // Destruction waits for the end of a frame, so the outcome is judged after full frames and not
  // straight after the trigger.
  StepChecked(2);
  EXPECT_TRUE(Meddler::done);
  EXPECT_EQ(bool(handle), k.alive);
  // The handles are empty once the object is gone, so they may be followed only in this branch.
  if (k.alive) {
    EXPECT_EQ(handle->activeInHierarchy(), k.active);
    EXPECT_EQ(probeHandle->isActiveAndEnabled(), k.active);
  }
  if (k.act == Act::CopyUnderSelf) {
    EXPECT_EQ(Meddler::copy, nullptr);
    EXPECT_TRUE(engine::Log::Contains("the parent lies inside what is copied"));
  }
  // Everything goes; the frame walk must not touch what went.
  for (GameObject* root : scene().roots()) world.Destroy(root);
  StepChecked(2);
  EXPECT_TRUE(scene().objects().empty());
}

// The last two values describe the outcome after the callback had its say. DisableActivatesSelf
// ends active although the test switched the object off, and in the Destroy rows the object goes
// whatever its callback does.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, LifecycleMeddlingTest,
    ::testing::Values(
        MeddleCase{"StartDeactivatesSelf", When::Start, Act::DeactivateSelf, true, false},
        MeddleCase{"StartReparentsUnderInactive", When::Start, Act::ReparentUnderInactive, true, false},
        MeddleCase{"StartDestroysSelf", When::Start, Act::DestroySelf, false, false},
        MeddleCase{"StartCopiesUnderSelf", When::Start, Act::CopyUnderSelf, true, true},
        MeddleCase{"EnableDeactivatesSelf", When::Enable, Act::DeactivateSelf, true, false},
        MeddleCase{"EnableDeactivatesParent", When::Enable, Act::DeactivateParent, true, false},
        MeddleCase{"EnableReparentsUnderInactive", When::Enable, Act::ReparentUnderInactive, true, false},
        MeddleCase{"EnableDestroysParent", When::Enable, Act::DestroyParent, false, false},
        MeddleCase{"EnableCopiesSelf", When::Enable, Act::CopySelf, true, true},
        MeddleCase{"EnableCopiesUnderSelf", When::Enable, Act::CopyUnderSelf, true, true},
        MeddleCase{"DisableActivatesSelf", When::Disable, Act::ActivateSelf, true, true},
        MeddleCase{"DisableReparentsUnderInactive", When::Disable, Act::ReparentUnderInactive, true, false},
        MeddleCase{"DisableDestroysSelf", When::Disable, Act::DestroySelf, false, false},
        MeddleCase{"DisableCopiesUnderSelf", When::Disable, Act::CopyUnderSelf, true, false},
        MeddleCase{"DestroyDeactivatesParent", When::Destroy, Act::DeactivateParent, false, false},
        MeddleCase{"DestroyReparentsUnderInactive", When::Destroy, Act::ReparentUnderInactive, false, false},
        MeddleCase{"DestroyCopiesSelf", When::Destroy, Act::CopySelf, false, false},
        MeddleCase{"DestroyCopiesUnderSelf", When::Destroy, Act::CopyUnderSelf, false, false}),
    [](const ::testing::TestParamInfo<MeddleCase>& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ACopyUnderTheOriginalsOwnChildIsRefused) {
  GameObject* o = Create("o");
  GameObject* child = Create("child", o);
  // The child is itself part of what would be copied, so the copy would land inside its own
  // source. The object as its own parent is refused for the same reason.
  EXPECT_EQ(scene().Instantiate(*o, {0, 0, 0}, engine::IdentityRotation(), child), nullptr);
  EXPECT_EQ(scene().Instantiate(*o, {0, 0, 0}, engine::IdentityRotation(), o), nullptr);
  EXPECT_TRUE(engine::Log::Contains("cannot copy 'o' under 'o/child'"));
  GameObject* beside = Create("beside");
  GameObject* fine = scene().Instantiate(*o, {0, 0, 0}, engine::IdentityRotation(), beside);
  ASSERT_NE(fine, nullptr);
  // The single child shows that the refused attempts left nothing behind under the original.
  EXPECT_EQ(fine->children().size(), 1u);
}

// Destroying a parent does not settle the fate of its children at once. Who goes is read from the
// tree as it stands at the end of the frame, so children may still move out or in.
TEST_F(LifecycleTest, DestroyIsDecidedFromAncestryAtTheEndOfTheFrame) {
  GameObject* parent = Create("p");
  GameObject* leaving = Create("leaving", parent);
  GameObject* staying = Create("staying", parent);
  GameObject* joining = Create("joining");
  engine::ObjectHandle hp = parent, hl = leaving, hs = staying, hj = joining;
  world.Destroy(parent);
  EXPECT_TRUE(leaving->isDestroying());  // it would go with its parent
  leaving->SetParent(nullptr);           // moved out before the end of the frame
  EXPECT_FALSE(leaving->isDestroying());
  joining->SetParent(parent);            // moved in: goes with it
  Step();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hs);
  EXPECT_FALSE(hj);
  // Ends the test if the object is gone, since its raw pointer is used next.
  ASSERT_TRUE(hl);
  world.Destroy(leaving);  // a later destroy of the survivor works
  Step();
  EXPECT_FALSE(hl);
}

// Notes where it stands and what it is called while its destroy callback runs.
class DeathNote : public engine::Component {
 public:
  // Static, so the notes remain after the component is destroyed. Each further DeathNote
  // overwrites them.
  static inline engine::Vec3 where{0};
  static inline std::string path;
  static inline bool attached = false;
  void OnDestroy() {
    where = transform().position();
    path = gameObject().Path();
    attached = gameObject().parent() != nullptr;
  }
};

class PathWatcher {
 public:
  std::vector<std::string> destroyed;
  // Stores the path as text during the event, because the object cannot be asked once it is
  // destroyed.
  void ObjectDestroyed(engine::World&, GameObject& o) { destroyed.push_back(o.Path()); }
};

TEST_F(LifecycleTest, DestroyCallbacksSeeTheObjectStillAttachedWithItsPath) {
  PathWatcher watcher;
  engine::Lifetime watching;
  // The lambda holds watcher by reference, so this subscription must not outlast it; End at the
  // bottom of the test closes it.
  world.OnObjectDestroyed.Subscribe(watching, [&](engine::World& w, GameObject& o) { watcher.ObjectDestroyed(w, o); });
  GameObject* parent = Create("Carrier");
  parent->transform().SetPosition({10, 0, 0});
  GameObject* child = Create("Shot", parent);
  child->transform().SetLocalPosition({0, 1, 0});
  child->AddComponent<DeathNote>();
  Step();
  world.Destroy(child);
  Step();
  // The 10 comes from the parent and the 1 from the child's own offset, so both together show that
  // the parent still counted during the callback.
  EXPECT_NEAR(DeathNote::where.x, 10, 1e-5);
  EXPECT_NEAR(DeathNote::where.y, 1, 1e-5);
  EXPECT_EQ(DeathNote::path, "Carrier/Shot");
  EXPECT_TRUE(DeathNote::attached);
  EXPECT_EQ(watcher.destroyed, (std::vector<std::string>{"Carrier/Shot"}));
  EXPECT_TRUE(parent->children().empty());
  // With its parent: children first, each still in place.
  GameObject* other = Create("Other", parent);
  other->transform().SetLocalPosition({0, 2, 0});
  other->AddComponent<DeathNote>();
  Step();
  world.Destroy(parent);
  Step();
  // Offset 2 sets this child apart from the first one, whose notes held 1.
  EXPECT_NEAR(DeathNote::where.y, 2, 1e-5);
  EXPECT_EQ(DeathNote::path, "Carrier/Other");
  // The parent's path is the last one noted, so its child was reported before it.
  EXPECT_EQ(watcher.destroyed.back(), "Carrier");
  watching.End();
}

namespace {

// Switches its own object the other way from every enable and disable callback.
class Flipper : public engine::Component {
 public:
  // With the two callbacks each undoing the other, the object would not settle by itself: enabling
  // switches it off, and disabling switches it on again.
  void OnEnable() { gameObject().SetActive(false); }
  void OnDisable() { gameObject().SetActive(true); }
};

TEST_F(LifecycleTest, CallbacksThatKeepSwitchingTheirObjectAreStoppedWithAWarning) {
  GameObject* o = Create("Blinker");
  o->AddComponent<Flipper>();
  Step();
  // The switching begins as soon as the component is enabled on its active object; the engine must
  // break it off and name the object in the log.
  EXPECT_TRUE(engine::Log::Contains("'Blinker': enable and disable callbacks keep switching it; left as it is"));
  Step();  // the world goes on
}

}  // namespace
