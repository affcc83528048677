// The scene's roots (a list kept between changes) are the objects without a parent, in creation
// order, after every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/world_fixture.h"

namespace {

using namespace engine;

// Makes one change after another to a single scene and, after each, compares the kept root list
// with one rebuilt from scratch. Expected() walks every object and takes those without a parent,
// so a missing, stale or misplaced root shows as a difference. The cases share the objects through
// captured pointers and build on each other, so their order matters.
class SceneRoots : public yftest::WorldFixture {
 protected:
  std::vector<GameObject*> Expected() {
    std::vector<GameObject*> r;
    for (const auto& o : scene().objects()) {
      if (!o->parent()) r.push_back(o.get());
    }
    return r;
  }
};

TEST_F(SceneRoots, FollowCreationReparentingAndDestruction) {
  GameObject* a = Create("A");
  GameObject* b = Create("B");
  GameObject* child = Create("Child", a);
  GameObject* late = nullptr;
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"created", [] {}},
      {"a child made a root", [&] { child->SetParent(nullptr); }},
      {"a root put under another", [&] { a->SetParent(b); }},
      {"a new root", [&] { late = Create("Late"); }},
      {"a copy", [&] { scene().Instantiate(*b); }},
      {"a root destroyed", [&] { world.Destroy(late); Step(); }},
      {"a parent destroyed with its child", [&] { world.Destroy(b); Step(); }},
      {"roots on both sides of a child", [&] { Create("Before"); Create("Leaf", child); Create("After"); }},
      {"only a child destroyed", [&] { world.Destroy(child->FindChild("Leaf")); Step(); }},
      {"a root in the middle destroyed and one made in the same frame",
       [&] {
         // The destroy is requested and a new root made before the one Step(), so a removal and an
         // addition meet in the same frame.
         world.Destroy(child);
         Create("Newest");
         Step();
       }},
      {"a template copied, destroyed and copied again",
       [&] {
         GameObject* t = scene().CreateTemplate("Shot");
         Create("Part", t);
         GameObject* first = scene().Instantiate(*t);
         Step();
         world.Destroy(first);
         Step();
         scene().Instantiate(*t);
       }},
  };
  // b and late dangle once their cases have run; a later case must not use them.
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(scene().roots(), Expected()) << c.what;
  }
}

}  // namespace
