#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

constexpr float kMaxAgentRadius = 2;
constexpr float kArrival = 0.1f;  // an agent this near its destination has arrived
constexpr float kNudge = 0.25f;   // a move of the agent's object shorter than this is no teleport
// A destination moved no further than this from where the agent's path was last planned to
// is reached by stretching that path.
constexpr float kStretch = 2;
// A path's end moved to an order this near its point (either way, in x and z) has reached it.
constexpr float kLandedSlack = 1e-3f;
float ArrivalDistance(const NavAgent& a) { return std::max(a.stoppingDistance, kArrival); }
// How far from a point the mesh is searched for it (half sizes).
const Vec3 kPlaceExtents{2, 4, 2};
// How far from a requested destination the mesh is searched for the point to head for.
const Vec3 kDestinationExtents{10, 20, 10};

}  // namespace

dtObstacleAvoidanceParams CrowdAvoidanceParams() {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.5f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  return p;
}

unsigned char CrowdUpdateFlags(bool avoiding) {
  return static_cast<unsigned char>(DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                                    (avoiding ? DT_CROWD_OBSTACLE_AVOIDANCE : 0));
}

namespace {

// Only an agent on its way steers round others; one standing idle is still pushed aside.
bool WantsAvoidance(const NavAgent& a) { return a.hasPath() && !a.isStopped(); }

uint64_t Stamp(const GameObject& o) {
  uint64_t s = 0;
  for (const GameObject* p = &o; p; p = p->parent()) s += p->transform().version() + 1;
  return s;
}

bool Finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

NavigationWorld* NavBackendOf(const Component& c) {
  GameObject& o = c.gameObject();
  if (!o.isLive()) return nullptr;
  World* w = o.world();
  Navigation* n = w ? w->Service<Navigation>() : nullptr;
  return n ? &n->backend() : nullptr;
}

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() {
  for (auto& r : agents_) r->agent->record_ = nullptr;
  FreeMesh();
}

void NavigationWorld::FreeMesh() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  crowd_ = nullptr;
  query_ = nullptr;
  mesh_ = nullptr;
  capacity_ = 0;
  for (auto& r : agents_) {
    r->crowdIndex = -1;
    r->requested = false;
    r->destinationRef = 0;  // a polygon of the mesh that is gone
  }
}

void NavigationWorld::Clear() {
  FreeMesh();
  attempted_ = false;
}

void NavigationWorld::EnsureCapacity() {
  if (!mesh_) return;
  const int needed = int(agents_.size());
  if (crowd_ && capacity_ >= needed) return;
  int capacity = std::max(capacity_, 256);
  while (capacity < needed) capacity *= 2;
  dtCrowd* next = dtAllocCrowd();
  if (!next->init(capacity, kMaxAgentRadius, mesh_)) {
    dtFreeCrowd(next);
    return;
  }
  const dtObstacleAvoidanceParams avoidance = CrowdAvoidanceParams();
  next->setObstacleAvoidanceParams(0, &avoidance);
  dtFreeCrowd(crowd_);
  crowd_ = next;
  capacity_ = capacity;
  // A new crowd: everyone is placed again where its object stands.
  for (auto& r : agents_) {
    r->crowdIndex = -1;
    r->requested = false;
    if (GameObject* o = r->object.Get()) Place(*r, o->transform().position());
  }
}

// ---- agents -------------------------------------------------------------------------------

void NavigationWorld::AddAgent(NavAgent& a) {
  if (a.record_) return;
  auto r = std::make_unique<AgentRecord>();
  r->agent = &a;
  r->object = ObjectHandle(&a.gameObject());
  a.record_ = r.get();
  agents_.push_back(std::move(r));
  EnsureCapacity();
  if (crowd_) Place(*a.record_, a.transform().position());
}

void NavigationWorld::RemoveAgent(NavAgent& a) {
  AgentRecord* r = a.record_;
  if (!r) return;
  if (crowd_ && r->crowdIndex >= 0) crowd_->removeAgent(r->crowdIndex);
  a.record_ = nullptr;
  auto it = std::find_if(agents_.begin(), agents_.end(), [r](const auto& p) { return p.get() == r; });
  if (it != agents_.end()) agents_.erase(it);
}

dtCrowdAgentParams NavigationWorld::ParamsFor(AgentRecord& r) const {
  const NavAgent& a = *r.agent;
  auto nonNegative = [](float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; };
  r.speed = a.speed;
  r.acceleration = a.acceleration;
  r.radius = a.radius;
  r.height = a.height;
  dtCrowdAgentParams p{};
  p.radius = std::min(nonNegative(a.radius, 0.5f), kMaxAgentRadius);
  p.height = std::max(nonNegative(a.height, 2), 0.01f);
  p.maxAcceleration = nonNegative(a.acceleration, 8);
  p.maxSpeed = nonNegative(a.speed, 3.5f);
  p.collisionQueryRange = p.radius * kNeighbourRange;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  r.avoiding = WantsAvoidance(a);
  // The shortcut flag is the agent's turn, set by UpdateShortcutTurn once it has its index.
  p.updateFlags = CrowdUpdateFlags(r.avoiding);
  p.obstacleAvoidanceType = 0;
  return p;
}

