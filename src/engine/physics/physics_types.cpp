/*
 * Describes the physics components to the reflection registry, so that code knowing only a type or
 * field name can reach them. Each chain ties names to member pointers and ends in a validator that
 * hands the component's values, with a context, to shared check helpers. The validators take the
 * component as const, so they cannot correct a value.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/reflect.h"
#include "engine/core/validation.h"
#include "engine/physics/physics.h"

namespace engine {

void RegisterPhysicsTypes() {
  // Fields are exposed as plain members, with no setter to notify physics. That works because
  // PhysicsWorld::Step compares them with its recorded copies before stepping; a changed
  // isKinematic rebuilds the Bullet body, while the others are applied in place.
  Reflect<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("constraints", &Rigidbody::constraints)
      .Field("flock", &Rigidbody::flock)
      .Operation("Sleep", &Rigidbody::Sleep)
      .Operation("WakeUp", &Rigidbody::WakeUp)
      .Validate([](const Rigidbody& b, ValidationContext& ctx) {
        CheckPositive(ctx, "mass", b.mass, kMaxMass);
        // Drag becomes damping as 1 - 1 / (1 + drag): 0 gives none, 1 gives 0.5 and 3 gives 0.75,
        // so large values only creep towards 1.
        CheckRange(ctx, "drag", b.drag, 0, kMaxMass);
        CheckRange(ctx, "angularDrag", b.angularDrag, 0, kMaxMass);
      });
  Reflect<BoxCollider>("BoxCollider")
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Validate([](const BoxCollider& c, ValidationContext& ctx) {
        // The center is local: physics scales it by the object's lossy scale and then rotates it,
        // so (1, 0, 0) at scale 2 lies 2 units from the object.
        CheckCoordinates(ctx, "center", c.center);
        CheckLengths(ctx, "size", c.size);
      });
  Reflect<SphereCollider>("SphereCollider")
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius)
      .Validate([](const SphereCollider& c, ValidationContext& ctx) {
        CheckCoordinates(ctx, "center", c.center);
        CheckLength(ctx, "radius", c.radius);
      });
  Reflect<CapsuleCollider>("CapsuleCollider")
      .Field("isTrigger", &CapsuleCollider::isTrigger)
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction)
      .Validate([](const CapsuleCollider& c, ValidationContext& ctx) {
        CheckCoordinates(ctx, "center", c.center);
        CheckLength(ctx, "radius", c.radius);
        CheckLength(ctx, "height", c.height);
      });
  // A mesh that is not a trigger stays static even below a Rigidbody; physics logs a warning and
  // leaves it out of the body.
  Reflect<MeshCollider>("MeshCollider")
      .Field("isTrigger", &MeshCollider::isTrigger)
      .Field("vertices", &MeshCollider::vertices)
      .Field("indices", &MeshCollider::indices)
      .Validate([](const MeshCollider& c, ValidationContext& ctx) { CheckCoordinateList(ctx, "vertices", c.vertices); });
  // No isTrigger is registered here, since physics treats a controller as solid whatever that flag
  // says.
  Reflect<CharacterController>("CharacterController")
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("center", &CharacterController::center)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Validate([](const CharacterController& c, ValidationContext& ctx) {
        CheckLength(ctx, "radius", c.radius);
        CheckLength(ctx, "height", c.height);
        // Unlike the other colliders' centers, this one is added to the position unscaled and
        // unrotated, because a controller stays upright.
        CheckCoordinates(ctx, "center", c.center);
        CheckRange(ctx, "slopeLimit", c.slopeLimit, 0, 180);
        CheckLength(ctx, "stepOffset", c.stepOffset);
        CheckLength(ctx, "skinWidth", c.skinWidth);
      });
}

}  // namespace engine
