// Rigid bodies: velocity, gravity switch, sleep and wake, kinematic bodies following their
// transform, constraints, forces and impulses at a point, teleports, and the same run twice.
#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::Rigidbody;
using engine::Vec3;

// Scenes here are built through the fixture's helpers, stepped, then checked through transforms,
// velocities and ray casts. The determinism test at the end does not use the fixture: it builds
// two worlds of its own and compares where their bodies end up.
class Bodies : public PhysicsFixture {
 protected:
  // Gravity goes off before the caller has stepped the world, so the body keeps the height it was
  // given until a test moves it.
  Rigidbody* Floating(const std::string& name, Vec3 pos) {
    auto* rb = Ball(name, pos)->GetComponent<Rigidbody>();
    rb->useGravity = false;
    return rb;
  }
};

TEST_F(Bodies, VelocityMovesTheObjectAndGravityPullsItDown) {
  auto* flying = Floating("Flying", {0, 10, 0});
  flying->SetVelocity({2, 0, 0});
  auto* falling = Ball("Falling", {10, 10, 0})->GetComponent<Rigidbody>();
  StepSeconds(1);
  EXPECT_NEAR(flying->transform().position().x, 2, 0.05f);
  EXPECT_NEAR(flying->transform().position().y, 10, 1e-4f);
  EXPECT_NEAR(flying->velocity().x, 2, 1e-4f);
  // Free fall for 1 s from 10 ends at 5.095. Integrating in fixed steps misses that slightly
  // (about 0.1 with 0.02 s steps), hence the wide tolerance.
  EXPECT_NEAR(falling->transform().position().y, 10 - 0.5f * 9.81f, 0.25f);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.2f);
}

TEST_F(Bodies, VelocitySetBeforeTheFirstStepIsKept) {
  engine::GameObject* shot = Create("Shot");
  auto* rb = shot->AddComponent<Rigidbody>();
  shot->AddComponent<engine::SphereCollider>()->radius = 0.1f;
  rb->useGravity = false;
  rb->SetVelocity({0, 0, 20});
  // Read back before any step has run, so the value must be held even if the simulation has not
  // seen the body yet.
  EXPECT_EQ(rb->velocity(), Vec3(0, 0, 20));
  StepSeconds(0.5);
  EXPECT_NEAR(shot->transform().position().z, 10, 0.5f);
}