void NavigationWorld::UpdateAvoidance(AgentRecord& r) {
  if (r.crowdIndex < 0 || r.avoiding == WantsAvoidance(*r.agent)) return;
  const dtCrowdAgentParams p = ParamsFor(r);
  crowd_->updateAgentParameters(r.crowdIndex, &p);
}

void NavigationWorld::UpdateShortcutTurn(AgentRecord& r) {
  dtCrowdAgent* ag = r.crowdIndex >= 0 ? crowd_->getEditableAgent(r.crowdIndex) : nullptr;
  if (!ag) return;
  if (IsShortcutTurn(steps_, r.crowdIndex)) {
    ag->params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  } else {
    ag->params.updateFlags &= ~DT_CROWD_OPTIMIZE_VIS;
  }
}

bool NavigationWorld::Snap(Vec3 p, Vec3 halfExtents, Vec3& out, dtPolyRef* refOut) const {
  if (!query_ || !IsFinite(p)) return false;
  const float center[3] = {p.x, p.y, p.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Most points asked for stand just over the mesh. A tight search around the point finds the
  // polygon under it at a fraction of a wide search's cost, and when the point stands over that
  // polygon within one unit beyond the climb height, no polygon outside the tight box can be
  // nearer (Detour measures such a point by its height above the polygon less the climb, every
  // other polygon by straight distance): the wide search would give the same answer.
  ++meshSearches_;
  const Vec3 tight = glm::min(halfExtents, Vec3(1, 4, 1));
  if (tight != halfExtents) {
    const float ext[3] = {tight.x, tight.y, tight.z};
    bool over = false;
    if (dtStatusSucceed(query_->findNearestPoly(center, ext, &filter_, &ref, nearest, &over)) && ref && over &&
        std::fabs(p.y - nearest[1]) <= ClimbHeight() + 1) {
      if (!Finite3(nearest)) return false;
      out = Vec3(nearest[0], nearest[1], nearest[2]);
      if (refOut) *refOut = ref;
      return true;
    }
    ref = 0;
  }
  const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  if (dtStatusFailed(query_->findNearestPoly(center, ext, &filter_, &ref, nearest)) || !ref) return false;
  if (!Finite3(nearest)) return false;
  out = Vec3(nearest[0], nearest[1], nearest[2]);
  if (refOut) *refOut = ref;
  return true;
}

float NavigationWorld::ClimbHeight() const {
  const dtMeshTile* tile = mesh_ && mesh_->getMaxTiles() > 0 ? static_cast<const dtNavMesh*>(mesh_)->getTile(0) : nullptr;
  return tile && tile->header ? tile->header->walkableClimb : 0.0f;
}

bool NavigationWorld::Place(AgentRecord& r, Vec3 position) {
  if (!crowd_) return false;
  if (r.crowdIndex >= 0) {
    crowd_->removeAgent(r.crowdIndex);
    r.crowdIndex = -1;
  }
  r.requested = false;
  GameObject* o = r.object.Get();
  Vec3 onMesh;
  if (!o || !Snap(position, kPlaceExtents, onMesh)) return false;  // off the mesh: it stays put
  const dtCrowdAgentParams params = ParamsFor(r);
  const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
  r.crowdIndex = crowd_->addAgent(pos, &params);
  if (r.crowdIndex < 0) return false;
  UpdateShortcutTurn(r);  // its turn comes with its index
  o->transform().SetPosition(onMesh);
  r.written = onMesh;
  r.stamp = Stamp(*o);
  if (r.agent->hasDestination_ && !r.agent->stopped_) RequestDestination(r);
  return true;
}

bool NavigationWorld::Warp(AgentRecord& r, Vec3 position) {
  Vec3 onMesh;
  if (!crowd_ || !Snap(position, kPlaceExtents, onMesh)) return false;
  return Place(r, onMesh);
}

const dtCrowdAgent* NavigationWorld::CrowdAgent(const AgentRecord& r) const {
  if (!crowd_ || r.crowdIndex < 0) return nullptr;
  const dtCrowdAgent* ag = crowd_->getAgent(r.crowdIndex);
  return ag && ag->active ? ag : nullptr;
}

bool NavigationWorld::SnapDestination(AgentRecord& r, Vec3 target, Vec3& out) {
  dtPolyRef ref = 0;
  const bool found = (IsFinite(target) && (MoveDestination(r, target, out, ref) || StandDestination(r, target, out, ref))) ||
                     Snap(target, kDestinationExtents, out, &ref);
  r.destinationRef = found ? ref : 0;
  return found;
}

bool NavigationWorld::PointOver(dtPolyRef ref, Vec3 p, Vec3& out) const {
  const float pos[3] = {p.x, p.y, p.z};
  float h = 0;
  if (!ref || dtStatusFailed(query_->getPolyHeight(ref, pos, &h)) || !std::isfinite(h) ||
      std::fabs(p.y - h) > ClimbHeight() + 1) {
    return false;
  }
  out = Vec3(p.x, h, p.z);
  return true;
}

// A chasing unit orders a point a little off its last one nearly every frame. The path's end
// moved there along the mesh (as a stretch moves it) lands on the point when nothing stands
// between, and the polygon it lands in is the one the point stands over: what a search of the
// mesh would find, at a fraction of its cost. Near the last plan the moved end is the stretched
// path; farther off, or while a new plan is on its way, the point found is planned anew.
bool NavigationWorld::MoveDestination(AgentRecord& r, Vec3 target, Vec3& out, dtPolyRef& ref) {
  dtCrowdAgent* ag = crowd_ && r.requested && r.crowdIndex >= 0 ? crowd_->getEditableAgent(r.crowdIndex) : nullptr;
  if (!ag || !ag->active || r.agent->stopped_ || ag->state != DT_CROWDAGENT_STATE_WALKING || ag->partial ||
      ag->corridor.getPathCount() == 0) {
    return false;
  }
  const unsigned char ts = ag->targetState;
  const bool valid = ts == DT_CROWDAGENT_TARGET_VALID;
  if (!valid && ts != DT_CROWDAGENT_TARGET_REQUESTING && ts != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE &&
      ts != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
    return false;
  }
  const bool stretch = valid && ag->corridor.getLastPoly() == ag->targetRef &&
                       glm::length(Vec3(target.x - r.planned.x, 0, target.z - r.planned.z)) <= kStretch;
  // The end keeps the height it had: the mesh's height at the new point is read below.
  const float end[3] = {target.x, ag->targetPos[1], target.z};
  const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
  if (!ag->corridor.moveTargetPosition(end, query_, filter)) return false;
  const float* reached = ag->corridor.getTarget();
  const dtPolyRef last = ag->corridor.getLastPoly();
  // On a polygon's edge the end may come out a rounding off the point, on its neighbour's side.
  const bool landed = std::fabs(reached[0] - end[0]) <= kLandedSlack && std::fabs(reached[2] - end[2]) <= kLandedSlack &&
                      PointOver(last, Vec3(reached[0], target.y, reached[2]), out);
  if (landed) out = Vec3(target.x, out.y, target.z);
  if (landed) ref = last;
  if (!stretch) return landed;  // planned anew from here in any case
  // The crowd heads for where the path ends now; an order that fell short is snapped and
  // planned the usual way from there.
  for (int i = 0; i < 3; ++i) ag->targetPos[i] = landed ? out[i] : reached[i];
  ag->targetRef = last;
  return landed;
}

bool NavigationWorld::StandDestination(AgentRecord& r, Vec3 target, Vec3& out, dtPolyRef& ref) const {
  const dtCrowdAgent* ag = CrowdAgent(r);
  if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING ||
      glm::length(Vec3(target.x - ag->npos[0], 0, target.z - ag->npos[2])) > kArrival) {
    return false;
  }
  const dtPolyRef own = ag->corridor.getFirstPoly();
  if (!PointOver(own, target, out)) return false;
  ref = own;
  return true;
}

