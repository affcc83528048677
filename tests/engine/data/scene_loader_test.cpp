/*
 * Hands level JSON to the loader as in-memory text and inspects the LoadResult: a detached scene
 * on success, or a null scene and a list of errors on failure. Load registers the component types
 * before it parses, so a test can run alone or in any order. The shared kArena level serves the
 * tests of successful loading, while kBadCases drives one parameterised test that compares the
 * first error's file, object path, field and message. Later tests build their own text, some of it
 * very long or deeply nested, to check limits, error order and message length.
 */
#include "engine/data/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/level_data_types.h"

namespace yftest {
namespace {

using engine::LoadResult;

// Registers the types on each call, so registering again in the same process has to be harmless.
// "test.json" is the name that errors are reported under. The empty last argument leaves includes
// nothing to be read from, which the "include without assets" case relies on.
LoadResult Load(const std::string& text) {
  RegisterLevelDataTypes();
  return engine::LoadSceneText(text, "test.json", {});
}

// Crate refers to its own child as Crate/Lid, so its references have to resolve inside the
// template. A partner appears in both accepted forms: a bare path in Crate, and an object path
// with a component name in Player. Camera's Gadget sets no field, which leaves the constructor's
// defaults visible.
const char* kArena = R"({
  "name": "Arena",
  "templates": [
    {"name": "Spark", "tag": "Effect", "components": [{"type": "Gadget", "count": 9}]},
    {"name": "Crate", "components": [{"type": "Gadget", "buddy": "Crate/Lid", "partner": "Crate/Lid"}],
     "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Gadget", "label": "lid"}]}]}
  ],
  "objects": [
    {"name": "Player", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2],
     "components": [{"type": "Gadget", "on": true, "count": -4, "speed": 2, "label": "hero",
                     "offset": [0.5, 0, -1], "tint": [1, 0, 0], "buddy": "Player/Camera",
                     "partner": {"object": "Player/Camera", "component": "Gadget"},
                     "spawn": "Spark", "steps": [1, 2, 3], "friends": ["Player/Camera", null],
                     "drops": ["Spark", "Crate"], "waypoints": [[0, 0, 0], [1, 1, 1]]}],
     "children": [{"name": "Camera", "active": false, "components": [{"type": "Gadget"}]}]},
    {"name": "Empty"}
  ]
})";

TEST(SceneLoader, LoadsObjectsTransformsAndEveryKindOfField) {
  LoadResult r = Load(kArena);
  // Has to be an ASSERT: a failed load has a null scene, and the next line dereferences it.
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
  engine::Scene& s = *r.scene;
  EXPECT_EQ(s.name(), "Arena");
  // Player, its child Camera and Empty make 3. Children count as objects of the scene; the parts
  // of templates do not.
  ASSERT_EQ(s.objects().size(), 3u);

  engine::GameObject* player = s.FindByPath("Player");
  engine::GameObject* camera = s.FindByPath("Player/Camera");
  ASSERT_TRUE(player && camera);
  EXPECT_EQ(player->tag, "Player");
  EXPECT_EQ(player->layer(), 8);
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_EQ(camera->parent(), player);
  EXPECT_NEAR(player->transform().position().z, 3, 1e-5);
  EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(player->transform().localScale().x, 2, 1e-6);

  auto* g = player->GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->count, -4);
  EXPECT_FLOAT_EQ(g->speed, 2);  // an int is a fine float
  EXPECT_EQ(g->label, "hero");
  EXPECT_EQ(g->offset, engine::Vec3(0.5f, 0, -1));
  EXPECT_EQ(g->tint, engine::Vec4(1, 0, 0, 1));  // alpha defaults to 1
  EXPECT_EQ(g->buddy.Get(), camera);
  // The partner reference holds the component on Camera, whereas buddy above holds the object.
  EXPECT_EQ(g->partner.Get(), camera->GetComponent<Gadget>());
  // A template reference points at the scene's own template, not at a copy made while loading.
  EXPECT_EQ(g->spawn.Get(), s.FindTemplate("Spark"));
  EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(g->friends.size(), 2u);
  EXPECT_EQ(g->friends[0].Get(), camera);
  // A null in a list keeps its place as an empty reference, so the size stays 2 and indices match
  // the file.
  EXPECT_EQ(g->friends[1].Get(), nullptr);
  ASSERT_EQ(g->drops.size(), 2u);
  EXPECT_EQ(g->drops[1].Get(), s.FindTemplate("Crate"));
  EXPECT_EQ(g->waypoints.size(), 2u);

  // Missing keys keep the constructor's defaults.
  auto* plain = camera->GetComponent<Gadget>();
  EXPECT_EQ(plain->count, 3);
  EXPECT_EQ(plain->label, "gadget");

  // Nothing ran: the scene is detached from any world.
  EXPECT_EQ(s.world(), nullptr);
  EXPECT_FALSE(g->started());
}

