// The gun sways as its bearer walks on the ground, and rests while the bearer stands, jumps or
// falls.
#include <gtest/gtest.h>

#include <memory>

#include "app/register_types.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "player/weapon.h"
#include "player/weapon_sway.h"
#include "support/world_fixture.h"

namespace {

class WeaponSwayTest : public yftest::WorldFixture {
 protected:
  WeaponSwayTest() {
    yf::RegisterAllTypes();
    world.AddService(std::make_unique<engine::Physics>());
    auto* ground = Create("Ground")->AddComponent<engine::BoxCollider>();
    ground->size = {100, 1, 100};
    ground->transform().SetPosition({0, -0.5f, 0});
    engine::GameObject* player = Create("Player");
    player->transform().SetPosition({0, 1.05f, 0});
    body = player->AddComponent<engine::CharacterController>();
    engine::GameObject* gun = Create("Gun", player);
    gun->AddComponent<yf::Weapon>()->parent = engine::ObjectHandle(player);
    animator = gun->AddComponent<engine::Animator>();
    gun->AddComponent<yf::WeaponSway>();
  }
  // One frame of the bearer moving at `speed` across the ground, with the downward push the
  // first-person controller gives it (a jump: upwards instead).
  void Move(engine::Vec3 velocity) {
    body->Move(engine::Vec3(velocity.x, velocity.y > 0 ? velocity.y : -10, velocity.z) * kFrameDelta);
    Step();
  }
  bool Swaying() const { return !animator->GetBool(animator->pauseWalkBool); }

  engine::CharacterController* body = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(WeaponSwayTest, WalkingOnTheGroundSwaysAndStandingOrJumpingRests) {
  struct Case {
    const char* what;
    engine::Vec3 velocity;
    bool sways;
  } cases[] = {
      {"standing", {0, 0, 0}, false},
      {"walking", {0, 0, 5}, true},
      {"creeping slower than the walking speed", {0.3f, 0, 0}, false},
      {"running sideways", {-9, 0, 0}, true},
      {"jumping", {0, 7, 3}, false},
  };
  for (const Case& c : cases) {
    Move({0, 0, 0});  // back on the ground
    Move(c.velocity);
    EXPECT_EQ(Swaying(), c.sways) << c.what;
  }
}

}  // namespace
