// The character controller on flat ground, slopes and steps, against walls and in corners,
// at high speed, with its collision flags and its hit callback.
#include <cmath>

#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::CharacterController;
using engine::Vec3;

// Drives a CharacterController through small moves with a known end point and checks position,
// collision flags, velocity and hit reports against numbers worked out from the level's boxes.
// Most tests lay a floor, add obstacles, create a player and let a few downward moves settle it
// before the part that is measured. Move acts at once, so the world is stepped only where a body
// has to react or a frame delta is needed. Expected positions are those of the capsule's centre:
// standing on ground at height 0 reads y = 1, and touching a wall leaves it 0.5 from the face.
class Controller : public PhysicsFixture {
 protected:
  // A player standing on the floor: capsule radius 0.5, height 2, so its centre is 1 up.
  CharacterController* Player(Vec3 feet = {0, 0, 0}) {
    engine::GameObject* p = Create("Player");
    // Starts 0.05 above the feet position, so the capsule does not begin in contact; the first
    // downward move closes the gap.
    p->transform().SetPosition(feet + Vec3(0, 1.05f, 0));
    return p->AddComponent<CharacterController>();
  }
  // Moves like the first-person controller does: horizontal velocity plus a downward push,
  // one move per physics step of 0.02 s.
  int Walk(CharacterController* cc, Vec3 velocity, int steps) {
    // Only the last move's flags are returned, so a contact made earlier in the walk and since
    // lost does not show.
    int flags = 0;
    for (int i = 0; i < steps; ++i) flags = cc->Move(Vec3(velocity.x, velocity.y - 10, velocity.z) * 0.02f);
    return flags;
  }
  Vec3 Pos(CharacterController* cc) { return cc->transform().position(); }
};