// A reference between parts of a template has to be redirected when the template is copied. If it
// were copied as it stands, the buddy of every crate in the scene would be the template's Lid, and
// changing it through one crate would change the template.
TEST(SceneLoader, TemplateReferencesPointInsideTheTemplateAndCopiesFollow) {
  LoadResult r = Load(kArena);
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
  engine::GameObject* crate = r.scene->FindTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  engine::GameObject* lid = crate->FindChild("Lid");
  EXPECT_TRUE(lid->isTemplate());
  EXPECT_EQ(crate->GetComponent<Gadget>()->buddy.Get(), lid);

  engine::World world;
  // The scene moves into the world here, so from now on it is reached through world.scene() and no
  // longer through r.scene.
  world.SetScene(std::move(r.scene));
  engine::GameObject* copy = world.scene().Instantiate(*world.scene().FindTemplate("Crate"), {5, 0, 0}, {1, 0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Gadget>()->buddy.Get(), copy->FindChild("Lid"));
  // Partner is a component reference, so the copy has to find the matching Gadget on its own Lid
  // as well as the matching object.
  EXPECT_EQ(copy->GetComponent<Gadget>()->partner.Get(), copy->FindChild("Lid")->GetComponent<Gadget>());
  EXPECT_EQ(copy->FindChild("Lid")->GetComponent<Gadget>()->label, "lid");
}

// Keys given where a template is placed replace the values of the template's root, and those left
// out come from the template. CornerCrate gives a name, position and rotation but keeps the scale
// of 3 and the Loot tag; the second crate gives only "active" and so keeps even the name and
// position.
TEST(SceneLoader, ObjectsPlacedFromATemplateAreCopiesWhereTheyStand) {
  LoadResult r = Load(R"({
    "templates": [
      {"name": "Crate", "position": [0, 4, 0], "scale": [3, 3, 3], "tag": "Loot",
       "components": [{"type": "Gadget", "buddy": "Crate/Lid", "count": 7}],
       "children": [{"name": "Lid", "position": [0, 1, 0]}]}
    ],
    "objects": [
      {"name": "Yard", "position": [10, 0, 0],
       "children": [{"template": "Crate", "name": "CornerCrate", "position": [1, 0, 2], "rotation": [0, 90, 0]}]},
      {"template": "Crate", "active": false},
      {"name": "Tail"}
    ]
  })");
  ASSERT_TRUE(r.ok()) << engine::FormatErrors(r.errors);
  engine::Scene& s = *r.scene;
  engine::GameObject* corner = s.FindByPath("Yard/CornerCrate");
  ASSERT_NE(corner, nullptr);
  EXPECT_FALSE(corner->isTemplate());
  EXPECT_EQ(corner->tag, "Loot");
  EXPECT_EQ(corner->parent(), s.FindByPath("Yard"));
  // The given position is local to Yard, which is neither turned nor scaled: 10 + 1 = 11 on x and
  // 0 + 2 = 2 on z. The template's own y of 4 is replaced by 0, not added to it.
  EXPECT_NEAR(engine::Distance(corner->transform().position(), {11, 0, 2}), 0, 1e-5f) << "placed where it stands";
  EXPECT_NEAR(corner->transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(corner->transform().localScale().x, 3, 1e-6f) << "the template's scale unless given";
  ASSERT_NE(corner->GetComponent<Gadget>(), nullptr);
  EXPECT_EQ(corner->GetComponent<Gadget>()->count, 7);
  // The template writes this path as Crate/Lid, and the scene also holds a root object Crate with
  // a Lid of its own. Looking the written path up among the scene's objects would therefore find
  // the wrong Lid; the reference has to follow the copy, whatever name it was given.
  EXPECT_EQ(corner->GetComponent<Gadget>()->buddy.Get(), s.FindByPath("Yard/CornerCrate/Lid"))
      << "references inside the template point into the copy";

  engine::GameObject* plain = s.FindByPath("Crate");
  ASSERT_NE(plain, nullptr) << "named after its template unless given a name";
  EXPECT_FALSE(plain->activeSelf());
  EXPECT_NEAR(plain->transform().position().y, 4, 1e-5f) << "the template's own position unless given";
  // An ordinary object listed after placed ones still loads.
  EXPECT_NE(s.FindByPath("Tail"), nullptr);
  EXPECT_NE(s.FindTemplate("Crate"), nullptr) << "the template stays";
}

// One level text that must fail, with what its first error has to say. The path and field are
// compared whole, the message only in part. `what` also names the generated test, so it must stay
// unique after its spaces and punctuation have become underscores.
struct BadCase {
  const char* what;
  const char* text;
  // Names joined by slashes, starting from a root object. It is empty when the problem belongs to
  // the file as a whole. Parts of a template start with "template ", and an object without a name
  // appears as Object, so the nameless child of template U is reported at "template U/Object".
  const char* objectPath;
  // A key of the object, or the component type and field joined by a dot. A list element whose
  // reference can't be resolved has its index here, as in Gadget.friends[1], while an element of
  // the wrong type has it in the message: the field is Gadget.steps and the message holds "[1]:
  // expected int".
  const char* field;
  const char* message;  // contained in the message
};

// Each problem level data can have, with the path and field it is reported at.
const BadCase kBadCases[] = {
    {"malformed JSON", R"({"objects": [ {"name": "A"} )", "", "", "malformed JSON: parse error at line 1"},
    {"not an object", R"([1, 2])", "", "", "the file must hold a JSON object"},
    {"unknown top-level key", R"({"objets": []})", "", "objets", "unknown key"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "A", "colour", "unknown key"},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Gizmo"}]}]})", "A", "Gizmo",
     "unknown component type 'Gizmo'"},
    {"component without type", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", "A", "components",
     "needs a \"type\""},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "cuont": 1}]}]})", "A",
     "Gadget.cuont", "unknown field (Gadget has no field 'cuont')"},
    {"private state is not level data",
     R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "privateState": 1}]}]})", "A",
     "Gadget.privateState", "unknown field"},
    {"string for an int", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": "3"}]}]})", "A",
     "Gadget.count", "expected int, got string"},
    {"fraction for an int", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": 1.5}]}]})", "A",
     "Gadget.count", "expected int, got float"},
    {"int out of range", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": 3000000000}]}]})",
     "A", "Gadget.count", "out of range"},
    {"int of 2^64 - 1", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "count": 18446744073709551615}]}]})",
     "A", "Gadget.count", "int 18446744073709551615 is out of range"},
    {"float out of range", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "speed": 1e300}]}]})", "A",
     "Gadget.speed", "out of range"},
    {"number for a bool", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "on": 1}]}]})", "A",
     "Gadget.on", "expected bool, got int"},
    {"short vector", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "offset": [1, 2]}]}]})", "A",
     "Gadget.offset", "expected vector [x, y, z]"},
    {"bad list element", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "steps": [1, "x"]}]}]})", "A",
     "Gadget.steps", "[1]: expected int, got string"},
    {"number for a reference", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "buddy": 4}]}]})", "A",
     "Gadget.buddy", "expected object path or null, got int"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", "A", "layer", "expected int from 0 to 31"},
    {"bad position", R"({"objects": [{"name": "A", "position": "here"}]})", "A", "position", "expected vector"},
    {"position far out", R"({"objects": [{"name": "A", "position": [3.4e38, 0, 0]}]})", "A", "position",
     "must be within 1e+06 units of 0 on each axis, got [3.4e+38, 0, 0]"},
    {"scale far out", R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": [1, -2e6, 1]}]}]})", "A/B",
     "scale", "must be within 1e+06 units"},
    {"unresolved reference", R"({"objects": [{"name": "A", "children": [{"name": "B",
        "components": [{"type": "Gadget", "buddy": "A/C"}]}]}]})", "A/B", "Gadget.buddy", "no object at path 'A/C'"},
    {"unresolved reference in a list", R"({"objects": [{"name": "A",
        "components": [{"type": "Gadget", "friends": ["A", "Nobody"]}]}]})", "A", "Gadget.friends[1]",
     "no object at path 'Nobody'"},
    {"component missing on the target", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "partner": "B"}]},
        {"name": "B"}]})", "A", "Gadget.partner", "'B' has no Gadget"},
    {"missing template", R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "spawn": "Boom"}]}]})", "A",
     "Gadget.spawn", "no template named 'Boom'"},
    {"duplicate template", R"({"templates": [{"name": "T"}, {"name": "T"}]})", "template T", "",
     "a template of this name exists already"},
    {"validator: missing blast", R"({"templates": [{"name": "Mine", "components": [{"type": "Fuse"}]}]})",
     "template Mine", "Fuse.blast", "a fuse without `blast`"},
    {"validator: negative fuse", R"({"templates": [{"name": "Boom"}],
        "objects": [{"name": "M", "components": [{"type": "Fuse", "blast": "Boom", "fuse": -1}]}]})", "M", "Fuse.fuse",
     "must be 0 or more"},
    {"placed from a missing template", R"({"objects": [{"name": "A", "template": "Sled"}]})", "A", "template",
     "no template named 'Sled'"},
    {"placed object with its own parts", R"({"templates": [{"name": "T"}],
        "objects": [{"name": "A", "template": "T", "components": []}]})", "A", "components",
     "takes only name, position, rotation, scale and active"},
    {"placement inside a template", R"({"templates": [{"name": "T"}, {"name": "U", "children": [{"template": "T"}]}]})",
     "template U/Object", "template", "only scene objects are placed from a template"},
    {"include without assets", R"({"include": ["templates/shared.json"]})", "", "include", "cannot read template file"},
    {"include leaving the assets", R"({"include": ["../secret.json"]})", "", "include", "must be a file name inside"},
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadCase> {};

