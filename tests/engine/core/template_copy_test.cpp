// Copies of templates: tuning values copied, private state fresh, references into the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

// Builds templates, copies them with Instantiate and checks what the copy takes over, what starts
// fresh and where its references lead. Turret carries one registered field for each kind of value
// under test, plus an unregistered counter. The fixture registers the type before a test adds it
// to an object. Further tests cover creation events, handles after destruction, refused placements
// and reparenting.
class Turret : public engine::Component {
 public:
  float range = 10;                          // tuning
  std::string label = "turret";              // tuning
  engine::ObjectHandle barrel;               // reference inside the template tree
  engine::ObjectHandle target;               // reference outside it
  engine::ComponentHandle<Turret> partner;   // component reference inside the tree
  std::vector<engine::ObjectHandle> parts;   // list of references
  int shotsFired = 0;                        // private state

  // Only the fields named here are expected to reach a copy. shotsFired is left out, so a copy
  // starts from its initializer, 0, even when the template holds 7.
  static void Register() {
    engine::Reflect<Turret>("Turret")
        .Field("range", &Turret::range)
        .Field("label", &Turret::label)
        .Field("barrel", &Turret::barrel)
        .Field("target", &Turret::target)
        .Field("partner", &Turret::partner)
        .Field("parts", &Turret::parts);
  }
};

class TemplateCopyTest : public yftest::WorldFixture {
 protected:
  // The fixture is built anew for every test, so Register() runs several times in one process and
  // has to bear that.
  TemplateCopyTest() { Turret::Register(); }
};

TEST_F(TemplateCopyTest, CopyTakesTuningValuesButNotPrivateStateAndPointsIntoItself) {
  engine::GameObject* outside = Create("Outside");
  engine::GameObject* t = scene().CreateTemplate("TurretTemplate");
  t->tag = "AIUnit";
  t->SetLayer(3);
  engine::GameObject* barrel = scene().CreateTemplate("Barrel", t);
  barrel->transform().SetLocalPosition({0, 1, 0});
  auto* tt = t->AddComponent<Turret>();
  auto* bt = barrel->AddComponent<Turret>();
  // Each value differs from its initializer, 42 against 10 for instance, so a copy that was merely
  // constructed would fail the checks below.
  tt->range = 42;
  tt->label = "big";
  tt->barrel = barrel;
  tt->target = outside;
  tt->partner = bt;
  // One entry inside the tree and one outside: in the copy's list the first must change and the
  // second must not.
  tt->parts = {barrel, outside};
  tt->shotsFired = 7;

  engine::GameObject* copy = scene().Instantiate(*t, {5, 0, 0}, engine::AngleAxis(90, engine::kUp));
  ASSERT_NE(copy, nullptr);
  auto* ct = copy->GetComponent<Turret>();
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->range, 42);
  EXPECT_EQ(ct->label, "big");
  EXPECT_EQ(ct->shotsFired, 0);
  EXPECT_EQ(copy->tag, "AIUnit");
  EXPECT_EQ(copy->layer(), 3);
  EXPECT_FALSE(copy->isTemplate());

  engine::GameObject* copiedBarrel = copy->FindChild("Barrel");
  ASSERT_NE(copiedBarrel, nullptr);
  EXPECT_EQ(ct->barrel.Get(), copiedBarrel);
  EXPECT_EQ(ct->target.Get(), outside);
  EXPECT_EQ(ct->partner.Get(), copiedBarrel->GetComponent<Turret>());
  ASSERT_EQ(ct->parts.size(), 2u);
  EXPECT_EQ(ct->parts[0].Get(), copiedBarrel);
  EXPECT_EQ(ct->parts[1].Get(), outside);

  // Placed at the requested position and rotation; the child keeps its local offset.
  const engine::Vec3 p = copiedBarrel->transform().position();
  // The root stands at (5, 0, 0) and is turned about the up axis. The barrel's offset (0, 1, 0)
  // lies along that axis, so the turn does not move it and it ends at x 5, y 1.
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3);
  // The template itself is never part of the running game.
  EXPECT_EQ(world.FindAllWithTag("AIUnit").size(), 1u);
}

// What a trace of the game hears of a copy: every object of it, in order, the root first.
class CreationLog {
 public:
  void ObjectCreated(engine::World&, engine::GameObject& o) { names.push_back(o.name); }
  std::vector<std::string> names;
};

TEST_F(TemplateCopyTest, EveryObjectOfACopyIsAnnouncedAsCreated) {
  engine::GameObject* t = scene().CreateTemplate("Sled");
  scene().CreateTemplate("Runner", t);
  Step();
  CreationLog log;
  engine::Lifetime life;
  // Subscribed after both template objects exist, so the names logged come from the two copies
  // alone, two for each.
  world.OnObjectCreated.Subscribe(life, [&](engine::World& w, engine::GameObject& o) { log.ObjectCreated(w, o); });
  scene().Instantiate(*t);
  scene().Instantiate(*t);
  EXPECT_EQ(log.names, (std::vector<std::string>{"Sled", "Runner", "Sled", "Runner"}));
}

TEST_F(TemplateCopyTest, HandlesToACopyReadEmptyOnceItIsDestroyed) {
  engine::GameObject* t = scene().CreateTemplate("T");
  t->AddComponent<Turret>();
  engine::GameObject* copy = scene().Instantiate(*t);
  engine::ComponentHandle<Turret> ch = copy->GetComponent<Turret>();
  engine::ObjectHandle oh = copy;
  EXPECT_TRUE(ch);
  // The handles are read only after the Step() that follows the request.
  world.Destroy(copy);
  Step();
  EXPECT_FALSE(oh);
  EXPECT_FALSE(ch);
  EXPECT_EQ(ch.Get(), nullptr);
  EXPECT_EQ(ch.object(), nullptr);
  // The template is untouched.
  EXPECT_TRUE(engine::ObjectHandle(t));
}

// One bad coordinate is enough: the call returns null and logs why, so a caller with computed
// placements has to check the result.
TEST_F(TemplateCopyTest, CopyingToANonFinitePlacementIsRefused) {
  engine::GameObject* t = scene().CreateTemplate("T");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(scene().Instantiate(*t, {nan, 0, 0}, engine::IdentityRotation()), nullptr);
  EXPECT_TRUE(engine::Log::Contains("not finite"));
}

TEST_F(TemplateCopyTest, SetParentKeepsTheWorldPlacement) {
  engine::GameObject* a = Create("a");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetRotation(engine::AngleAxis(90, engine::kUp));
  engine::GameObject* b = Create("b");
  // The parent-to-be is both moved and turned, so b keeps its place only if its local placement is
  // worked out again.
  b->transform().SetPosition({10, 0, 5});
  b->SetParent(a);
  EXPECT_NEAR(glm::length(b->transform().position() - engine::Vec3(10, 0, 5)), 0, 1e-5);
  EXPECT_EQ(a->FindChild("b"), b);
  // Moves along the world's axes: a is turned by 90 degrees, so a step along its own x would leave
  // b's x at 10 instead of 11.
  a->transform().Translate({1, 0, 0});
  EXPECT_NEAR(b->transform().position().x, 11, 1e-5);
  b->DetachFromParent();
  // Now a goes on to x 12 while b, no longer its child, stays at 11.
  a->transform().Translate({1, 0, 0});
  EXPECT_NEAR(b->transform().position().x, 11, 1e-5);
  EXPECT_EQ(a->FindChild("b"), nullptr);
}

}  // namespace