TEST_F(Controller, StandsAndWalksOnFlatGround) {
  Floor();
  auto* cc = Player();
  EXPECT_EQ(Walk(cc, {0, 0, 0}, 5), engine::kCollidedBelow);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(Pos(cc).y, 1.0f, 0.05f);
  Walk(cc, {0, 0, 5}, 50);  // one second at 5 units/s
  EXPECT_NEAR(Pos(cc).z, 5.0f, 0.05f);
  EXPECT_NEAR(Pos(cc).y, 1.0f, 0.05f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, FallsWhenNothingIsBelow) {
  auto* cc = Player({0, 10, 0});
  // The centre starts at 10 + 1.05 = 11.05 and there is no floor here, so the whole 0.5 is
  // travelled, to 10.55.
  EXPECT_EQ(cc->Move({0, -0.5f, 0}), engine::kCollidedNone);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(Pos(cc).y, 10.55f, 1e-4f);
}

TEST_F(Controller, StopsAtAWallAndReportsSides) {
  Floor();
  Box("Wall", {0, 1, 3}, {10, 4, 0.5f});
  auto* cc = Player();
  Walk(cc, {0, 0, 0}, 2);
  // 60 moves of 0.1 would cover 6 units, so the player is still pressing against the wall on the
  // last move, whose flags are checked.
  const int flags = Walk(cc, {0, 0, 5}, 60);
  EXPECT_TRUE(flags & engine::kCollidedSides);
  EXPECT_TRUE(flags & engine::kCollidedBelow);
  EXPECT_NEAR(Pos(cc).z, 3 - 0.25f - 0.5f, 0.05f) << "stops at the wall's face";
}

TEST_F(Controller, SlidesAlongAWallHitAtAnAngle) {
  Floor();
  Box("Wall", {0, 1, 3}, {40, 4, 0.5f});
  auto* cc = Player();
  Walk(cc, {0, 0, 0}, 2);
  Walk(cc, {5, 0, 5}, 60);  // 45 degrees into the wall
  // The wall's face is at 2.75, so the centre rests near 2.25; unhindered, both x and z would
  // reach 6.
  EXPECT_LT(Pos(cc).z, 2.3f);
  EXPECT_GT(Pos(cc).x, 4.0f) << "keeps the part of the motion along the wall";
}

TEST_F(Controller, HeadingIntoACornerStaysStillWithoutJitter) {
  Floor();
  Box("WallZ", {0, 1, 3}, {10, 4, 0.5f});
  Box("WallX", {3, 1, 0}, {0.5f, 4, 10});
  auto* cc = Player();
  Walk(cc, {0, 0, 0}, 2);
  Walk(cc, {5, 0, 5}, 60);
  const Vec3 settled = Pos(cc);
  EXPECT_NEAR(settled.x, 2.25f, 0.06f);
  EXPECT_NEAR(settled.z, 2.25f, 0.06f);
  for (int i = 0; i < 30; ++i) {
    Walk(cc, {5, 0, 5}, 1);
    // Compared with the settled position rather than the previous step, so a slow creep fails as
    // well as a jitter.
    EXPECT_LT(engine::Distance(Pos(cc), settled), 0.01f) << "step " << i;
  }
}

TEST_F(Controller, DoesNotTunnelThroughAThinWallAtThirtyUnitsPerSecond) {
  Floor();
  Box("Thin", {0, 1, 2}, {10, 4, 0.05f});
  auto* cc = Player();
  Walk(cc, {0, 0, 0}, 2);
  Walk(cc, {0, 0, 30}, 30);  // 0.6 units per move, more than the capsule's radius
  EXPECT_LT(Pos(cc).z, 2 - 0.5f);
  // Also straight down onto a thin floor from high up.
  auto* faller = Player({20, 0, 0});
  Box("Plate", {20, -0.025f, 0}, {4, 0.05f, 4});
  // Lifted only after the plate is in place. The 60 moves of 0.6 add up to 36 units, more than the
  // 19 it has to fall, so it ends resting on the plate's top at y = 0.
  faller->transform().SetPosition({20, 20, 0});
  for (int i = 0; i < 60; ++i) faller->Move({0, -30 * 0.02f, 0});
  EXPECT_NEAR(Pos(faller).y, 1.0f, 0.05f);
  EXPECT_TRUE(faller->isGrounded());
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

class ControllerSlopes : public Controller, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlopes, ClimbsSlopesUpToTheLimit) {
  const SlopeCase c = GetParam();
  Floor();
  // A ramp rising along +z from z = 1.
  const float len = 8;
  const float a = glm::radians(c.degrees);
  engine::GameObject* ramp = Box("Ramp", {0, 0, 0}, {6, 0.2f, len});
  // A negative pitch lifts the +z end.
  ramp->transform().SetRotation(engine::FromEuler({-c.degrees, 0, 0}));
  // Half the length along the slope from (y -0.1, z 1), so the foot of the top face lies just
  // under the floor and leaves no lip to climb.
  ramp->transform().SetPosition({0, std::sin(a) * len / 2 - 0.1f, 1 + std::cos(a) * len / 2});
  auto* cc = Player();
  Walk(cc, {0, 0, 0}, 2);
  Walk(cc, {0, 0, 4}, 75);  // 6 units forward
  if (c.climbs) {
    // The height of a point 2 units along the ramp's base, about 1.73 for 20 degrees. The walk
    // could reach 5 units in, which leaves room for a slower climb.
    EXPECT_GT(Pos(cc).y, 1 + std::tan(a) * 2) << "went up the ramp";
  } else {
    EXPECT_LT(Pos(cc).y, 1.4f) << "stayed at its foot";
    EXPECT_LT(Pos(cc).z, 1.5f);
  }
}

TEST_F(Controller, StaysGroundedWalkingDownAWalkableRamp) {
  // A 30 degree ramp falling along +z from a plateau at height 2.
  Box("Plateau", {0, 1, -3}, {6, 2, 6});
  // Its top face runs from (z 0, y 2) down to (z 3.46, y 0); the box is 0.2 thick.
  engine::GameObject* ramp = Box("Ramp", {0, 0, 0}, {6, 0.2f, 4});
  ramp->transform().SetRotation(engine::FromEuler({30, 0, 0}));
  // (y 1, z 1.732) is the middle of the top face; the centre lies half the thickness below it
  // along the ramp's own up, so the rotation has to be set first.
  ramp->transform().SetPosition(Vec3(0, 1, 1.732f) - ramp->transform().up() * 0.1f);
  Floor();
  auto* cc = Player({0, 2, -2});
  Walk(cc, {0, 0, 0}, 3);
  // Each move goes 0.1 forward, where the ramp drops about 0.058; the downward push of 0.2 covers
  // that, so every single move must end grounded.
  for (int i = 0; i < 40; ++i) {
    Walk(cc, {0, 0, 5}, 1);
    EXPECT_TRUE(cc->isGrounded()) << "move " << i << " at " << Pos(cc).z;
  }
  EXPECT_LT(Pos(cc).y, 2.0f);
}

// The limit is held between 40 degrees, which must be climbed, and 60, which must not.
INSTANTIATE_TEST_SUITE_P(Angles, ControllerSlopes,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{40, true}, SlopeCase{60, false},
                                           SlopeCase{75, false}));

struct StepCase {
  float height;
  bool climbs;
};

class ControllerSteps : public Controller, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControllerSteps, StepsUpToTheStepOffset) {
  const StepCase c = GetParam();
  Floor();
  // Centred at half its height so it stands on the floor, with its front face at z = 2; a blocked
  // player stops near 1.5.
  Box("Step", {0, c.height / 2, 4}, {6, c.height, 4});
  auto* cc = Player();
  Walk(cc, {0, 0, 0}, 2);
  // 4.8 units forward, which ends on top of the step and short of its far edge at z = 6.
  Walk(cc, {0, 0, 4}, 60);
  if (c.climbs) {
    EXPECT_NEAR(Pos(cc).y, 1 + c.height, 0.06f);
    EXPECT_GT(Pos(cc).z, 3);
  } else {
    EXPECT_NEAR(Pos(cc).y, 1, 0.06f);
    EXPECT_LT(Pos(cc).z, 1.6f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, ControllerSteps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.5f, false},
                                           StepCase{1.0f, false}));

