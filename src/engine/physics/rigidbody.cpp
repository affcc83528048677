/*
 * Carries motion requests from a game object to the Bullet body that the physics world holds for
 * it. Methods that write motion refuse vectors that are not finite, look the body up afresh and
 * act on it only while it is dynamic. Without a dynamic body, velocities and a sleep request wait
 * in the pending fields, while forces and torques are dropped. Moves go through the object's
 * transform instead.
 */
#include "engine/physics/rigidbody.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Returns true when the caller must stop. One NaN given to Bullet would spread through the body's
// velocity into its position.
bool Refuse(const Rigidbody& rb, Vec3 v, const char* what) {
  if (IsFinite(v)) return false;
  Log::Warning(std::string(what) + " on '" + rb.gameObject().name + "' refused: not a finite vector");
  return true;
}

// Passes null through, so callers handle "no body" and "static or kinematic body" in a single
// branch.
btRigidBody* Dynamic(btRigidBody* b) { return b && !b->isStaticOrKinematicObject() ? b : nullptr; }

}  // namespace

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = BackendOf(*this)) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = BackendOf(*this)) w->RemoveBody(*this);
  else record_ = nullptr;
}


Vec3 Rigidbody::velocity() const {
  PhysicsWorld* w = BackendOf(*this);
  btRigidBody* b = w ? w->BodyOf(*this) : nullptr;
  return b ? FromBt(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (Refuse(*this, v, "SetVelocity")) return;
  PhysicsWorld* w = BackendOf(*this);
  if (btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr)) {
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());  // frozen axes stay still
    // A sleeping body is not simulated, so a new motion must wake it; setting zero leaves it
    // asleep.
    if (SqrLength(v) > 0) b->activate(true);
  } else {
    pendingVelocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  PhysicsWorld* w = BackendOf(*this);
  btRigidBody* b = w ? w->BodyOf(*this) : nullptr;
  return b ? FromBt(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 v) {
  if (Refuse(*this, v, "SetAngularVelocity")) return;
  PhysicsWorld* w = BackendOf(*this);
  if (btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr)) {
    b->setAngularVelocity(ToBt(v) * b->getAngularFactor());
    if (SqrLength(v) > 0) b->activate(true);
  } else {
    pendingAngularVelocity_ = v;
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (Refuse(*this, force, "AddForce")) return;
  PhysicsWorld* w = BackendOf(*this);
  btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr);
  if (!b) return;
  // Bullet keeps the inverse mass, where 0 means immovable, so the guard avoids dividing by zero.
  // An inverse mass of 0.5 gives mass 2, and an acceleration of 3 is then applied as a force of 6.
  const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(force) * mass); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
    // Bullet applies the linear factor itself for forces and impulses but not in
    // setLinearVelocity, so frozen axes are masked here.
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
  if (Refuse(*this, force, "AddForceAtPosition") || Refuse(*this, point, "AddForceAtPosition")) return;
  PhysicsWorld* w = BackendOf(*this);
  btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr);
  if (!b) return;
  // The lever arm from the centre of mass, in world axes. A force (0, 0, 10) at arm (1, 0, 0) also
  // gives the torque (0, -10, 0).
  const btVector3 rel = ToBt(point) - b->getCenterOfMassPosition();
  const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
  switch (mode) {
    case ForceMode::Force: b->applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: b->applyForce(ToBt(force) * mass, rel); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(force), rel); break;
    // The mass cancels out for the linear part only; the spin gained still depends on the body's
    // inertia.
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(force) * mass, rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (Refuse(*this, torque, "AddTorque")) return;
  PhysicsWorld* w = BackendOf(*this);
  btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr);
  if (!b) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Torque is inertia times angular acceleration, and Bullet stores the inverse tensor, so it is
    // inverted back.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::Sleep() {
  PhysicsWorld* w = BackendOf(*this);
  if (btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr)) {
    // Motion and gathered forces are cleared too, or the body would carry on with them when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    b->setActivationState(ISLAND_SLEEPING);
  } else {
    pendingVelocity_ = pendingAngularVelocity_ = Vec3(0);
    pendingSleep_ = true;
  }
}

void Rigidbody::WakeUp() {
  PhysicsWorld* w = BackendOf(*this);
  if (btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr)) b->activate(true);
  // Cleared with or without a body, so an earlier Sleep() request does not outlive this call.
  pendingSleep_ = false;
}

bool Rigidbody::IsSleeping() const {
  PhysicsWorld* w = BackendOf(*this);
  if (btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr)) return b->getActivationState() == ISLAND_SLEEPING;
  return pendingSleep_;
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  PhysicsWorld* w = BackendOf(*this);
  btRigidBody* b = Dynamic(w ? w->BodyOf(*this) : nullptr);
  Physics* p = PhysicsOf(*this);
  if (!b || !p) return;  // the next step applies the field
  b->setGravity(on ? ToBt(p->gravity()) : btVector3(0, 0, 0));
  // A resting body would otherwise hang asleep instead of starting to fall; switching gravity off
  // needs no waking.
  if (on) b->activate(true);
}

void Rigidbody::SetKinematic(bool on) {
  // Set before Sync, so the flag already holds its new value during that call.
  isKinematic = on;
  if (PhysicsWorld* w = BackendOf(*this)) w->Sync(true);
}

void Rigidbody::MovePosition(Vec3 p) {
  if (Refuse(*this, p, "MovePosition")) return;
  transform().SetPosition(p);
}

void Rigidbody::MoveRotation(Quat q) {
  // A quaternion of almost no length has no direction to normalise, so it describes no rotation.
  if (!IsFinite(q) || glm::length(q) < 1e-6f) {
    Log::Warning("MoveRotation on '" + gameObject().name + "' refused: not a finite rotation");
    return;
  }
  transform().SetRotation(q);
}

}  // namespace engine
