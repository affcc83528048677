// Values that are not finite, or rays of no length, from game code are refused with a warning
// and never reach the physics world.
#include <cmath>
#include <limits>

#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PhysicsGuards : public PhysicsFixture {};

// The target stands straight ahead at z 4.5, within reach of a good ray, so a miss along +z comes
// from the refusal and not from empty space.
TEST_F(PhysicsGuards, RaysOfNoLengthOrNonFiniteValuesAreRefused) {
  Box("Target", {0, 0, 5}, {1, 1, 1});
  engine::RaycastHit hit;
  struct Case {
    Vec3 origin, direction;
    float distance;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 10},    {{0, 0, 0}, {0, 0, 1}, 0},      {{0, 0, 0}, {0, 0, 1}, -1},
      {{kNaN, 0, 0}, {0, 0, 1}, 10}, {{0, 0, 0}, {0, kInf, 1}, 10},  {{0, 0, 0}, {0, 0, 1}, kNaN},
  };
  for (const Case& c : cases) {
    // Without this the warning of an earlier case would satisfy the check of a later one.
    engine::Log::Clear();
    EXPECT_FALSE(physics.Raycast(c.origin, c.direction, hit, c.distance));
    EXPECT_TRUE(physics.RaycastAll(c.origin, c.direction, c.distance).empty());
    EXPECT_TRUE(engine::Log::Contains("refused"));
  }
  engine::Log::Clear();
  // Infinity is a valid distance though NaN is not, so a plain finiteness test on the distance
  // would break this call. It must also log nothing.
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, kInf)) << "an endless ray is fine";
  EXPECT_TRUE(engine::Log::Entries().empty());
  EXPECT_TRUE(physics.OverlapSphere({kNaN, 0, 0}, 1).empty());
  // An endless radius is refused although an endless ray is allowed; taken literally it would have
  // found the target.
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, kInf).empty());
  EXPECT_FALSE(physics.SphereCastDown({0, 0, 0}, 0.5f, 0, hit, engine::kAllLayers));
  EXPECT_FALSE(physics.SphereCastDown({0, kNaN, 0}, 0.5f, 3, hit, engine::kAllLayers));
}

TEST_F(PhysicsGuards, NonFiniteVelocitiesAndForcesNeverReachTheBody) {
  auto* rb = Ball("Ball", {0, 5, 0})->GetComponent<engine::Rigidbody>();
  // With gravity off, the velocity set next is the one thing that moves the body.
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  rb->SetVelocity({kNaN, 0, 0});
  rb->SetAngularVelocity({0, kInf, 0});
  rb->AddForce({kInf, 0, 0});
  // The force is good and the point is not. The whole impulse must be dropped, or the velocity
  // checked below would change.
  rb->AddForceAtPosition({1, 0, 0}, {kNaN, 0, 0}, engine::ForceMode::Impulse);
  rb->AddTorque({kNaN, 0, 0});
  rb->MovePosition({0, kInf, 0});
  EXPECT_TRUE(engine::Log::Contains("refused"));
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
  StepSeconds(1);
  EXPECT_TRUE(engine::IsFinite(rb->transform().position()));
  // One unit a second for one second: the last good velocity stays in force after all the refused
  // calls.
  EXPECT_NEAR(rb->transform().position().x, 1, 0.05f);
}

TEST_F(PhysicsGuards, NonFinitePositionFromGameCodeIsRefusedAndTheBodyPutsItsObjectBack) {
  engine::GameObject* ball = Ball("Ball", {0, 5, 0});
  ball->GetComponent<engine::Rigidbody>()->useGravity = false;
  engine::GameObject* wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
  // Gives physics a good placement of both objects, which is what it must hold on to once the bad
  // positions arrive.
  StepSeconds(0.1);
  ball->transform().SetPosition({kNaN, 0, 0});
  wall->transform().SetPosition({0, kInf, 5});
  engine::RaycastHit hit;
  // The query runs before any further step, so the bad position has to be turned away when the
  // query places moved colliders as well as in the step.
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 10)) << "the wall stays where physics had it";
  EXPECT_TRUE(engine::Log::Contains("not finite is refused"));
  StepSeconds(0.1);
  EXPECT_TRUE(engine::IsFinite(ball->transform().position()));
  EXPECT_NEAR(ball->transform().position().y, 5, 1e-3f);
  // Finds the ball by query too, so its collider is still where the transform says.
  EXPECT_TRUE(physics.OverlapSphere({0, 5, 0}, 1).size() == 1u);
}

TEST_F(PhysicsGuards, ControllerRefusesNonFiniteMoves) {
  Floor();
  engine::GameObject* p = Create("Player");
  p->transform().SetPosition({0, 1.05f, 0});
  auto* cc = p->AddComponent<engine::CharacterController>();
  // A good move comes first, so the position kept for comparison is one the controller itself
  // produced.
  cc->Move({0, -0.1f, 0});
  const Vec3 at = p->transform().position();
  cc->Move({kNaN, 0, 0});
  cc->Move({0, -kInf, 0});
  // Compared exactly: a refused move must leave the position untouched, not merely near.
  EXPECT_EQ(p->transform().position(), at);
  EXPECT_TRUE(engine::Log::Contains("CharacterController.Move"));
}

TEST_F(PhysicsGuards, NonFiniteGravityIsRefused) {
  physics.SetGravity({0, kNaN, 0});
  // The default gravity must survive, since the bad vector is dropped as a whole.
  EXPECT_NEAR(physics.gravity().y, -9.81f, 1e-4f);
  EXPECT_TRUE(engine::Log::Contains("gravity"));
}

}  // namespace
}  // namespace yftest
