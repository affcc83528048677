// Placeholder bodies so game code links while the Bullet back end lands.
#include "engine/physics/physics.h"

namespace engine {

class PhysicsWorld {};

Physics::Physics() : world_(std::make_unique<PhysicsWorld>()) {}
Physics::~Physics() = default;
bool Physics::Raycast(Vec3, Vec3, RaycastHit&, float, int) { return false; }
std::vector<RaycastHit> Physics::RaycastAll(Vec3, Vec3, float, int) { return {}; }
std::vector<Collider*> Physics::OverlapSphere(Vec3, float, int) { return {}; }
bool Physics::SphereCastDown(Vec3, float, float, RaycastHit&, int) { return false; }
void Physics::SetGravity(Vec3 g) { gravity_ = g; }
void Physics::PhysicsStep(World&, float) {}
void Physics::DispatchContacts(World&) {}
void Physics::SceneUnloading(World&, Scene&) {}
Physics* PhysicsOf(const Component&) { return nullptr; }

Vec3 Rigidbody::velocity() const { return pendingVelocity_; }
void Rigidbody::SetVelocity(Vec3 v) { pendingVelocity_ = v; }
Vec3 Rigidbody::angularVelocity() const { return pendingAngularVelocity_; }
void Rigidbody::SetAngularVelocity(Vec3 w) { pendingAngularVelocity_ = w; }
void Rigidbody::AddForce(Vec3, ForceMode) {}
void Rigidbody::AddForceAtPosition(Vec3, Vec3, ForceMode) {}
void Rigidbody::AddTorque(Vec3, ForceMode) {}
void Rigidbody::Sleep() { pendingSleep_ = true; }
void Rigidbody::WakeUp() { pendingSleep_ = false; }
bool Rigidbody::IsSleeping() const { return pendingSleep_; }
void Rigidbody::SetUseGravity(bool on) { useGravity = on; }
void Rigidbody::SetKinematic(bool on) { isKinematic = on; }
void Rigidbody::MovePosition(Vec3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quat q) { transform().SetRotation(q); }
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}

Rigidbody* Collider::attachedRigidbody() const { return nullptr; }
void Collider::AppendTriangles(std::vector<Vec3>&, std::vector<int>&) const {}
void Collider::OnEnable() {}
void Collider::OnDisable() {}
ColliderShape BoxCollider::shape() const { ColliderShape s; s.center = center; s.size = size; return s; }
ColliderShape SphereCollider::shape() const { ColliderShape s; s.kind = ColliderShape::Sphere; s.center = center; s.radius = radius; return s; }
ColliderShape CapsuleCollider::shape() const { ColliderShape s; s.kind = ColliderShape::Capsule; s.center = center; s.radius = radius; s.height = height; s.direction = direction; return s; }
ColliderShape MeshCollider::shape() const { ColliderShape s; s.kind = ColliderShape::Mesh; s.vertices = &vertices; s.indices = &indices; return s; }
ColliderShape CharacterController::shape() const { ColliderShape s; s.kind = ColliderShape::Capsule; s.center = center; s.radius = radius; s.height = height; return s; }
int CharacterController::Move(Vec3 motion) { transform().Translate(motion); return 0; }

}  // namespace engine
