#pragma once
// The physics service: steps the rigid-body world, sends contact entries to both objects, and
// answers ray, sphere and sweep queries. Game code reaches it with world().Service<Physics>().
#include <memory>
#include <vector>

#include "engine/core/game_object.h"  // service.h names GameObject
#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class GameObject;
class PhysicsWorld;
struct ContactPair;

struct RaycastHit {
  GameObject* object = nullptr;  // the rigid body's object, else the collider's
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

class Physics : public EngineService {
 public:
  // The rigid-body world steps after the agents, then reports its contacts.
  FramePhase phase() const override { return FramePhase::Physics; }
  Physics();
  ~Physics() override;

  // Nearest hit along the ray within maxDistance on the layers of layerMask.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kMaxRayDistance,
               int layerMask = kDefaultRaycastLayers);
  // Every collider along the ray (one hit each, its nearest point), in the order the broadphase
  // reports them; see docs/physics.md. Not sorted by distance.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kMaxRayDistance,
                                     int layerMask = kDefaultRaycastLayers);
  // Every collider (triggers included) that overlaps the sphere.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers);
  // The same into `out` (cleared first), whose storage a caller that asks every step keeps.
  void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask = kAllLayers);
  // Sweeps a sphere straight down; ignores triggers and colliders the sphere starts in.
  bool SphereCastDown(Vec3 origin, float radius, float maxDistance, RaycastHit& hit,
                      int layerMask = kAllLayers);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  // Longest ray a query casts; longer (or infinite) distances are cut to it.
  static constexpr float kMaxRayDistance = 100000;

  // EngineService.
  void PhysicsStep(World& world, float dt) override;
  void DispatchContacts(World& world) override;
  void SceneUnloading(World& world, Scene& scene) override;

  // The back end (engine internal).
  PhysicsWorld& backend() { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<ContactPair> dispatching_;  // the contacts being sent (storage kept)
  Vec3 gravity_{0, -9.81f, 0};
};

// The physics service of the world `c` lives in, or nullptr.
Physics* PhysicsOf(const Component& c);

}  // namespace engine
