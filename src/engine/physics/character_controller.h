#pragma once
// A capsule that moves with collision but is not pushed by physics: it slides along walls,
// climbs steps up to `stepOffset` and slopes up to `slopeLimit`, and reports what it touched.
#include <functional>

#include "engine/core/event.h"
#include "engine/physics/collider.h"

namespace engine {

enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

// One collider touched while moving.
struct ControllerHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the touched collider's body, if it has one
  GameObject* object = nullptr;    // the touched collider's object
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 moveDirection{0};
  float moveLength = 0;
};

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  Vec3 center{0};
  float slopeLimit = 45;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.02f;

  // Moves by `motion` (world units) and returns CollisionFlags bits.
  int Move(Vec3 motion);
  bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  int collisionFlags() const { return flags_; }
  // Movement of the last Move divided by the frame delta.
  Vec3 velocity() const { return velocity_; }
  // Raised for each collider a move touched:
  //   controller->OnHit.Subscribe(ComponentHandle<Player>(this), &Player::ControllerHit);
  Event<const ControllerHit&> OnHit;

  ColliderShape shape() const override;

 private:
  friend class PhysicsWorld;
  void RecordStepMove(Vec3 start);
  Vec3 velocity_{0};
  int flags_ = 0;
};

}  // namespace engine
