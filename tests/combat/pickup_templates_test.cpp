// The shipped pickups look like pickups and never like a prop: each floats an icon that turns
// and bobs over a glowing pad, with a halo, and none is a wrapped box; each is a trigger on the
// layer that weapon rays and the look ray do not see, with nothing that takes damage.
#include <gtest/gtest.h>

#include <string>

#include "combat/destroyable.h"
#include "combat/pickup.h"
#include "combat/turntable.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "support/shipped_data.h"

namespace {

// Each name serves both as the template to spawn and as the name of the spawned object, so Find
// and the path lookups below work from it. A pickup left out of this list is not checked by these
// tests.
const char* const kPickups[] = {"HealthGift", "OrnamentAmmo", "IcicleAmmo",
                                "RocketAmmo", "FreezeAmmo",   "LaserAmmo"};

class PickupTemplatesTest : public yftest::ShippedTemplatesWorld {
 protected:
  // Builds one level that holds the six pickups in a row, 5 apart along x from 0 to 25. The player
  // stands at z -50, so it is at least 50 away from all of them when play begins.
  void SetUp() override {
    std::string objects = R"({"name": "Player", "position": [0, 0, -50]})";
    float x = 0;
    for (const char* name : kPickups) {
      objects += R"(, {"template": ")" + std::string(name) + R"(", "name": ")" + name +
                 R"(", "position": [)" + std::to_string(x) + ", 0, 0]}";
      x += 5;
    }
    Play("templates/arena_props.json", objects);
  }

  // Every mesh renderer of the object's tree.
  template <class F>
  void ForEachMesh(engine::GameObject& o, F f) {
    // The object itself is visited before its children, so a mesh on the root of a pickup is
    // judged as well as those below it.
    if (auto* m = o.GetComponent<engine::MeshRenderer>()) f(*m);
    for (engine::GameObject* child : o.children()) ForEachMesh(*child, f);
  }
};

// A failed ASSERT leaves the whole test, so pickups later in the list go unchecked until the first
// one is mended. The trace names the pickup at fault.
TEST_F(PickupTemplatesTest, EachIsATriggerThatNothingDamages) {
  for (const char* name : kPickups) {
    SCOPED_TRACE(name);
    engine::GameObject* p = Find(name);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->GetComponent<yf::Pickup>(), nullptr);
    EXPECT_EQ(p->layer(), 2) << "weapon rays (layers 0 and 3) and the look ray pass it";
    EXPECT_EQ(p->GetComponent<yf::Destroyable>(), nullptr);
    auto* box = p->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger) << "a shot flies through it";
  }
}

// Relies on a fixed layout under the pickup's root: children named Icon, Pad and Glow. Renaming
// one of them in the data makes the lookup return null and fails here. The turning and bobbing sit
// on the icon while the trigger box stays on the root.
TEST_F(PickupTemplatesTest, EachFloatsATurningBobbingIconOverAGlowingPad) {
  for (const char* name : kPickups) {
    SCOPED_TRACE(name);
    engine::GameObject* p = Find(name);
    ASSERT_NE(p, nullptr);
    engine::GameObject* icon = world.scene().FindByPath(std::string(name) + "/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->transform().localPosition().y, 0.5f) << "it floats";
    EXPECT_NE(icon->GetComponent<yf::Turntable>(), nullptr);
    auto* bob = icon->GetComponent<engine::Animator>();
    ASSERT_NE(bob, nullptr);
    EXPECT_GT(bob->bobHeight, 0);
    EXPECT_EQ(icon->GetComponent<engine::BoxCollider>(), nullptr) << "the trigger does not turn";

    int glowingIconParts = 0;
    ForEachMesh(*icon, [&](engine::MeshRenderer& m) {
      // The three channels are added up, so a dim tint spread over them counts too: 0.2, 0.1 and
      // 0.1 make 0.4 and pass. One such part anywhere under the icon is enough.
      if (m.emission.x + m.emission.y + m.emission.z > 0.3f) ++glowingIconParts;
    });
    EXPECT_GT(glowingIconParts, 0) << "the icon glows";
    engine::GameObject* pad = world.scene().FindByPath(std::string(name) + "/Pad");
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(pad->GetComponent<engine::MeshRenderer>(), nullptr);
    // For the pad the first two channels alone are added, so a glow purely in the third does not
    // pass.
    EXPECT_GT(pad->GetComponent<engine::MeshRenderer>()->emission.x +
                  pad->GetComponent<engine::MeshRenderer>()->emission.y,
              0.3f);
    engine::GameObject* glow = world.scene().FindByPath(std::string(name) + "/Glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->GetComponent<engine::ParticleEffect>(), nullptr);
    EXPECT_EQ(glow->GetComponent<engine::ParticleEffect>()->kind, "glow");

    // Starts from the root, so the icon, the pad and whatever else hangs below are all covered.
    ForEachMesh(*p,
                [&](engine::MeshRenderer& m) { EXPECT_NE(m.texture, "wrappingPaper") << "not a present"; });
  }
}

}  // namespace
