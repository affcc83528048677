// Copies of templates kept for reuse: a destroyed copy is taken again by the template's next
// copy, and whatever the first use did to it, the next use starts as a new copy would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/world_fixture.h"

using engine::GameObject;
using yftest::Recorder;

namespace {

// A tuned part with private state, calls by name, a routine and an ear for world events.
class Gadget : public engine::Component {
 public:
  float power = 1;  // tuning
  std::string label = "gadget";
  // In the template this names the template's own Tip; a copy must have it name the copy's Tip
  // instead.
  engine::ObjectHandle tip;  // inside the template tree
  // The members from here on are not registered as fields below, yet a copy that is taken again
  // must show them at their initial values.
  int fired = 0;             // private state
  int heardCreations = 0;
  int spins = 0;
  int starts = 0;

  // Fire and Spin are registered under the names that the cases below pass to Invoke and
  // StartRoutine.
  static void Register() {
    engine::Reflect<Gadget>("KeptGadget")
        .Field("power", &Gadget::power)
        .Field("label", &Gadget::label)
        .Field("tip", &Gadget::tip)
        .Operation("Fire", &Gadget::Fire)
        .Routine("Spin", &Gadget::Spin);
  }
  void Start() { ++starts; }
  void Fire() { ++fired; }
  bool Spin() {
    ++spins;
    return true;
  }
  void ObjectCreated(engine::World&, GameObject&) { ++heardCreations; }
};

class KeptCopiesTest : public yftest::WorldFixture {
 protected:
  // Builds the template the tests copy. Its values differ from the class defaults, such as power 7
  // against 1, so a copy reset to the defaults rather than to the template would fail.
  KeptCopiesTest() {
    Gadget::Register();
    // The journal is shared by all recorders and outlives a test, so entries of an earlier test
    // are dropped here.
    Recorder::Journal().clear();
    prototype = scene().CreateTemplate("Gadget");
    prototype->tag = "Gadget";
    prototype->SetLayer(4);
    prototype->transform().SetLocalScale({2, 2, 2});
    GameObject* tip = scene().CreateTemplate("Tip", prototype);
    tip->transform().SetLocalPosition({0, 1, 0});
    tip->AddComponent<Recorder>()->label = "tip";
    auto* g = prototype->AddComponent<Gadget>();
    g->power = 7;
    g->label = "a label longer than any short string keeps in place";
    g->tip = tip;
  }

  GameObject* Copy(engine::Vec3 at = {3, 0, 0}) {
    return scene().Instantiate(*prototype, at, engine::IdentityRotation());
  }

  GameObject* prototype = nullptr;
};

// What a first use of a copy may leave on it before it is destroyed, and what the next copy
// must show of it.
struct UsedCopyCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  // Runs on a copy that has lived through one frame, just before its destruction is asked for.
  std::function<void(engine::World&, GameObject& copy)> use;
};

class UsedCopies : public KeptCopiesTest, public ::testing::WithParamInterface<UsedCopyCase> {};

