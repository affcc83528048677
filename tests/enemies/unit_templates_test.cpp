// The shipped unit templates: what each is made of, that their animations move what is drawn,
// that their sounds exist, and that their projectiles can be fired.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "combat/destroyable.h"
#include "combat/shot.h"
#include "enemies/ai_unit.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "support/shipped_data.h"

namespace {

using yf::AIUnit;
using yf::Destroyable;

// What one shipped unit is expected to be made of. The fields are compared with the loaded object
// in both directions, so a false here also demands that the part is absent.
struct UnitCase {
  const char* name;
  bool walks;          // a navigation agent moves it
  bool strikes;        // close combat instead of projectiles
  size_t firePoints;
  // Must be true in a row with fire points, because each muzzle is required to sit under the
  // central rotator.
  bool centralPart;
  // Stands for two things at once: the guard flag is set, and the unit lists at least one part to
  // activate.
  bool guards;
};

// Each name serves as template name and as object name, so a new row also needs an object in
// SetUp. The sound and animation tests use the result of Find without checking it.
const UnitCase kUnits[] = {
    {"SnowBrute", true, true, 0, false, false},
    {"IcicleTurret", true, false, 1, true, false},
    {"IceDrone", false, false, 3, true, false},
    {"FrostSentinel", false, false, 1, true, true},
};

class UnitTemplatesTest : public yftest::ShippedTemplatesWorld {
 protected:
  void SetUp() override {
    // One copy of each unit, far apart; no player, so they stand where they are put.
    Play("templates/enemy_units.json", R"({"template": "SnowBrute", "name": "SnowBrute"},
             {"template": "IcicleTurret", "name": "IcicleTurret", "position": [20, 0, 0]},
             {"template": "IceDrone", "name": "IceDrone", "position": [40, 7, 0]},
             {"template": "FrostSentinel", "name": "FrostSentinel", "position": [60, 1, 0]})");
  }
};

// Asserts guard the pointers and handles that later lines dereference, while the plain
// expectations let one run report several differences in the same unit.
TEST_F(UnitTemplatesTest, EachUnitIsATaggedEnemyWithItsBarItsKindAndItsAttack) {
  for (const UnitCase& c : kUnits) {
    SCOPED_TRACE(c.name);
    engine::GameObject* o = Find(c.name);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->CompareTag("AIUnit"));
    auto* u = o->GetComponent<AIUnit>();
    auto* d = o->GetComponent<Destroyable>();
    ASSERT_TRUE(u && d);
    EXPECT_TRUE(d->displayHealthBar);
    EXPECT_NE(d->team, 0) << "the player's shots must hurt it";
    EXPECT_GT(d->score, 0);
    EXPECT_TRUE(d->freezable);
    EXPECT_TRUE(d->explosion);
    // The comparison with null gives a bool, so a flyer that gained a navigation agent fails as
    // surely as a walker that lost its own.
    EXPECT_EQ(o->GetComponent<engine::NavAgent>() != nullptr, c.walks);
    ASSERT_NE(o->GetComponent<engine::Rigidbody>(), nullptr);
    // Forces do not move a kinematic body, so physics leaves the walker's position to its agent. A
    // flyer has to be non-kinematic or the forces would do nothing.
    EXPECT_EQ(o->GetComponent<engine::Rigidbody>()->isKinematic, c.walks) << "an agent moves walkers, forces flyers";
    EXPECT_EQ(u->physicalAttack, c.strikes);
    ASSERT_EQ(u->firePoints.size(), c.firePoints);
    // For the brute the list is empty and the body never runs, which is why its missing central
    // rotator is no failure here.
    for (const engine::ObjectHandle& p : u->firePoints) {
      ASSERT_TRUE(p);
      ASSERT_TRUE(u->centralRotator);
      EXPECT_TRUE(p->IsDescendantOf(*u->centralRotator.Get())) << "muzzles turn with the central part";
    }
    EXPECT_EQ(bool(u->centralRotator), c.centralPart);
    // Only shooters are asked for a weapon; a striker's weapon field is not looked at.
    if (!c.strikes) {
      ASSERT_TRUE(u->primaryWeapon);
      EXPECT_NE(u->primaryWeapon.Get()->GetComponent<yf::Shot>(), nullptr);
      EXPECT_NE(u->primaryWeapon.Get()->GetComponent<engine::Rigidbody>(), nullptr);
    }
    EXPECT_EQ(u->gaurdMode, c.guards);
    for (const engine::ObjectHandle& part : u->activateObjects) {
      ASSERT_TRUE(part);
      EXPECT_FALSE(part->activeSelf()) << "hidden while it guards";
    }
    // Without this line a guard with no parts would pass, since the loop above would have nothing
    // to check.
    EXPECT_EQ(u->activateObjects.empty(), !c.guards);
  }
}

