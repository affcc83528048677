// World placements are kept between changes: every change here or above, and a new parent,
// shows at once in the object and everything below it, and the watchers of those hear of it.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "support/world_fixture.h"

namespace {

using namespace engine;

// The placement worked out the long way, from the local values up the parents.
Mat4 ChainPlacement(const GameObject& o) {
  const Transform& t = o.transform();
  // Read from right to left: a point is scaled first, then turned, then moved. Only local values
  // are used, so a stale kept placement cannot leak into the expected result.
  const Mat4 local = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1), t.localScale());
  // The parent's matrix goes on the left, because the local placement is applied first and the
  // parent's on top of it.
  return o.parent() ? ChainPlacement(*o.parent()) * local : local;
}

// Watch takes the counter by reference, so the tests call Unwatch before their counters go out of
// scope.
struct Counter : TransformWatcher {
  int heard = 0;
  void PlacementChanged() override { ++heard; }
};

class TransformCache : public yftest::WorldFixture {};

TEST_F(TransformCache, EveryChangeAboveShowsAtOnceBelowAndIsHeardByItsWatchers) {
  GameObject* root = Create("Root");
  GameObject* arm = Create("Arm", root);
  GameObject* hand = Create("Hand", arm);
  GameObject* other = Create("Other");
  other->transform().SetPosition({5, 0, 0});
  hand->transform().SetLocalPosition({0, 1, 0});
  Counter watchHand, watchOther;
  hand->transform().Watch(watchHand);
  other->transform().Watch(watchOther);
  // The cases run in order on the same objects, and each starts from what the one before left
  // behind. The last one relies on the arm being back under the root: were it still under other,
  // the hand would hear that move too.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool handHears;
  } cases[] = {
      {"the root moves", [&] { root->transform().SetPosition({1, 2, 3}); }, true},
      {"the arm turns", [&] { arm->transform().SetEulerAngles({0, 90, 0}); }, true},
      {"the root grows", [&] { root->transform().SetLocalScale({2, 1, 1}); }, true},
      {"the hand moves", [&] { hand->transform().SetLocalPosition({0, 2, 1}); }, true},
      {"the arm takes a new parent, keeping its local place", [&] { arm->SetParent(other, false); }, true},
      {"the arm goes back, keeping its world place", [&] { arm->SetParent(root, true); }, true},
      {"another object moves", [&] { other->transform().SetPosition({9, 0, 0}); }, false},
  };
  for (const Case& c : cases) {
    (void)hand->transform().position();  // known before the change
    // The counter runs on through the cases, so only its rise is looked at. How many calls one
    // change makes is left open.
    const int before = watchHand.heard;
    c.change();
    const Mat4 expected = ChainPlacement(*hand);
    const Mat4 got = hand->transform().localToWorld();
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[i][j], expected[i][j], 1e-5f) << c.what;
    }
    // position() is a separate way to the same placement and is checked on its own. Column 3 of
    // the matrix holds the translation.
    EXPECT_NEAR(Distance(hand->transform().position(), Vec3(expected[3])), 0, 1e-5f) << c.what;
    EXPECT_EQ(watchHand.heard > before, c.handHears) << c.what;
  }
  hand->transform().Unwatch(watchHand);
  const int heard = watchHand.heard;
  root->transform().SetPosition({0, 0, 0});
  EXPECT_EQ(watchHand.heard, heard) << "no longer watching";
  other->transform().Unwatch(watchOther);
}

TEST_F(TransformCache, ChangesInARowBeforeAnyReadShowBelowAndEachIsHeardOnTheObject) {
  GameObject* unit = Create("Unit");
  GameObject* part = Create("Part", unit);
  part->transform().SetLocalPosition({0, 0, 1});
  Counter watchUnit, watchPart;
  unit->transform().Watch(watchUnit);
  part->transform().Watch(watchPart);
  (void)part->transform().position();
  // None of the next four changes is followed by a read, so the placements below stay out of date
  // while more changes arrive.
  unit->transform().SetPosition({4, 0, 0});
  unit->transform().SetEulerAngles({0, 90, 0});
  part->transform().SetLocalPosition({0, 0, 2});  // the part's own change, under a stale parent
  unit->transform().SetPosition({6, 0, 0});
  // The unit's own three changes are each announced, even without a read in between.
  EXPECT_EQ(watchUnit.heard, 3);
  // The part needs to hear at least once: its watcher already knows that the placement is out of
  // date, and further news may wait until it has been read again.
  EXPECT_GE(watchPart.heard, 1);
  const Mat4 expected = ChainPlacement(*part);
  EXPECT_NEAR(Distance(part->transform().position(), Vec3(expected[3])), 0, 1e-5f);
  // The part's offset (0, 0, 2), turned by 90 degrees about y, becomes (2, 0, 0); added to the
  // unit's (6, 0, 0) that makes (8, 0, 0).
  EXPECT_NEAR(Distance(part->transform().position(), Vec3(8, 0, 0)), 0, 1e-4f);
  // Read, then changed again: the part hears the next change.
  const int partHeard = watchPart.heard;
  unit->transform().SetPosition({0, 0, 0});
  // The reads above brought the part's placement up to date, so this change has to be announced
  // afresh.
  EXPECT_GT(watchPart.heard, partHeard);
  unit->transform().Unwatch(watchUnit);
  part->transform().Unwatch(watchPart);
}

}  // namespace