TEST_F(Controller, HitsAboveWhenJumpingIntoACeiling) {
  Floor();
  Box("Ceiling", {0, 2.6f, 0}, {6, 0.2f, 6});
  auto* cc = Player();
  Walk(cc, {0, 0, 0}, 2);
  // The ceiling's underside is at 2.5 and the head at 2, so only about half of this move fits.
  // Moving up leaves the floor, hence the flag for above alone.
  const int flags = cc->Move({0, 1.0f, 0});
  EXPECT_EQ(flags, engine::kCollidedAbove);
  EXPECT_LT(Pos(cc).y + 1, 2.5f + 1e-3f);
}

TEST_F(Controller, HitCallbackNamesTheColliderItsBodyAndThePoint) {
  Floor();
  engine::GameObject* crate = Ball("Crate", {0, 1, 2}, 0.5f);
  // Keeps the ball's centre level with the capsule's, so the contact normal is horizontal.
  crate->GetComponent<engine::Rigidbody>()->useGravity = false;
  auto* cc = Player();
  std::vector<engine::ControllerHit> hits;
  engine::Lifetime life;
  cc->OnHit.Subscribe(life, [&](const engine::ControllerHit& h) { hits.push_back(h); });
  Walk(cc, {0, 0, 0}, 2);
  bool sawFloor = false;
  for (const auto& h : hits) sawFloor |= h.object->name == "Floor" && h.rigidbody == nullptr;
  EXPECT_TRUE(sawFloor);
  // Drops the settling hits, so what follows comes from the walk into the crate.
  hits.clear();
  Walk(cc, {0, 0, 5}, 20);
  const engine::ControllerHit* crateHit = nullptr;
  // Keeps the last matching hit. The pointer into the vector stays valid because no further move
  // adds to it.
  for (const auto& h : hits) if (h.object == crate) crateHit = &h;
  ASSERT_NE(crateHit, nullptr);
  EXPECT_EQ(crateHit->rigidbody, crate->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(crateHit->collider, crate->GetComponent<engine::SphereCollider>());
  EXPECT_NEAR(crateHit->point.z, 1.5f, 0.1f);
  EXPECT_NEAR(crateHit->normal.z, -1, 0.1f);
  EXPECT_NEAR(crateHit->moveDirection.z, 0.45f, 0.05f);  // (0, -0.2, 0.1) normalised
}

TEST_F(Controller, PushingAHitBodyFromTheCallbackMovesIt) {
  Floor();
  engine::GameObject* crate = Ball("Crate", {0, 0.5f, 2});
  auto* rb = crate->GetComponent<engine::Rigidbody>();
  auto* cc = Player();
  engine::Lifetime life;
  cc->OnHit.Subscribe(life, [&](const engine::ControllerHit& h) {
    // The floor has no rigidbody and is passed over; so is any hit while the controller's flags
    // say it touches only what is below.
    if (h.rigidbody && !h.rigidbody->isKinematic && cc->collisionFlags() != engine::kCollidedBelow)
      h.rigidbody->AddForceAtPosition(cc->velocity() * 0.1f, h.point, engine::ForceMode::Impulse);
  });
  for (int i = 0; i < 60; ++i) {
    cc->Move(Vec3(0, -0.2f, 5 * 0.02f));
    // The impulse given in the callback becomes movement only when the world steps, so each move
    // is followed by one.
    world.Step(0.02f);
  }
  EXPECT_GT(rb->transform().position().z, 2.05f) << "rolled away from the push";
}

TEST_F(Controller, VelocityIsTheMovementOverTheFrameDelta) {
  Floor();
  auto* cc = Player();
  for (int i = 0; i < 3; ++i) cc->Move({0, -0.1f, 0});
  world.Step(0.02f);  // deltaTime now reads 0.02
  // 0.1 units over 0.02 s gives 5.
  cc->Move({0.1f, 0, 0});
  EXPECT_NEAR(cc->velocity().x, 5, 1e-3f);
}

TEST_F(Controller, IsPushedOutOfABoxPlacedOverlappingIt) {
  Floor();
  auto* cc = Player();
  // Spans x from 0.1 to 1.1, which overlaps the capsule's side at 0.5 by 0.4.
  Box("Dropped", {0.6f, 1, 0}, {1, 2, 1});
  cc->Move({0, -0.05f, 0});
  // The box's near face is at 0.1, so a cleared capsule has its centre at -0.4 or less, give or
  // take 0.02. The move itself has no sideways part; the shift comes from the push out.
  EXPECT_LT(Pos(cc).x, 0.6f - 0.5f - 0.5f + 0.02f);
}

}  // namespace
}  // namespace yftest