TEST_F(UnitTemplatesTest, EachUnitSoundsASynthesisedClip) {
  for (const UnitCase& c : kUnits) {
    SCOPED_TRACE(c.name);
    auto* audio = Find(c.name)->GetComponent<engine::AudioSource>();
    ASSERT_NE(audio, nullptr);
    // FindClipByName gives null for a name it does not know, so a misspelt clip in a template
    // shows up here with the name printed.
    EXPECT_NE(engine::FindClipByName(audio->clip), nullptr) << audio->clip;
  }
}

// "PauseWalk" false bobs the drawn unit up and down; "Attack" pushes it forward and back again.
// The animator is stepped on its own here: a unit without a player pauses its walk every frame.
TEST_F(UnitTemplatesTest, WalkingBobsAndAttackingLungesWhatIsDrawn) {
  for (const UnitCase& c : kUnits) {
    SCOPED_TRACE(c.name);
    auto* u = Find(c.name)->GetComponent<AIUnit>();
    engine::Animator* a = u->animator.Get();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(&a->gameObject(), &u->gameObject()) << "the animator moves the unit's own meshes";
    // Both flags are set outright so that the measurement does not depend on the state the unit
    // was loaded in.
    a->SetBool("PauseWalk", false);
    a->SetBool("Attack", false);
    // Start values far outside any real offset, so the first sample replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 120; ++i) {  // two seconds at the world's frame delta
      a->Update();
      lowest = std::min(lowest, a->visualOffset().y);
      highest = std::max(highest, a->visualOffset().y);
    }
    // The range is measured rather than one height, because a single sample could fall where the
    // bob passes through its middle.
    EXPECT_GT(highest - lowest, 0.04f) << "a bob that can be seen";
    a->SetBool("PauseWalk", true);
    // One update has to be enough: the offset is compared with exactly zero, so the bob may not
    // fade out over several frames.
    a->Update();
    EXPECT_EQ(a->visualOffset().y, 0) << "standing, it does not bob";
    a->SetBool("Attack", true);
    // Half a second with the flag held on; the unit must still be pushed forward at the end of it.
    for (int i = 0; i < 30; ++i) a->Update();
    EXPECT_GT(a->visualOffset().z, 0.15f) << "a lunge that can be seen";
    a->SetBool("Attack", false);
    // The way back gets a full second, and the small tolerance allows for a remainder of the
    // easing.
    for (int i = 0; i < 60; ++i) a->Update();
    EXPECT_NEAR(a->visualOffset().z, 0, 1e-4f);
  }
}

// Looks at the templates themselves through FindTemplate, so the values are checked without firing
// anything.
TEST(UnitTemplateLimits, ProjectilesCarryAShotAndARigidBody) {
  engine::LoadResult r = yftest::LoadWithShippedTemplates("templates/enemy_units.json", "");
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
  for (const char* name : {"EnemyIcicle", "FrostOrb"}) {
    SCOPED_TRACE(name);
    engine::GameObject* t = r.scene->FindTemplate(name);
    ASSERT_NE(t, nullptr);
    auto* shot = t->GetComponent<yf::Shot>();
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(shot->shotSpeed, 0);
    EXPECT_GT(shot->damage, 0);
    auto* body = t->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity) << "shots are led along a straight line";
  }
}

// Loads four units at once, two that must be refused and two that must not, and tells them apart
// by the object name in the error text.
TEST(UnitTemplateLimits, AUnitThatShootsNeedsAProjectileWithAShotAndARigidBody) {
  // Builds the JSON of one unit. The child gives a path such as "Gunner/Muzzle" something to
  // resolve to, and fields may not be empty because a comma already precedes it.
  const auto unit = [](const char* name, const char* fields) {
    return std::string(R"({"name": ")") + name + R"(", "children": [{"name": "Muzzle"}], "components": [{"type": "AIUnit", )" +
           fields + "}]}";
  };
  // Gunner names no projectile. Plinker names a template that exists but is an enemy, not a shot.
  // Striker has a fire point but attacks by hand, and Unarmed has no fire point, so neither needs
  // a projectile.
  engine::LoadResult r = yftest::LoadWithShippedTemplates(
      "templates/enemy_units.json",
      unit("Gunner", R"("firePoints": ["Gunner/Muzzle"])") + "," +
          unit("Plinker", R"("firePoints": ["Plinker/Muzzle"], "primaryWeapon": "SnowBrute")") + "," +
          unit("Striker", R"("firePoints": ["Striker/Muzzle"], "physicalAttack": true)") + "," +
          unit("Unarmed", R"("speed": 4)"));
  ASSERT_FALSE(r.ok());
  // Both refusals are looked for in one text, so the loader has to go on after the first bad unit
  // and collect every error.
  const std::string errors = engine::FormatErrors(r.errors);
  EXPECT_NE(errors.find("yard.json: Gunner: AIUnit.primaryWeapon: a unit with fire points needs a projectile template"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("yard.json: Plinker: AIUnit.primaryWeapon: the projectile template needs a Shot and a Rigidbody"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("Striker"), std::string::npos) << "a striker fires nothing: " << errors;
  EXPECT_EQ(errors.find("Unarmed"), std::string::npos) << errors;
}

}  // namespace