// One life is used up, destroyed and followed by a second copy, which is inspected twice: straight
// after Instantiate, before any frame, and again after several seconds and a new object.
TEST_P(UsedCopies, TheNextCopyTakesTheKeptOneAndStartsAsANewCopy) {
  GameObject* first = Copy({9, 9, 9});
  Step();
  // Both lives share one address, so comparing pointers cannot tell them apart; this handle stands
  // for the first life alone.
  const engine::ObjectHandle firstHandle(first);
  GetParam().use(world, *first);
  world.Destroy(first);
  // Destruction waits for the end of the frame, so without this step the first copy would still be
  // alive when the next is asked for.
  Step();
  EXPECT_FALSE(firstHandle);

  GameObject* next = Copy();
  // The kept copy is the one taken: the same object, under a new life.
  EXPECT_EQ(next, first);
  // Checked again now that the address is in use once more: the old handle must stay empty while a
  // new one finds the object.
  EXPECT_FALSE(firstHandle);
  EXPECT_EQ(engine::ObjectHandle(next).Get(), next);
  EXPECT_EQ(next->name, "Gadget");
  EXPECT_EQ(next->tag, "Gadget");
  EXPECT_EQ(next->layer(), 4);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(next->isDestroying());
  EXPECT_EQ(next->parent(), nullptr);
  EXPECT_EQ(next->transform().position(), engine::Vec3(3, 0, 0));
  EXPECT_EQ(next->transform().localScale(), engine::Vec3(2, 2, 2));
  ASSERT_EQ(next->components().size(), 1u);
  ASSERT_EQ(next->children().size(), 1u);
  GameObject* tip = next->children()[0];
  EXPECT_EQ(tip->name, "Tip");
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(tip->transform().localPosition(), engine::Vec3(0, 1, 0));
  EXPECT_EQ(tip->components().size(), 1u);
  auto* g = next->GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->power, 7);
  EXPECT_EQ(g->label, "a label longer than any short string keeps in place");
  // The link leads to this copy's own child, even where the first use cleared it or took the child
  // out.
  EXPECT_EQ(g->tip.Get(), tip);
  EXPECT_EQ(g->fired, 0);
  // No frame has run in the new life yet, so a count left over from the first life would show
  // here.
  EXPECT_EQ(g->starts, 0);
  EXPECT_FALSE(g->IsInvoking("Fire"));
  EXPECT_FALSE(g->IsRoutineRunning("Spin"));

  // Nothing of the first use reaches it later: no calls, routines, events or destruction.
  StepSeconds(6);
  // Six seconds outlast every delay in the table: the calls from 1 and 2 seconds on and the
  // destruction after 3.
  EXPECT_EQ(engine::ObjectHandle(next).Get(), next);
  EXPECT_EQ(g->starts, 1);
  EXPECT_EQ(g->fired, 0);
  EXPECT_EQ(g->spins, 0);
  // Creating an object raises the event that one case subscribes to; a subscription left from the
  // first life would count it.
  Create("Newcomer");
  EXPECT_EQ(g->heardCreations, 0);
}

// Each row leaves one kind of trace on the copy, so a failure names what was not put back.
INSTANTIATE_TEST_SUITE_P(
    Table, UsedCopies,
    ::testing::Values(
        UsedCopyCase{"TuningAndPrivateState",
                     [](engine::World&, GameObject& c) {
                       auto* g = c.GetComponent<Gadget>();
                       g->power = -1;
                       g->label = "worn";
                       g->tip = nullptr;
                       g->fired = 12;
                     }},
        UsedCopyCase{"NameTagLayerAndPlace",
                     [](engine::World&, GameObject& c) {
                       c.name = "Renamed";
                       c.tag = "Other";
                       c.SetLayer(9);
                       c.transform().SetLocalScale({5, 5, 5});
                       c.children()[0]->transform().SetLocalPosition({4, 4, 4});
                     }},
        UsedCopyCase{"ChildAdded",
                     [](engine::World& w, GameObject& c) { w.scene().CreateObject("Extra", &c); }},
        UsedCopyCase{"ChildTakenOut",
                     [](engine::World&, GameObject& c) { c.children()[0]->SetParent(nullptr); }},
        UsedCopyCase{"DelayedAndRepeatingCalls",
                     [](engine::World&, GameObject& c) {
                       // Both a single call and a repeating one are left pending under the same
                       // name, and each must be gone in the next life.
                       c.GetComponent<Gadget>()->Invoke("Fire", 2);
                       c.GetComponent<Gadget>()->InvokeRepeating("Fire", 1, 1);
                     }},
        UsedCopyCase{"DelayedDestruction",
                     [](engine::World& w, GameObject& c) { w.Destroy(&c, 3); }},
        UsedCopyCase{"RoutineRunning",
                     [](engine::World&, GameObject& c) { c.GetComponent<Gadget>()->StartRoutine("Spin"); }},
        UsedCopyCase{"WorldEventSubscribed",
                     [](engine::World& w, GameObject& c) {
                       // The subscription goes through a handle to this Gadget. As the next copy
                       // sits at the same address, a handle that mistook it for the first life
                       // would pass events on.
                       w.OnObjectCreated.Subscribe(engine::ComponentHandle<Gadget>(c.GetComponent<Gadget>()),
                                                   &Gadget::ObjectCreated);
                     }},
        UsedCopyCase{"ChildDeactivated",
                     [](engine::World&, GameObject& c) { c.children()[0]->SetActive(false); }},
        UsedCopyCase{"ObjectDeactivated", [](engine::World&, GameObject& c) { c.SetActive(false); }}),
    [](const ::testing::TestParamInfo<UsedCopyCase>& info) { return std::string(info.param.name); });

