// A kept copy of a template with a rigid body starts at rest where it is copied to: nothing of
// the body's last use (velocity, spin, sleep, its place) carries over.
#include "physics_fixture.h"

namespace yftest {
namespace {

using engine::Rigidbody;
using engine::Vec3;

class KeptBodyCopies : public PhysicsFixture {
 protected:
  KeptBodyCopies() {
    pellet = scene().CreateTemplate("Pellet");
    pellet->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    pellet->AddComponent<Rigidbody>()->useGravity = false;
  }
  engine::GameObject* Copy(Vec3 at) { return scene().Instantiate(*pellet, at, engine::IdentityRotation()); }

  engine::GameObject* pellet = nullptr;
};

TEST_F(KeptBodyCopies, TheNextCopyStartsAtRestWhereItIsCopiedTo) {
  engine::GameObject* first = Copy({0, 5, 0});
  auto* rb = first->GetComponent<Rigidbody>();
  rb->SetVelocity({10, 0, 0});
  rb->SetAngularVelocity({0, 3, 0});
  rb->SetUseGravity(true);
  StepSeconds(0.5);
  EXPECT_GT(first->transform().position().x, 4);
  world.Destroy(first);
  Step();

  engine::GameObject* next = Copy({0, 5, 20});
  ASSERT_EQ(next, first);  // the kept copy was taken
  auto* body = next->GetComponent<Rigidbody>();
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_EQ(body->angularVelocity(), Vec3(0));
  StepSeconds(0.5);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_EQ(next->transform().position(), Vec3(0, 5, 20));
  // It is in the physics world at its new place, and only there.
  engine::RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 5, 15}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.object, next);
  EXPECT_FALSE(physics.Raycast({-3, 5, 0}, {1, 0, 0}, hit, 20));
  body->SetVelocity({0, 0, 2});
  StepSeconds(1);
  EXPECT_NEAR(next->transform().position().z, 22, 0.05f);
}

}  // namespace
}  // namespace yftest