TEST_F(Bodies, GravitySwitchAndWorldGravity) {
  auto* rb = Ball("Ball", {0, 10, 0})->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  StepSeconds(1);
  EXPECT_NEAR(rb->transform().position().y, 10, 1e-4f);
  rb->SetUseGravity(true);
  // The new vector replaces the default gravity instead of adding to it: after 1 s the speed is 5
  // along z, and y stays at 0.
  physics.SetGravity({0, 0, 5});
  StepSeconds(1);
  EXPECT_NEAR(rb->velocity().z, 5, 0.1f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
}

TEST_F(Bodies, SleepingBodyNeitherDriftsNorFallsUntilWoken) {
  auto* rb = Ball("Guard", {0, 10, 0})->GetComponent<Rigidbody>();
  rb->SetVelocity({1, 0, 0});
  Step(2);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  const Vec3 held = rb->transform().position();
  StepSeconds(1);
  // Exact equality on purpose. Awake, the body would have drifted about 1 unit along x and fallen
  // nearly 5.
  EXPECT_EQ(rb->transform().position(), held);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  StepSeconds(0.5);
  // Half a second of free fall is about 1.2 units, so a drop of 0.5 shows that gravity acts again
  // without depending on the step size.
  EXPECT_LT(rb->transform().position().y, held.y - 0.5f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Floor();
  engine::GameObject* pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  auto* kin = pusher->AddComponent<Rigidbody>();
  kin->isKinematic = true;
  auto* ball = Ball("Ball", {0, 0.5f, 0})->GetComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) {
    pusher->transform().Translate({0.05f, 0, 0});  // 2.5 units/s
    world.Step(0.02f);
  }
  // 60 moves of 0.05 add up to 3 units, from -3 to 0. Contact with the ball must not push the box
  // back from there.
  EXPECT_NEAR(pusher->transform().position().x, 0, 1e-4f) << "physics never moves a kinematic body";
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);
  EXPECT_GT(ball->transform().position().x, 0.9f) << "pushed ahead of it";
  engine::RaycastHit hit;
  // The ray crosses x = 0, where the ball started. Hitting the pusher shows that its collider came
  // along with the transform and that the ball has left.
  ASSERT_TRUE(physics.Raycast({0, 0.5f, -5}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.object, pusher);
}

// A walker's capsule sits above its feet: the shape is where its centre says, follows the object
// as it moves and turns, and still stops what falls on it.
TEST_F(Bodies, KinematicBodyWithAnOffCentreColliderKeepsTheOffset) {
  engine::GameObject* walker = Create("Walker");
  walker->transform().SetPosition({0, 0, 5});
  auto* capsule = walker->AddComponent<engine::CapsuleCollider>();
  capsule->center = {0, 1, 0.5f};
  walker->AddComponent<Rigidbody>()->isKinematic = true;
  Step();
  engine::RaycastHit hit;
  // The capsule spans y from 0 to 2. Were its centre offset ignored it would reach down to -1,
  // below this ray's height.
  EXPECT_FALSE(physics.Raycast({-5, -0.6f, 5.5f}, {1, 0, 0}, hit, 10)) << "nothing under the feet";
  ASSERT_TRUE(physics.Raycast({-5, 1, 5.5f}, {1, 0, 0}, hit, 10));
  EXPECT_EQ(hit.object, walker);
  EXPECT_NEAR(hit.point.x, -capsule->radius, 0.02f) << "the capsule's middle, half a unit ahead of the object";
  // Turned half round and moved: the centre is now half a unit behind.
  walker->transform().SetPositionAndRotation({3, 0, 5}, engine::FromEuler({0, 180, 0}));
  Step();
  ASSERT_TRUE(physics.Raycast({3, 1, 0}, {0, 0, 1}, hit, 10));
  // The half turn takes the offset (0, 1, 0.5) to (0, 1, -0.5), so the centre is at (3, 1, 4.5)
  // and a ray along +z meets the surface one radius before 4.5.
  EXPECT_NEAR(hit.point.z, 4.5f - capsule->radius, 0.02f);
  EXPECT_NEAR(walker->transform().position().y, 0, 1e-5f) << "physics never moves a kinematic body";
  // A ball dropped on it lands on the capsule's top, 2 above the feet.
  engine::GameObject* ball = Ball("Ball", {3, 4, 4.5f}, 0.25f);
  float lowest = 4;
  for (int i = 0; i < 60; ++i) {
    Step();
    // The minimum is kept because a bounce can leave the ball higher at the end, while sinking
    // into the capsule would show as a value below 2 + 0.25.
    lowest = std::min(lowest, ball->transform().position().y);
  }
  EXPECT_NEAR(lowest, 2.25f, 0.1f);
}

TEST_F(Bodies, TeleportOfADynamicBodyReachesThePhysicsWorld) {
  Floor();
  auto* rb = Ball("Ball", {0, 0.5f, 0})->GetComponent<Rigidbody>();
  StepSeconds(0.5);
  // Written to the transform between steps. If the simulation kept its own old position, the next
  // steps would bring the ball back to x = 0.
  rb->transform().SetPosition({20, 0.5f, 0});
  StepSeconds(0.5);
  EXPECT_NEAR(rb->transform().position().x, 20, 0.01f);
  rb->MovePosition({-20, 0.5f, 0});
  StepSeconds(0.5);
  EXPECT_NEAR(rb->transform().position().x, -20, 0.01f);
}

TEST_F(Bodies, ConstraintsFreezeAxes) {
  auto* rb = Floating("Frozen", {0, 5, 0});
  rb->constraints = engine::kFreezePositionY | engine::kFreezeRotation;
  // Floating turned gravity off. With it on again, the frozen axis has to resist both gravity and
  // the upward speed of 3, while x still advances by 1.
  rb->useGravity = true;
  rb->SetVelocity({1, 3, 0});
  rb->SetAngularVelocity({0, 0, 0});
  StepSeconds(1);
  EXPECT_NEAR(rb->transform().position().y, 5, 1e-3f);
  EXPECT_NEAR(rb->transform().position().x, 1, 0.05f);
  rb->AddTorque({0, 10, 0}, engine::ForceMode::Impulse);
  StepSeconds(0.5);
  EXPECT_NEAR(engine::AngleBetween(rb->transform().forward(), engine::kForward), 0, 1e-3f);
}

TEST_F(Bodies, ImpulseAndForceAtAPointPushAndSpin) {
  auto* a = Floating("A", {0, 10, 0});
  // The arm of 0.5 along x and the impulse of 2 along z give an angular impulse of 1 about the y
  // axis. Both velocities are read without a step in between.
  a->AddForceAtPosition({0, 0, 2}, {0.5f, 10, 0}, engine::ForceMode::Impulse);  // off centre
  EXPECT_NEAR(a->velocity().z, 2, 1e-4f) << "impulse / mass";
  EXPECT_GT(glm::length(a->angularVelocity()), 1) << "off-centre: it spins";
  auto* b = Floating("B", {10, 10, 0});
  // The mass has to be set before the impulse, which is divided by it: 4 / 2 = 2.
  b->mass = 2;
  b->AddForce({4, 0, 0}, engine::ForceMode::Impulse);
  EXPECT_NEAR(b->velocity().x, 2, 1e-4f) << "mass set before the body was built";
  auto* c = Floating("C", {20, 10, 0});
  for (int i = 0; i < 50; ++i) {  // 1 s of a 3 N push on 1 kg, applied in every physics step
    c->AddForce({3, 0, 0});
    world.Step(0.02f);
  }
  // Each step adds 3 * 0.02 = 0.06, more than the tolerance, so even one lost push would fail the
  // test.
  EXPECT_NEAR(c->velocity().x, 3, 0.05f);
}

TEST_F(Bodies, DragSlowsABodyDown) {
  auto* rb = Floating("Dragged", {0, 10, 0});
  rb->drag = 2;
  rb->SetVelocity({6, 0, 0});
  StepSeconds(1);
  // Exponential decay leaves 6 * e^-2, about 0.8, after 1 s. The bounds accept other ways of
  // integrating drag but reject none at all or a dead stop.
  EXPECT_LT(rb->velocity().x, 3);
  EXPECT_GT(rb->velocity().x, 0.5f);
}

TEST_F(Bodies, ChildCollidersJoinTheBodyOfTheirParent) {
  Floor();
  engine::GameObject* body = Create("Cart");
  body->transform().SetPosition({0, 3, 0});
  // The cart has no collider of its own, so only the wheels added below can hold it up.
  body->AddComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    engine::GameObject* wheel = Create("Wheel", body);
    wheel->transform().SetLocalPosition({x, 0, 0});
    wheel->AddComponent<engine::SphereCollider>();
  }
  StepSeconds(3);
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "both wheels rest on the floor";
  EXPECT_NEAR(body->FindChild("Wheel")->transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, ABodyThatLeavesAndComesBackTakesItsCollidersAndRiderAgain) {
  Floor();
  engine::GameObject* body = Create("Cart");
  body->transform().SetPosition({0, 6, 0});
  body->AddComponent<Rigidbody>();
  engine::GameObject* wheel = Create("Wheel", body);
  wheel->AddComponent<engine::SphereCollider>();
  engine::GameObject* rider = Create("Rider", body);
  rider->transform().SetLocalPosition({0, 1, 0});
  auto* sensor = rider->AddComponent<engine::SphereCollider>();
  sensor->isTrigger = true;
  sensor->radius = 0.25f;
  Step(10);
  for (int round = 0; round < 3; ++round) {
    // The step after each switch gives physics the chance to drop or rebuild the body before the
    // queries look for it.
    body->SetActive(false);
    Step();
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_NE(hit.object, body) << "nothing of it is left, round " << round;
    EXPECT_TRUE(physics.OverlapSphere({0, 7, 0}, 0.5f).empty()) << "nor its rider";
    // The cart fell during the earlier steps. Putting it back at 6 places the rider at 7 again,
    // where the overlap sphere looks for it.
    body->transform().SetPosition({0, 6, 0});
    body->SetActive(true);
    Step();
    ASSERT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, hit)) << "round " << round;
    // The colliders sit on the children, yet the hit names the object that holds the Rigidbody.
    EXPECT_EQ(hit.object, body);
    const auto near = physics.OverlapSphere({0, 7, 0}, 0.5f);
    EXPECT_NE(std::find(near.begin(), near.end(), sensor), near.end()) << "its rider is back, round " << round;
  }
  StepSeconds(3);
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "the wheel is its body's again and rests on the floor";
  EXPECT_NEAR(rider->transform().position().y, 1.5f, 0.05f) << "the rider rides on it";
}

