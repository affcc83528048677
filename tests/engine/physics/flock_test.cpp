// Bodies of a flock: they never collide with each other (no contacts, no entries), overlapping
// ones are turned apart, and they still collide with the level and with every other body.
#include <algorithm>

#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::Rigidbody;
using engine::Vec3;

class PhysicsFlock : public PhysicsFixture {
 protected:
  PhysicsFlock() { Recorder::Journal().clear(); }
  // A gravity-free body of the flock, as the flying units are.
  Rigidbody* Flyer(const std::string& name, Vec3 at, float radius = 0.8f) {
    engine::GameObject* o = Ball(name, at, radius);
    o->AddComponent<Recorder>()->label = name;
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 1;
    rb->constraints = engine::kFreezeRotation;
    rb->flock = true;
    return rb;
  }
  static int Count(const std::string& entry) {
    const auto& j = Recorder::Journal();
    return int(std::count(j.begin(), j.end(), entry));
  }
  static Vec3 At(const Rigidbody* rb) { return rb->transform().position(); }
};

TEST_F(PhysicsFlock, OverlappingMembersDriftApartWithoutAContact) {
  Rigidbody* a = Flyer("A", {0, 5, 0});
  Rigidbody* b = Flyer("B", {0.4f, 5, 0});
  StepSeconds(2);
  EXPECT_EQ(Count("A:collision B"), 0);
  EXPECT_EQ(Count("B:collision A"), 0);
  EXPECT_GE(engine::Distance(At(a), At(b)), 1.6f * 0.95f) << "apart, or nearly";
  // Equal bodies part alike, along the line between them, neither climbing nor sinking.
  EXPECT_NEAR(At(a).x + At(b).x, 0.4f, 1e-3f);
  EXPECT_NEAR(At(a).y, 5, 1e-3f);
  EXPECT_NEAR(At(b).z, 0, 1e-3f);
}

// Units that fly to one point and stop there (as flyers stop at their standoff distance) end up
// side by side, not inside one another.
TEST_F(PhysicsFlock, MembersStoppingAtOnePointSpreadOut) {
  const Vec3 goal{0, 6, 0};
  std::vector<Rigidbody*> flock;
  for (int i = 0; i < 6; ++i) flock.push_back(Flyer("F" + std::to_string(i), {float(i) * 3 - 8, 5, float(i % 3) * 4 - 4}));
  for (int frame = 0; frame < 60 * 6; ++frame) {
    for (Rigidbody* rb : flock) {
      const Vec3 to = goal - At(rb);
      rb->SetVelocity(glm::length(to) < 1.5f ? Vec3(0) : engine::SafeNormalize(to) * 4.0f);
    }
    Step();
  }
  float nearest = 1e9f;
  for (size_t i = 0; i < flock.size(); ++i) {
    for (size_t j = i + 1; j < flock.size(); ++j) nearest = std::min(nearest, engine::Distance(At(flock[i]), At(flock[j])));
  }
  EXPECT_GT(nearest, 1.6f * 0.6f) << "no two of them more than 40 % inside each other";
  EXPECT_EQ(std::count_if(Recorder::Journal().begin(), Recorder::Journal().end(),
                          [](const std::string& e) { return e.find("collision F") != std::string::npos; }),
            0);
}

// A member meets the level (a wall stops it) and other bodies (a shot hits it) as any body.
TEST_F(PhysicsFlock, MembersStillMeetTheLevelAndOtherBodies) {
  Box("Wall", {0, 5, 4}, {10, 10, 1});
  Rigidbody* flyer = Flyer("Drone", {0, 5, 0});
  for (int frame = 0; frame < 120; ++frame) {
    flyer->SetVelocity({0, 0, 4});
    Step();
  }
  EXPECT_EQ(Count("Drone:collision Wall"), 1);
  EXPECT_LT(At(flyer).z, 3.5f - 0.8f + 0.05f) << "held by the wall";

  engine::GameObject* shot = Ball("Shot", At(flyer) - Vec3(4, 0, 0), 0.12f);
  shot->GetComponent<Rigidbody>()->useGravity = false;
  shot->GetComponent<Rigidbody>()->SetVelocity({20, 0, 0});
  StepSeconds(0.5);
  EXPECT_EQ(Count("Drone:collision Shot"), 1);
}

// A sleeping member (a guarding unit) is left asleep where it is; the awake one moves off it.
TEST_F(PhysicsFlock, ASleepingMemberStaysWhereItSleeps) {
  Rigidbody* sleeper = Flyer("Sleeper", {0, 5, 0});
  Rigidbody* awake = Flyer("Awake", {0.5f, 5, 0});
  Step();
  const Vec3 held = At(sleeper);
  for (int frame = 0; frame < 90; ++frame) {
    sleeper->Sleep();
    Step();
  }
  EXPECT_EQ(At(sleeper), held);
  EXPECT_GE(engine::Distance(At(sleeper), At(awake)), 1.6f * 0.95f);
}

// Joining the flock while two bodies touch drops their contact: they part from then on.
TEST_F(PhysicsFlock, BodiesThatJoinWhileTouchingPartFromThen) {
  Rigidbody* a = Flyer("A", {0, 5, 0});
  Rigidbody* b = Flyer("B", {1.5f, 5, 0});
  a->flock = b->flock = false;
  for (int frame = 0; frame < 30; ++frame) {  // pressed together by the solver's contact
    a->SetVelocity({3, 0, 0});
    b->SetVelocity({-3, 0, 0});
    Step();
  }
  EXPECT_EQ(Count("A:collision B"), 1);
  EXPECT_GT(engine::Distance(At(a), At(b)), 1.55f);
  a->flock = b->flock = true;
  for (int frame = 0; frame < 30; ++frame) {
    a->SetVelocity({3, 0, 0});
    b->SetVelocity({-3, 0, 0});
    Step();
  }
  EXPECT_LT(engine::Distance(At(a), At(b)), 1.4f) << "no longer held apart by a contact";
}

}  // namespace
}  // namespace yftest
