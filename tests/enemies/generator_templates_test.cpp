// The shipped generator templates: what each is made of, that the damage model freezes and
// destroys them, and the level-data limit on the units they make.
#include <string>

#include <gtest/gtest.h>

#include "combat/destroyable.h"
#include "enemies/unit_generator.h"
#include "engine/navigation/nav_agent.h"
#include "support/shipped_data.h"

namespace {

using yf::Destroyable;
using yf::UnitGenerator;

// Returns the load result instead of a running world, so that a test can inspect the errors of
// level data that must be refused.
engine::LoadResult LoadWithGenerators(const std::string& objects) {
  return yftest::LoadWithShippedTemplates("templates/generators.json", objects);
}

class GeneratorTemplatesTest : public yftest::ShippedTemplatesWorld {
 protected:
  void SetUp() override {
    Play("templates/generators.json", R"({"template": "FrostPortal", "name": "Portal"},
                                         {"template": "ToySleigh", "name": "Sleigh", "position": [10, 0, 0]})");
  }
};

TEST_F(GeneratorTemplatesTest, OneTravelsOneStandsEachWithPartsADropPointAndUnits) {
  for (const char* name : {"Portal", "Sleigh"}) {
    SCOPED_TRACE(name);
    engine::GameObject* o = Find(name);
    ASSERT_NE(o, nullptr);
    auto* g = o->GetComponent<UnitGenerator>();
    auto* d = o->GetComponent<Destroyable>();
    // Both pointers are used below, so a missing component must end the test here.
    ASSERT_TRUE(g && d);
    EXPECT_FALSE(g->unitsToMake.empty());
    for (const engine::TemplateRef& u : g->unitsToMake) {
      ASSERT_TRUE(u);
      EXPECT_TRUE(u.Get()->CompareTag("AIUnit"));
    }
    ASSERT_TRUE(g->dropPosition);
    // A reference inside a template has to lead to the copy's own child; if it still pointed into
    // the template, the parent would not be o.
    EXPECT_EQ(g->dropPosition->parent(), o) << "the drop point is the copy's own";
    ASSERT_FALSE(g->activateObjects.empty());
    for (const engine::ObjectHandle& part : g->activateObjects) {
      ASSERT_TRUE(part);
      EXPECT_EQ(part->parent(), o);
      EXPECT_FALSE(part->activeSelf()) << "hidden until the generator creates";
    }
    EXPECT_TRUE(d->displayHealthBar);
    EXPECT_TRUE(d->freezable);
    EXPECT_NE(d->team, 0) << "the player's shots must hurt it";
    EXPECT_TRUE(d->explosion);
  }
  // The agent is what tells the two apart: with one a generator travels, without one it stands.
  EXPECT_EQ(Find("Portal")->GetComponent<engine::NavAgent>(), nullptr);
  EXPECT_NE(Find("Sleigh")->GetComponent<engine::NavAgent>(), nullptr);
}

TEST_F(GeneratorTemplatesTest, FreezingBeamFreezesGeneratorsAndTheirIceShellsShow) {
  for (const char* name : {"Portal", "Sleigh"}) {
    SCOPED_TRACE(name);
    engine::GameObject* o = Find(name);
    auto* d = o->GetComponent<Destroyable>();
    engine::GameObject* shell = Find(std::string(name) + "/IceShell");
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->activeSelf());
    // Damage equal to frozenHealth with the last argument true freezes; the kill test below passes
    // fullHealth with that argument false.
    d->TakeDamage(d->frozenHealth, nullptr, nullptr, false, true);
    EXPECT_TRUE(o->GetComponent<UnitGenerator>()->isFrozen());
    EXPECT_TRUE(shell->activeSelf());
  }
  // Frozen, they make nothing however long they stand.
  for (int i = 0; i < 60 * 30; ++i) world.Step(kDt);
  // The unit templates carry the same tag, so zero also depends on the count leaving templates
  // out.
  EXPECT_EQ(world.CountWithTag("AIUnit"), 0u);
}

TEST_F(GeneratorTemplatesTest, AKilledGeneratorIsGoneAndLeavesItsBlast) {
  auto* d = Find("Sleigh")->GetComponent<Destroyable>();
  d->TakeDamage(d->fullHealth(), nullptr, nullptr, false, false);
  // Removal takes effect at the end of a frame, so the lookups wait for one step.
  world.Step(kDt);
  EXPECT_EQ(Find("Sleigh"), nullptr);
  EXPECT_NE(Find("GeneratorBlast"), nullptr);
}

TEST(GeneratorLevelLimits, UnitsToMakeMustBeTemplatesTaggedAIUnit) {
  // One good entry, one template with the wrong tag and one null: both bad entries must be
  // reported from a single load, so checking cannot stop at the first.
  engine::LoadResult r = LoadWithGenerators(R"({"name": "Gate", "components": [
      {"type": "UnitGenerator", "unitsToMake": ["SnowBrute", "GeneratorBlast", null]}]})");
  ASSERT_FALSE(r.ok());
  const std::string errors = engine::FormatErrors(r.errors);
  EXPECT_NE(errors.find("yard.json: Gate: UnitGenerator.unitsToMake: unit template 'GeneratorBlast' must be tagged "
                        "\"AIUnit\""),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("yard.json: Gate: UnitGenerator.unitsToMake: every unit to make must be a template"),
            std::string::npos)
      << errors;
  // The correct entry must not be named in the errors about its neighbours.
  EXPECT_EQ(errors.find("SnowBrute"), std::string::npos) << errors;
}

}  // namespace
