#pragma once
// A walking agent on the scene's navigation mesh. It moves its object; its destination is
// snapped to the mesh.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/navigation/nav_mesh_settings.h"

namespace engine {

struct AgentRecord;  // the navigation service's side of an agent

class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second the object turns towards its motion
  float acceleration = 8;
  float radius = 0.5f;
  float height = 2;
  float stoppingDistance = 0;

  // Orders the agent to the point of the mesh nearest to `target`. False (and the agent stays
  // where it was heading) when no mesh lies near the target or the value is not finite.
  bool SetDestination(Vec3 target);
  Vec3 velocity() const;
  Vec3 destination() const { return destination_; }
  bool isOnNavMesh() const;
  bool hasPath() const { return hasDestination_; }
  // Straight-line distance left to the destination (0 without one).
  float remainingDistance() const;
  void Stop();
  void Resume();
  bool isStopped() const { return stopped_; }
  // Places the agent at the mesh point nearest to `position` at once; false, and the agent left
  // where it was and on its way, when no mesh lies near.
  bool Warp(Vec3 position);

  void OnEnable();
  void OnDisable();

 private:
  friend class NavigationWorld;
  AgentRecord* record_ = nullptr;
  Vec3 destination_{0};
  bool hasDestination_ = false;
  bool stopped_ = false;
};

}  // namespace engine