bool NavigationWorld::RequestDestination(AgentRecord& r) {
  const dtCrowdAgent* ag = CrowdAgent(r);
  if (!ag) return false;
  const Vec3 d = r.agent->destination_;
  if (r.requested && ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
      Distance(Vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]), d) < 0.05f) {
    return true;  // already heading there
  }
  // The destination lies on the mesh already, on the polygon it was snapped onto.
  dtPolyRef ref = r.destinationRef;
  Vec3 snapped = d;
  if (!ref && !Snap(d, Vec3(0.5f, 4, 0.5f), snapped, &ref)) return false;
  if (r.requested && Stretch(r, ref, snapped)) return true;
  // An idle agent ordered to where it stands has arrived: nothing to plan, and the step's
  // arrival check ends the order as it ends any other.
  if (ag->targetState == DT_CROWDAGENT_TARGET_NONE &&
      Distance(snapped, Vec3(ag->npos[0], ag->npos[1], ag->npos[2])) <= ArrivalDistance(*r.agent)) {
    r.requested = false;
    return true;
  }
  const float target[3] = {snapped.x, snapped.y, snapped.z};
  r.requested = crowd_->requestMoveTarget(r.crowdIndex, ref, target);
  if (r.requested) {
    r.planned = snapped;
    ++pathsPlanned_;
  }
  return r.requested;
}