// A failed load yields no scene at all, not a partial one. Just the first error is compared, so a
// new case whose text has several problems must expect the one that is reported first.
TEST_P(SceneLoaderErrors, AreReportedWithFileObjectPathAndField) {
  const BadCase& c = GetParam();
  LoadResult r = Load(c.text);
  EXPECT_EQ(r.scene, nullptr) << c.what;
  // Stops the test on an empty list, because front() below needs at least one element.
  ASSERT_FALSE(r.errors.empty()) << c.what;
  const engine::LoadError& e = r.errors.front();
  EXPECT_EQ(e.file, "test.json") << c.what;
  EXPECT_EQ(e.objectPath, c.objectPath) << c.what << ": " << e.ToString();
  EXPECT_EQ(e.field, c.field) << c.what << ": " << e.ToString();
  EXPECT_NE(e.message.find(c.message), std::string::npos) << c.what << ": " << e.ToString();
  EXPECT_NE(e.ToString().find("test.json"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoaderErrors, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so each other character is replaced: "int of 2^64 - 1" becomes
                           // int_of_2_64___1.
                           std::string n;
                           for (const char* p = info.param.what; *p; ++p) n += std::isalnum(*p) ? *p : '_';
                           return n;
                         });

// The expected text also fixes the order of the errors. Wrong types and unknown components are
// reported as the objects are read, unresolved references after that, so A's missing template
// comes last although A stands before B in the file.
TEST(SceneLoader, ReportsEveryProblemNotJustTheFirst) {
  LoadResult r = Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Gadget", "count": "x", "spawn": "Nope"}]},
      {"name": "B", "components": [{"type": "Gizmo"}]}]})");
  ASSERT_EQ(r.errors.size(), 3u) << engine::FormatErrors(r.errors);
  EXPECT_EQ(engine::FormatErrors(r.errors),
            "test.json: A: Gadget.count: expected int, got string\n"
            "test.json: B: Gizmo: unknown component type 'Gizmo'\n"
            "test.json: A: Gadget.spawn: no template named 'Nope'\n");
}

