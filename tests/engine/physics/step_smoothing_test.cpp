// A character controller moved in physics steps is drawn between its last two step positions,
// by how far the frame has gone into the next step: the view and what the mover carries glide at
// any frame rate. A teleport, a move outside the steps or a mover at rest is drawn where it is.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/step_smoothing.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::Vec3;

// Walks its controller at `velocity`, in physics steps or (with `perFrame`) once a frame.
class Walker : public engine::Component {
 public:
  void FixedUpdate() {
    if (moving && !perFrame) GetComponent<engine::CharacterController>()->Move(velocity * time().deltaTime);
  }
  void Update() {
    if (moving && perFrame) GetComponent<engine::CharacterController>()->Move(velocity * time().deltaTime);
  }
  Vec3 velocity{0, 0, 5};
  bool perFrame = false;
  bool moving = true;
};

class StepSmoothing : public PhysicsFixture {
 protected:
  StepSmoothing() {
    engine::RegisterRenderTypes();
    engine::Reflect<Walker>("StepWalker");
    Floor();
    player = Create("Player");
    player->transform().SetPosition({0, 1.05f, 0});
    player->AddComponent<engine::CharacterController>();
    walker = player->AddComponent<Walker>();
    camera = Create("Camera", player);
    camera->transform().SetLocalPosition({0, 0.7f, 0});
    camera->AddComponent<engine::Camera>();
    gun = Create("Gun", camera);
    gun->transform().SetLocalPosition({0.3f, -0.2f, 1});
    gun->AddComponent<engine::MeshRenderer>()->mesh = "box";
  }
  Vec3 Drawn(const engine::GameObject* o) const { return o->transform().position() + engine::StepSmoothingOffset(*o); }

  engine::GameObject* player = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* gun = nullptr;
  Walker* walker = nullptr;
};

TEST_F(StepSmoothing, AMoverIsDrawnBetweenItsLastTwoStepsByTheFrameShareOfTheNext) {
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 144);
  const auto& move = player->transform().stepMove();
  ASSERT_EQ(move.step, world.time().fixedStepCount);
  EXPECT_NEAR(move.to.z - move.from.z, 0.1f, 1e-4f) << "one step of 0.02 s at 5 a second";
  // 30 frames of 1/144 s are 10 steps and 0.4 of the next.
  EXPECT_NEAR(world.time().fixedStepFraction, 0.4166667f, 1e-3f);
  const Vec3 expected = move.from + (move.to - move.from) * world.time().fixedStepFraction;
  EXPECT_NEAR(Drawn(player).z, expected.z, 1e-5f);
  EXPECT_LT(Drawn(player).z, player->transform().position().z) << "behind, never ahead";
  // What the mover carries is drawn with it, the view included.
  const Vec3 offset = engine::StepSmoothingOffset(*player);
  EXPECT_EQ(engine::StepSmoothingOffset(*gun), offset);
  engine::DrawList list;
  engine::BuildDrawList(world, *camera->GetComponent<engine::Camera>(), list);
  EXPECT_NEAR(list.cameraPosition.z, camera->transform().position().z + offset.z, 1e-5f);
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_EQ(list.batches[0].instances.size(), 1u);
  EXPECT_NEAR(list.batches[0].instances[0].model[3].z, gun->transform().position().z + offset.z, 1e-4f);
  // In the view the gun stays where it is held.
  const engine::Vec4 inView = list.view * list.batches[0].instances[0].model[3];
  EXPECT_NEAR(inView.z, 1, 1e-4f);
}

TEST_F(StepSmoothing, ALooseBodyIsDrawnBetweenItsStepsToo) {
  engine::GameObject* ball = Ball("Ball", {3, 5, 0});
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 144);  // falling
  const auto& move = ball->transform().stepMove();
  ASSERT_EQ(move.step, world.time().fixedStepCount);
  EXPECT_LT(move.to.y, move.from.y);
  const Vec3 drawn = move.from + (move.to - move.from) * world.time().fixedStepFraction;
  EXPECT_NEAR(Drawn(ball).y, drawn.y, 1e-5f);
  EXPECT_GT(Drawn(ball).y, ball->transform().position().y) << "a step behind";
}

struct RestCase {
  const char* what;
  void (*change)(engine::GameObject& player, Walker& walker);
  int frames;  // stepped after the change
};

TEST_F(StepSmoothing, ATeleportAMoveOutsideTheStepsOrAMoverAtRestIsDrawnWhereItIs) {
  const RestCase cases[] = {
      {"teleported", [](engine::GameObject& p, Walker&) { p.transform().SetPosition({4, 1.05f, 4}); }, 0},
      {"moved once a frame", [](engine::GameObject&, Walker& w) { w.perFrame = true; }, 4},
      {"at rest", [](engine::GameObject&, Walker& w) { w.velocity = Vec3(0); }, 4},
      {"not moved in the last step", [](engine::GameObject&, Walker& w) { w.moving = false; }, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    walker->perFrame = false;
    walker->velocity = {0, 0, 5};
    walker->moving = true;
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 144);
    ASSERT_GT(glm::length(engine::StepSmoothingOffset(*player)), 0.01f);
    c.change(*player, *walker);
    for (int i = 0; i < c.frames; ++i) world.Step(1.0f / 144);  // 4: past a physics step
    EXPECT_EQ(engine::StepSmoothingOffset(*player), Vec3(0));
    EXPECT_EQ(engine::StepSmoothingOffset(*gun), Vec3(0));
  }
}

}  // namespace
}  // namespace yftest
