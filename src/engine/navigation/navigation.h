#pragma once
// The navigation service: builds the navigation mesh with Recast from the scene's static
// colliders when a scene loads, and moves the NavAgent components on a DetourCrowd every
// physics step.
#include <memory>

#include "engine/core/game_object.h"  // service.h names GameObject
#include "engine/core/math.h"
#include "engine/core/service.h"
#include "engine/navigation/nav_agent.h"

namespace engine {

class NavigationWorld;

class Navigation : public EngineService {
 public:
  // Agents move before the rigid-body world steps, so bodies on them follow.
  FramePhase phase() const override { return FramePhase::Physics; }
  int orderInPhase() const override { return -1; }
  Navigation();
  ~Navigation() override;

  // Builds the mesh from the static colliders of `scene` (settings from its NavMeshSettings,
  // if any). Called when a scene loads; call again after changing level geometry. The same
  // geometry and settings as the last build (a level loaded again) reuse that mesh.
  bool BuildNavMesh(Scene& scene);
  bool hasNavMesh() const;
  // How many meshes have been built from the level's triangles (reuses not counted).
  int meshesBuilt() const;
  // How many paths the agents' orders have had planned (a path stretched to a destination
  // moved a little is not a new plan).
  long pathsPlanned() const;
  // How many times the mesh has been searched for the point nearest to another (a placed agent,
  // an order): an order near the end of the agent's path, or to where it stands, needs none.
  long meshSearches() const;
  // The mesh point nearest to `p` within `searchRadius` horizontally, if any.
  bool NearestPoint(Vec3 p, float searchRadius, Vec3& out) const;

  void PhysicsStep(World& world, float dt) override;
  void SceneLoaded(World& world, Scene& scene) override;
  void SceneUnloading(World& world, Scene& scene) override;

  NavigationWorld& backend() { return *nav_; }

 private:
  std::unique_ptr<NavigationWorld> nav_;
};

}  // namespace engine