TEST(SceneLoader, RefusesTreesNestedTooDeeply) {
  // 100 objects deep: 200 levels of JSON, within what the parser takes, past what a scene may.
  std::string text = R"({"objects": [)";
  // Each turn opens an object and its children list, which the second loop closes again. The last
  // "]}" ends the outer objects list and the file's own object.
  for (int i = 0; i < 100; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < 100; ++i) text += "]}";
  text += "]}";
  LoadResult r = Load(text);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(engine::FormatErrors(r.errors).find("nested too deeply"), std::string::npos);
}

// Messages describe a wrong value without printing it whole: a value nested this deep would
// overflow the stack of a recursive printer.
TEST(SceneLoader, DeeplyNestedValuesAreReportedNotPrinted) {
  // Balanced brackets, 100000 arrays inside one another. They are given in turn to a four-part
  // vector, a three-part vector, a list, an int and an object reference, since each kind words its
  // own complaint about a wrong value.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const char* field : {"tint", "offset", "steps", "count", "buddy"}) {
    LoadResult r = Load(R"({"objects": [{"name": "A", "components": [{"type": "Gadget", ")" + std::string(field) +
                        "\": " + deep + "}]}]}");
    ASSERT_EQ(r.errors.size(), 1u) << field;
    // The failure output is cut to 300 characters too, so a message that did grow would not flood
    // the test log.
    EXPECT_LT(r.errors[0].ToString().size(), 300u) << field << ": " << r.errors[0].ToString().substr(0, 300);
  }
}

