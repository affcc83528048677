#pragma once
// A rigid body: the object's transform follows the body while it is dynamic; a kinematic body
// follows its transform. Colliders on the object and its children form the body's shape.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
  kFreezePositionX = 1, kFreezePositionY = 2, kFreezePositionZ = 4,
  kFreezeRotationX = 8, kFreezeRotationY = 16, kFreezeRotationZ = 32,
  kFreezePosition = 7, kFreezeRotation = 56,
};

struct BodyRecord;  // the physics world's side of a body

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  int constraints = 0;
  // Bodies of the flock (dynamic ones) never collide with each other: where two overlap, each
  // step turns them a little apart instead, so a pack of them spreads out without the solver's
  // contacts. They collide with everything else as any body does.
  bool flock = false;

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  void SetUseGravity(bool on);
  void SetKinematic(bool on);
  // Moves the body (and its object) to a place at once; velocities are kept.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void OnEnable();
  void OnDisable();

 private:
  friend class PhysicsWorld;
  BodyRecord* record_ = nullptr;
  // State asked for before the body reached the physics world.
  Vec3 pendingVelocity_{0};
  Vec3 pendingAngularVelocity_{0};
  bool pendingSleep_ = false;
};

}  // namespace engine