// Runs the same short life three times. The first gives the order for a new copy, and the later
// two must match it entry for entry.
TEST_F(KeptCopiesTest, AKeptCopyGoesThroughTheLifecycleOfANewOne) {
  const auto useOnce = [&] {
    Recorder::Journal().clear();
    // The expected order has the enable entry before the copied mark, so enabling happens inside
    // Instantiate while the start waits for the first step.
    GameObject* c = Copy();
    Recorder::Journal().push_back("copied");
    Step(2);
    world.Destroy(c);
    Recorder::Journal().push_back("destroy asked");
    Step();
    // The lifecycle and the frame steps; physics steps and the GUI pass follow their own clocks.
    std::vector<std::string> journal;
    // Physics and GUI entries are left out because their number per frame is not fixed, which
    // would make an exact comparison unsteady.
    for (const std::string& e : Recorder::Journal()) {
      if (e != "tip:fixed" && e != "tip:gui") journal.push_back(e);
    }
    return journal;
  };
  const std::vector<std::string> asNew = useOnce();
  // Two steps give two updates. The third update belongs to the frame in which destruction was
  // already asked for, and disable and destroy follow it.
  const std::vector<std::string> expected = {"tip:enable", "copied", "tip:start", "tip:update", "tip:update",
                                             "destroy asked", "tip:update", "tip:disable", "tip:destroy"};
  EXPECT_EQ(asNew, expected);
  EXPECT_EQ(useOnce(), expected);
  EXPECT_EQ(useOnce(), expected);
}

TEST_F(KeptCopiesTest, ACopyThatGameCodeGaveAComponentIsNotKept) {
  GameObject* first = Copy();
  first->AddComponent<Recorder>();
  world.Destroy(first);
  Step();
  GameObject* next = Copy();
  // Checked by content, not by address, since a newly allocated object may happen to land where
  // the old one was.
  EXPECT_EQ(next->components().size(), 1u);
  EXPECT_EQ(next->GetComponent<Recorder>(), nullptr);
}

TEST_F(KeptCopiesTest, ManyAtOnceTakeKeptCopiesAndNewOnesAsNeeded) {
  std::vector<GameObject*> firstRound;
  for (int i = 0; i < 3; ++i) firstRound.push_back(Copy({float(i), 0, 0}));
  for (GameObject* c : firstRound) world.Destroy(c);
  Step();
  std::vector<GameObject*> secondRound;
  // Five copies are asked for after three were destroyed, so at least two must be newly made.
  for (int i = 0; i < 5; ++i) secondRound.push_back(Copy({float(i), 0, 0}));
  Step();
  for (size_t i = 0; i < secondRound.size(); ++i) {
    // Compares each pair once; a kept copy handed out twice would appear as two equal pointers.
    for (size_t j = i + 1; j < secondRound.size(); ++j) EXPECT_NE(secondRound[i], secondRound[j]);
    EXPECT_EQ(secondRound[i]->GetComponent<Gadget>()->starts, 1);
    EXPECT_EQ(secondRound[i]->GetComponent<Gadget>()->tip.Get(), secondRound[i]->children()[0]);
  }
  // The template carries this tag too, so five also shows that neither it nor the destroyed first
  // round is counted.
  EXPECT_EQ(world.CountWithTag("Gadget"), 5u);
}

// The original lives in the scene and is not a template. A second copy must take power 3 from it
// and show nothing of the 4 written into the first copy.
TEST_F(KeptCopiesTest, CopiesOfSceneObjectsAreNotKept) {
  GameObject* original = Create("Original");
  original->AddComponent<Gadget>()->power = 3;
  GameObject* first = scene().Instantiate(*original);
  first->GetComponent<Gadget>()->fired = 4;
  world.Destroy(first);
  Step();
  GameObject* next = scene().Instantiate(*original);
  EXPECT_EQ(next->GetComponent<Gadget>()->power, 3);
  EXPECT_EQ(next->GetComponent<Gadget>()->fired, 0);
}

}  // namespace