// A seeded pile of tumbling bodies, stepped in a fresh world, returns its final placements.
std::vector<Vec3> RunPile() {
  engine::World w;
  engine::Log::SetEcho(false);  // this world's log: the setting goes with it
  w.AddService(std::make_unique<engine::Navigation>());
  w.AddService(std::make_unique<engine::Physics>());
  w.SetScene(std::make_unique<engine::Scene>("Pile"));
  // Seeded before the first draw, so both runs draw the same numbers in the same order.
  engine::GameRandom().Seed(77);
  engine::GameObject* floor = w.scene().CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->size = {30, 1, 30};
  std::vector<engine::GameObject*> pile;
  for (int i = 0; i < 40; ++i) {
    engine::GameObject* o = w.scene().CreateObject("B" + std::to_string(i));
    // Braces evaluate their elements from left to right, so x is drawn before z on any compiler.
    // Heights go from 1 to 24.4 in steps of 0.6, which drops the bodies onto each other.
    o->transform().SetPosition({engine::GameRandom().Range(-2.0f, 2.0f), 1.0f + i * 0.6f, engine::GameRandom().Range(-2.0f, 2.0f)});
    if (i % 2) o->AddComponent<engine::BoxCollider>();
    else o->AddComponent<engine::SphereCollider>();
    o->AddComponent<Rigidbody>()->SetVelocity({engine::GameRandom().Range(-1.0f, 1.0f), 0, 0});
    pile.push_back(o);
  }
  w.Service<engine::Navigation>()->BuildNavMesh(w.scene());
  for (int i = 0; i < 10; ++i) {  // walkers crossing each other's paths
    engine::GameObject* o = w.scene().CreateObject("W" + std::to_string(i));
    o->transform().SetPosition({-10, 0, -5.0f + i});
    // Walker 0 goes from z = -5 to 5 and walker 9 from 4 to -4, so all the paths meet at the
    // origin and the agents have to deal with each other there.
    o->AddComponent<engine::NavAgent>()->SetDestination({10, 0, 5.0f - i});
    pile.push_back(o);
  }
  // 240 frames of 1/60 s are 4 s of simulation.
  for (int f = 0; f < 240; ++f) w.Step(1.0f / 60);
  std::vector<Vec3> out;
  for (auto* o : pile) out.push_back(o->transform().position());
  return out;
}

TEST(PhysicsDeterminism, SameSeedAndInputGiveTheSameState) {
  const auto first = RunPile();
  const auto second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  // Compared without a tolerance: the slightest difference in a position counts as a failure, and
  // the index tells which body diverged. From 40 on it is a walker.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
}

}  // namespace
}  // namespace yftest