// The stray word follows a 100000-character name on the same line, so a message quoting the text
// read so far would run far past 300 characters.
TEST(SceneLoader, ParseErrorsDoNotEchoTheWholeInput) {
  LoadResult r = Load(R"({"objects": [{"name": ")" + std::string(100000, 'x') + "\", oops}]}");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].message.find("malformed JSON: parse error at line 1"), std::string::npos);
  EXPECT_LT(r.errors[0].ToString().size(), 300u);
}

// A scene of more objects than a scene may hold is refused with one error, whether the objects
// are written out or copied from a template; one at the limit loads.
TEST(SceneLoader, AScenePastTheObjectLimitIsRefusedOnce) {
  // Builds the inside of a JSON list from n copies of one object. The separator goes before each
  // copy but the first, because JSON allows no stray comma: objects(3, "{}") gives "{}, {}, {}".
  const auto objects = [](size_t n, const char* object) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += (i ? ", " : "") + std::string(object);
    return text;
  };
  // The limit itself is still allowed. "{}" is enough for an object, as none of its keys is
  // required.
  EXPECT_TRUE(Load(R"({"objects": [)" + objects(engine::kMaxSceneObjects, "{}") + "]}").ok());
  LoadResult r = Load(R"({"objects": [)" + objects(engine::kMaxSceneObjects + 1, "{}") + "]}");
  ASSERT_EQ(r.errors.size(), 1u) << engine::FormatErrors(r.errors);
  EXPECT_NE(r.errors[0].message.find("more than 10000 objects"), std::string::npos) << r.errors[0].message;
  // A template of a hundred parts placed a hundred and one times.
  r = Load(R"({"templates": [{"name": "Tree", "children": [)" + objects(99, "{}") + R"(]}], "objects": [)" +
           objects(101, R"({"template": "Tree"})") + "]}");
  // The root and its 99 children make 100 objects, and 101 placements make 10100, past the limit
  // of 10000, although the objects list has just 101 entries. Copies must therefore be counted
  // part by part, and loading must stop complaining after the first error.
  ASSERT_EQ(r.errors.size(), 1u) << engine::FormatErrors(r.errors);
  EXPECT_NE(r.errors[0].message.find("more than 10000 objects"), std::string::npos) << r.errors[0].message;
}

// Keeping one of the two values silently would hide a mistake in the level. The error names the
// place by its position in the JSON, counted from 0, so /objects/0 is the first object, A.
TEST(SceneLoader, AKeyGivenTwiceIsAnError) {
  LoadResult r = Load(R"({"objects": [{"name": "A", "position": [0, 0, 0], "position": [1, 0, 0]}]})");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].message.find("key \"position\" given twice in /objects/0"), std::string::npos) << r.errors[0].message;
}

// Load registers Fuse as well, so the type is registered at least twice here. The Fuse has no
// blast, which its validator reports; if registering again added the validator a second time, the
// same problem would be listed twice.
TEST(SceneLoader, ValidatorsOfAReRegisteredTypeRunOnce) {
  Fuse::Register();
  LoadResult r = Load(R"({"objects": [{"name": "M", "components": [{"type": "Fuse"}]}]})");
  EXPECT_EQ(r.errors.size(), 1u) << engine::FormatErrors(r.errors);
}

}  // namespace
}  // namespace yftest
