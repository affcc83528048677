// The world's index of enabled components of indexed types holds exactly the enabled ones of
// those types after every kind of change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/world_fixture.h"

namespace {

using namespace engine;

class Listed : public Component {};
class NotListed : public Component {};
// Switches its own object off as soon as it is enabled.
class SwitchesOff : public Component {
 public:
  // Deactivates the object while it is still being enabled, so the index must not end up holding a
  // component that is already off.
  void OnEnable() { gameObject().SetActive(false); }
};

class IndexedComponents : public yftest::WorldFixture {
 protected:
  // The flags are set before a test creates components. NotListed is registered without setting
  // the flag, to show that an enabled component of such a type stays out.
  void SetUp() override {
    Reflect<Listed>("IndexTestListed");
    Reflect<NotListed>("IndexTestNotListed");
    Reflect<SwitchesOff>("IndexTestSwitchesOff");
    TypeOf<Listed>().indexed = true;
    TypeOf<SwitchesOff>().indexed = true;
  }
  // Works out the answer the slow way, by walking the components of all objects. Sorting by
  // address here and in Indexed makes the comparison independent of order.
  std::vector<Component*> Expected() {
    std::vector<Component*> r;
    for (const auto& o : scene().objects()) {
      for (const auto& c : o->components()) {
        if (c->type().indexed && c->isActiveAndEnabled()) r.push_back(c.get());
      }
    }
    std::sort(r.begin(), r.end());
    return r;
  }
  std::vector<Component*> Indexed() {
    std::vector<Component*> r = world.IndexedComponents();
    std::sort(r.begin(), r.end());
    return r;
  }
};

// The cases run in order on one world, each starting from what the last one left. A, Child and B
// give 3; switching A off leaves 1; copying A's tree brings 3 to 5; "Off" adds none; destroying A,
// the copy and B gives 3, 1 and 0. Each Destroy is followed by a Step because objects go at the
// end of a frame.
TEST_F(IndexedComponents, FollowEnablingDisablingCopiesAndDestruction) {
  GameObject* a = Create("A");
  a->AddComponent<Listed>();
  a->AddComponent<NotListed>();
  GameObject* child = Create("Child", a);
  child->AddComponent<Listed>();
  GameObject* b = Create("B");
  b->AddComponent<Listed>();
  GameObject* copy = nullptr;
  struct Case {
    const char* what;
    std::function<void()> change;
    size_t count;
  } cases[] = {
      {"created", [] {}, 3},
      {"a parent deactivated with its child", [&] { a->SetActive(false); }, 1},
      {"a parent active again", [&] { a->SetActive(true); }, 3},
      {"a copy of a tree", [&] { copy = scene().Instantiate(*a); }, 5},
      {"one that switches itself off", [&] { Create("Off")->AddComponent<SwitchesOff>(); }, 5},
      {"a first one destroyed", [&] { world.Destroy(a); Step(); }, 3},
      {"a copy destroyed", [&] { world.Destroy(copy); Step(); }, 1},
      {"the last destroyed", [&] { world.Destroy(b); Step(); }, 0},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(Indexed(), Expected()) << c.what;
    EXPECT_EQ(world.IndexedComponents().size(), c.count) << c.what;
  }
}

}  // namespace
