// Level data of the engine's types is bounded: the loader refuses positions, sizes, radii,
// heights and masses that would only break the simulation later, naming the object and the field.
#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "engine/navigation/navigation_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"

namespace {

// One row of the table: a single component and the one complaint it should raise, or none.
struct LimitCase {
  const char* component;  // one component on object "Box"
  const char* field;      // the field the error names ("" : the scene loads)
  // A fragment is enough, since the message is searched for it; rows with a full text also pin the
  // limits and the value printed.
  const char* message;
};

TEST(LevelDataLimits, OutOfBoundValuesAreLoadErrorsNamingObjectAndField) {
  // The loader finds component types by their registered names, so this comes before any loading.
  // Without it the rows would fail as unknown types and never reach their limits.
  engine::RegisterPhysicsTypes();
  engine::RegisterNavigationTypes();
  engine::RegisterRenderTypes();
  // Values such as 3e38 and 3.4e38 still fit in a float, so it is the limit that has to refuse
  // them and not the number conversion. Zero is refused for mass and agentHeight, whose limits
  // read "above 0", but lies inside the ranges written "from 0". The rows with empty texts make
  // sure that ordinary values still load. For lists the field names the element: vertices[2] is
  // the third vertex, the only one out of bounds in its row.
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
      {R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, -3e38]], "indices": [0, 1, 2]})",
       "MeshCollider.vertices[2]", "must be within 1e+06 units of 0 on each axis, got [0, 0, -3e+38]"},
      {R"({"type": "NavMeshSettings", "cellSize": 1e-30})", "NavMeshSettings.cellSize", "must be from 0.01 to 1e+06"},
      {R"({"type": "NavMeshSettings", "agentHeight": 0})", "NavMeshSettings.agentHeight", "must be above 0"},
      {R"({"type": "NavMeshSettings", "maxSlope": 95})", "NavMeshSettings.maxSlope", "must be from 0 to 90"},
      {R"({"type": "NavAgent", "radius": -0.5})", "NavAgent.radius", "must be from 0 to 1e+06, got -0.5"},
      {R"({"type": "NavAgent", "speed": -1})", "NavAgent.speed", "must be from 0 to 1e+06, got -1"},
      {R"({"type": "MeshRenderer", "offset": [0, 2e6, 0]})", "MeshRenderer.offset", "must be within 1e+06 units"},
      {R"({"type": "MeshRenderer", "mesh": "custom", "vertices": [[1e7, 0, 0]]})", "MeshRenderer.vertices[0]",
       "must be within 1e+06 units"},
      {R"({"type": "ParticleEffect", "radius": -4})", "ParticleEffect.radius", "must be from 0 to 1e+06, got -4"},
      {R"({"type": "NavAgent", "radius": 0.4, "height": 1.8})", "", ""},
  };
  for (const auto& c : cases) {
    // Puts the row's component into the smallest scene that can hold it: one object named Box with
    // one component.
    const std::string text = std::string(R"({"objects": [{"name": "Box", "components": [)") + c.component + "]}]}";
    // The text is passed in directly; "limits.json" is just the name that errors carry.
    const engine::LoadResult r = engine::LoadSceneText(text, "limits.json", engine::LoadOptions{});
    // An empty field marks a row that must load. The first error is printed if it does not, and
    // the error checks below are skipped.
    if (*c.field == 0) {
      EXPECT_TRUE(r.ok()) << c.component << ": " << (r.errors.empty() ? "" : r.errors[0].ToString());
      continue;
    }
    // One bad value must give one error, not a string of follow-ups. The assertion also guards
    // errors[0] below, and ends the test at the first row that breaks it.
    ASSERT_EQ(r.errors.size(), 1u) << c.component;
    EXPECT_EQ(r.errors[0].objectPath, "Box") << c.component;
    // Compared in full, with the type's name in front of the field.
    EXPECT_EQ(r.errors[0].field, c.field) << c.component;
    EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos) << c.component << ": " << r.errors[0].ToString();
  }
}

}  // namespace
