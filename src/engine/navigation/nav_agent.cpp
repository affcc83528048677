/*
 * Forwards an agent's orders and queries to the NavigationWorld that NavBackendOf finds, with
 * record_ as the handle for the agent there. Enabling adds the agent and disabling removes it;
 * without a world or a record, orders to move return false and velocity reads zero. The
 * destination and the stopped flag are kept here, apart from the crowd's own state, so an order
 * can outlast a stop.
 */
#include "engine/navigation/nav_agent.h"

#include <string>

#include "engine/core/log.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

void NavAgent::OnEnable() {
  if (NavigationWorld* n = NavBackendOf(*this)) n->AddAgent(*this);
}

void NavAgent::OnDisable() {
  if (NavigationWorld* n = NavBackendOf(*this)) n->RemoveAgent(*this);
  // Cleared even when no world was found, so later calls fail their record_ test instead of
  // following an old pointer.
  record_ = nullptr;
}

bool NavAgent::SetDestination(Vec3 target) {
  if (!IsFinite(target)) {
    Log::Warning("NavAgent.SetDestination on '" + gameObject().name + "' refused: not a finite point");
    return false;
  }
  NavigationWorld* n = NavBackendOf(*this);
  if (!n || !record_) return false;
  Vec3 snapped;
  if (!n->SnapDestination(*record_, target, snapped)) {
    // Nowhere to go near there: the agent stays put.
    hasDestination_ = false;
    n->CancelDestination(*record_);
    return false;
  }
  destination_ = snapped;
  hasDestination_ = true;
  // While stopped, the new destination is only stored and the call still returns true; Resume
  // sends the request.
  if (!stopped_) n->RequestDestination(*record_);
  return true;
}

Vec3 NavAgent::velocity() const {
  NavigationWorld* n = NavBackendOf(*this);
  const dtCrowdAgent* ag = n && record_ ? n->CrowdAgent(*record_) : nullptr;
  return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

bool NavAgent::isOnNavMesh() const {
  NavigationWorld* n = NavBackendOf(*this);
  const dtCrowdAgent* ag = n && record_ ? n->CrowdAgent(*record_) : nullptr;
  return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

float NavAgent::remainingDistance() const {
  return hasDestination_ ? Distance(transform().position(), destination_) : 0;
}

void NavAgent::Stop() {
  stopped_ = true;
  // hasDestination_ stays set, so hasPath() remains true during a stop.
  if (NavigationWorld* n = NavBackendOf(*this); n && record_) n->CancelDestination(*record_);
}

void NavAgent::Resume() {
  stopped_ = false;
  if (NavigationWorld* n = NavBackendOf(*this); n && record_ && hasDestination_) n->RequestDestination(*record_);
}

bool NavAgent::Warp(Vec3 position) {
  if (!IsFinite(position)) {
    Log::Warning("NavAgent.Warp on '" + gameObject().name + "' refused: not a finite point");
    return false;
  }
  NavigationWorld* n = NavBackendOf(*this);
  if (!n || !record_) return false;
  return n->Warp(*record_, position);
}

}  // namespace engine
