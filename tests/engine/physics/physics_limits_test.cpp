// Level data of the physics types is bounded: the loader refuses sizes, radii, heights and
// masses that would only break the simulation later, naming the object and the field.
#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "engine/physics/physics_types.h"

namespace {

// One row of the table: a component as JSON text and the error it must cause. The message may be
// just a part of the full text.
struct LimitCase {
  const char* component;  // one component on object "Box"
  const char* field;      // the field the error names ("" : the scene loads)
  const char* message;
};

TEST(PhysicsLimits, OutOfBoundValuesAreLoadErrorsNamingObjectAndField) {
  // The loader has to know the component types before it reads a scene that uses them.
  engine::RegisterPhysicsTypes();
  // Zero is a good value for drag and sizes but not for mass. A mass of 3e38 still fits in a
  // float, so it is the upper bound that must refuse it and not the number's own range.
  const LimitCase cases[] = {
      {R"({"type": "Rigidbody", "mass": 0.2})", "", ""},
      {R"({"type": "Rigidbody", "mass": 0})", "Rigidbody.mass", "must be above 0 and at most 1e+06, got 0"},
      {R"({"type": "Rigidbody", "mass": -1})", "Rigidbody.mass", "must be above 0 and at most 1e+06, got -1"},
      {R"({"type": "Rigidbody", "mass": 3e38})", "Rigidbody.mass", "must be above 0"},
      {R"({"type": "Rigidbody", "drag": -0.5})", "Rigidbody.drag", "must be from 0 to 1e+06, got -0.5"},
      {R"({"type": "BoxCollider", "size": [1, 1, 1]})", "", ""},
      {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "BoxCollider.size", "must be from 0 to 1e+06 on each axis, got [1, -1, 1]"},
      {R"({"type": "BoxCollider", "center": [0, 3.4e38, 0]})", "BoxCollider.center", "must be within 1e+06 units"},
      {R"({"type": "SphereCollider", "radius": -0.1})", "SphereCollider.radius", "must be from 0 to 1e+06, got -0.1"},
      {R"({"type": "CapsuleCollider", "height": -2})", "CapsuleCollider.height", "must be from 0 to 1e+06, got -2"},
      {R"({"type": "CapsuleCollider", "radius": 2e6})", "CapsuleCollider.radius", "got 2e+06"},
      {R"({"type": "CharacterController", "radius": -1})", "CharacterController.radius", "must be from 0 to 1e+06"},
      {R"({"type": "CharacterController", "height": -2})", "CharacterController.height", "must be from 0 to 1e+06"},
      {R"({"type": "CharacterController", "slopeLimit": 400})", "CharacterController.slopeLimit", "must be from 0 to 180"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(R"({"objects": [{"name": "Box", "components": [)") + c.component + "]}]}";
    const engine::LoadResult r = engine::LoadSceneText(text, "limits.json", engine::LoadOptions{});
    // Rows without a field must load cleanly. They leave the loop here because the checks below
    // read the first error, which they do not have.
    if (*c.field == 0) {
      EXPECT_TRUE(r.ok()) << c.component << ": " << (r.errors.empty() ? "" : r.errors[0].ToString());
      continue;
    }
    // Stops the test if the count is wrong, since errors[0] is read next. Exactly one error also
    // means that a bad value brings no follow-on errors.
    ASSERT_EQ(r.errors.size(), 1u) << c.component;
    EXPECT_EQ(r.errors[0].objectPath, "Box") << c.component;
    EXPECT_EQ(r.errors[0].field, c.field) << c.component;
    // Searches for a part of the message, so a row such as "got 2e+06" need not repeat the whole
    // sentence.
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << c.component << ": " << r.errors[0].ToString();
  }
}

}  // namespace