// A unit chasing something orders a destination a little off the last one nearly every frame.
// A new plan makes the crowd drop the walls it has gathered round the agent and search them out
// again in the step, the dearest part of a chasing unit's step; moving the end of the path along
// the mesh keeps them, and the path the agent follows stays whole (the corridor is cut back
// where the new end leaves it, or extended through the polygons crossed on the way).
bool NavigationWorld::Stretch(AgentRecord& r, dtPolyRef ref, Vec3 to) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(r.crowdIndex);
  if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
      ag->partial || ag->corridor.getLastPoly() != ag->targetRef || Distance(to, r.planned) > kStretch) {
    return false;
  }
  const float end[3] = {to.x, to.y, to.z};
  const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
  if (!ag->corridor.moveTargetPosition(end, query_, filter)) return false;
  const float* reached = ag->corridor.getTarget();
  // Stopped short of the point (a wall between) or ended in another polygon: plan afresh.
  if (reached[0] != end[0] || reached[2] != end[2] || ag->corridor.getLastPoly() != ref) return false;
  for (int i = 0; i < 3; ++i) ag->targetPos[i] = end[i];
  ag->targetRef = ref;
  return true;
}

void NavigationWorld::CancelDestination(AgentRecord& r) {
  if (CrowdAgent(r)) crowd_->resetMoveTarget(r.crowdIndex);
  r.requested = false;
}

void NavigationWorld::Arrive(AgentRecord& r) {
  CancelDestination(r);
  r.agent->hasDestination_ = false;
  // Standing still from here: no drift from a velocity left over.
  if (dtCrowdAgent* ag = crowd_->getEditableAgent(r.crowdIndex)) {
    for (int i = 0; i < 3; ++i) ag->vel[i] = ag->dvel[i] = ag->nvel[i] = 0;
  }
}

// ---- the step -----------------------------------------------------------------------------

void NavigationWorld::Update(float dt) {
  if (!crowd_ || !(dt > 0) || !std::isfinite(dt)) return;
  ++steps_;
  for (auto& rp : agents_) {
    AgentRecord& r = *rp;
    GameObject* o = r.object.Get();
    if (!o) continue;
    const NavAgent& a = *r.agent;
    // Moved by game code since the last step: the agent is placed there (or leaves the mesh).
    // A small nudge (a body on the agent settling, for example) is not a move.
    if (Stamp(*o) != r.stamp) {
      r.stamp = Stamp(*o);
      const dtCrowdAgent* ag = CrowdAgent(r);
      const Vec3 p = o->transform().position();
      if (!ag || !IsFinite(p) || glm::length(Vec3(p.x - ag->npos[0], 0, p.z - ag->npos[2])) > kNudge ||
          std::fabs(p.y - ag->npos[1]) > a.height) {
        Place(r, p);
        continue;
      }
      r.written = p;  // nudged: the agent's next position is written over it
    }
    if (r.crowdIndex >= 0 && (a.speed != r.speed || a.acceleration != r.acceleration || a.radius != r.radius ||
                              a.height != r.height)) {
      const dtCrowdAgentParams p = ParamsFor(r);
      crowd_->updateAgentParameters(r.crowdIndex, &p);
    }
    UpdateAvoidance(r);
    UpdateShortcutTurn(r);
  }
  crowd_->update(dt, nullptr);
  for (auto& rp : agents_) {
    AgentRecord& r = *rp;
    GameObject* o = r.object.Get();
    const dtCrowdAgent* ag = CrowdAgent(r);
    if (!o || !ag) continue;
    if (!Finite3(ag->npos)) {  // never hand a broken position to the object
      Place(r, o->transform().position());
      continue;
    }
    NavAgent& a = *r.agent;
    const Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
    // An agent that did not move leaves its object alone (nothing downstream has to follow it).
    if (pos != r.written) {
      o->transform().SetPosition(pos);
      r.written = pos;
    }
    const Vec3 vel(ag->vel[0], 0, ag->vel[2]);
    if (SqrLength(vel) > 0.01f && a.angularSpeed > 0) {
      const Quat want = LookRotation(vel);
      const float angle = AngleBetween(Forward(o->transform().rotation()), vel);
      const float maxTurn = a.angularSpeed * dt;
      o->transform().SetRotation(angle <= maxTurn ? want : Slerp(o->transform().rotation(), want, maxTurn / angle));
    }
    if (a.hasDestination_ && !a.stopped_ &&
        Distance(pos, a.destination_) <= ArrivalDistance(a)) {
      Arrive(r);
    } else if (a.hasDestination_ && !a.stopped_ && !r.requested) {
      RequestDestination(r);
    }
    r.stamp = Stamp(*o);
  }
}

}  // namespace engine
