// Level data that breaks a firework or launcher limit is refused by the loader, naming the
// object and field; data within the limits loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/data/scene_loader.h"
#include "support/load_problems.h"

namespace {

// Feeds small scenes to the level loader and compares the problems it reports with the ones
// expected. Problems pastes its argument into the objects array of a scene, so it must be a
// comma-separated run of JSON objects. That scene has three templates to refer to: Burst, Prop,
// which has no Firework component, and Cracker, a valid exploder. The result lists object and
// field without file name or reason, and is empty when the scene loads cleanly. The one test that
// checks the full wording calls the loader directly.
std::vector<std::string> Problems(const std::string& objects) {
  return yftest::LoadProblems(R"({"templates": [{"name": "Burst"}, {"name": "Prop"},
      {"name": "Cracker", "components": [{"type": "Firework", "isExploder": true, "explosion": "Burst"}]}],
    "objects": [)" + objects + "]}");
}

// Apart from the bare launcher, which lacks launch points, fireworks and a final explosion all at
// once, each case breaks a single limit and keeps the rest of its object valid. The two mixed
// firework lists show that the index points at the wrong entry, not just at the list.
TEST(FireworkLevelLimits, EachBrokenLimitIsReportedWithItsObjectAndField) {
  struct Case {
    const char* object;
    std::vector<std::string> problems;
  } cases[] = {
      {R"({"name": "F", "components": [{"type": "Firework", "isRocket": true}]})", {"F: Firework.explosion"}},
      {R"({"name": "F", "components": [{"type": "Firework", "isSpinner": true, "explosion": "Burst"}]})",
       {"F: Firework.isSpinner"}},
      {R"({"name": "F", "components": [{"type": "Firework", "isFountain": true, "explosion": "Burst"}]})",
       {"F: Firework.isFountain"}},
      {R"({"name": "L", "components": [{"type": "FireworkLauncher"}]})",
       {"L: FireworkLauncher", "L: FireworkLauncher.fireworks", "L: FireworkLauncher.finalExplosion"}},
      {R"({"name": "L", "components": [{"type": "FireworkLauncher", "fireworks": ["Cracker", "Prop"],
           "finalExplosion": "Burst"}],
           "children": [{"name": "Launcher Tube"}]})",
       {"L: FireworkLauncher.fireworks[1]"}},
      {R"({"name": "L", "components": [{"type": "FireworkLauncher", "fireworks": ["Prop", "Cracker"],
           "finalExplosion": "Burst"}],
           "children": [{"name": "Launcher Tube"}]})",
       {"L: FireworkLauncher.fireworks[0]"}},
      {R"({"name": "L", "components": [{"type": "FireworkLauncher", "fireworks": ["Cracker"], "finalExplosion": "Burst"}],
           "children": [{"name": "Tube", "children": [{"name": "Launcher"}]}]})",
       {"L: FireworkLauncher"}},  // a launch point must be a direct child
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Compares whole lists, so a missing, extra or reordered report fails too.
    EXPECT_EQ(Problems(c.object), c.problems);
  }
}

TEST(FireworkLevelLimits, TheReportNamesFileObjectAndFieldAndTemplatesAreCheckedToo) {
  // The loader is called directly here, so the component types must be registered first.
  yf::RegisterAllTypes();
  engine::LoadResult r = engine::LoadSceneText(
      R"({"templates": [{"name": "Wheel", "components": [{"type": "Firework", "isSpinner": true}]}]})",
      "yard.json", {});
  // The one template breaks two limits, having neither an explosion nor an audio source. Stops the
  // test on any other count, since both entries are read next.
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].ToString(), "yard.json: template Wheel: Firework.explosion: a firework needs an explosion template");
  EXPECT_EQ(r.errors[1].ToString(), "yard.json: template Wheel: Firework.isSpinner: a spinner needs an audio source on its object");
}

// Covers the edges of the limits. A spinner or fountain flag needs an audio source only when it
// decides the kind: RocketWheel is lit as a rocket and Banger as an exploder, so both load without
// one. Dud shows that no kind at all is allowed, and Left Launcher that a launch point's name need
// not begin with the word.
TEST(FireworkLevelLimits, DataWithinTheLimitsLoads) {
  EXPECT_TRUE(Problems(R"(
    {"name": "Wheel", "components": [{"type": "Firework", "isSpinner": true, "explosion": "Burst"},
                                     {"type": "AudioSource", "clip": "spinner"}]},
    {"name": "Rocket", "components": [{"type": "Firework", "isRocket": true, "explosion": "Burst"}]},
    {"name": "RocketWheel", "components": [{"type": "Firework", "isRocket": true, "isSpinner": true,
                                            "explosion": "Burst"}]},
    {"name": "Dud", "components": [{"type": "Firework", "explosion": "Burst"}]},
    {"name": "Banger", "components": [{"type": "Firework", "isExploder": true, "isFountain": true,
                                       "explosion": "Burst"}]},
    {"name": "Rack", "components": [{"type": "FireworkLauncher", "fireworks": ["Cracker"], "finalExplosion": "Burst"}],
     "children": [{"name": "Left Launcher"}]})")
                  .empty());
}

}  // namespace
