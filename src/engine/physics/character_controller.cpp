// The character controller's move: capsule sweeps against the Bullet world in three passes
// (up by the step offset, along the ground with sliding, down again), so fast moves never pass
// through thin walls and steps and walkable slopes are climbed.
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;

struct ColliderHit {
  ComponentHandle<Collider> collider;
  ControllerHit hit;
};

struct SweepHit {
  bool hit = false;
  float distance = 0;  // along the sweep, to first contact
  Vec3 point{0};
  Vec3 normal{0};
  ColliderRecord* record = nullptr;
};

// What stops a controller: solid colliders that are neither its own nor on its object.
bool Blocks(const ColliderRecord& self, const ColliderRecord* r) {
  return r && r != &self && !r->trigger && r->object != self.object;
}
bool Blocks(const PhysicsWorld& world, const ColliderRecord& self, const btCollisionObject* o) {
  if (o == self.own.get() || !world.IsQueryable(o)) return false;
  if (o->getUserIndex() != kColliderTag) return true;  // a body's colliders are checked per hit
  return Blocks(self, static_cast<const ColliderRecord*>(o->getUserPointer()));
}

// Skips what does not block the controller, and surfaces the sweep moves away from (the
// ground it rests on when it moves sideways, for example).
struct CapsuleSweep : btCollisionWorld::ClosestConvexResultCallback {
  PhysicsWorld& world;
  const ColliderRecord& self;
  btVector3 direction;
  ColliderRecord* record = nullptr;

  CapsuleSweep(PhysicsWorld& w, const ColliderRecord& s, btVector3 from, btVector3 to)
      : ClosestConvexResultCallback(from, to), world(w), self(s), direction((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(world, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = world.RecordOf(r.m_hitCollisionObject, child);
    if (!Blocks(self, rec)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction) > -1e-4) return m_closestHitFraction;
    record = rec;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Pushes the capsule out of whatever it overlaps (a body moved into it, a teleport).
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
  PhysicsWorld& world;
  const ColliderRecord& self;
  btVector3 push{0, 0, 0};
  float deepest = 0;

  PenetrationCollector(PhysicsWorld& w, const ColliderRecord& s) : world(w), self(s) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(world, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const float d = float(cp.getDistance());
    if (d >= 0) return 0;
    const bool selfFirst = w0->getCollisionObject() == self.own.get();
    const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    const ColliderRecord* rec = world.RecordOf(other, selfFirst ? index1 : index0);
    if (!Blocks(self, rec)) return 0;
    // The normal points from the second object to the first.
    const btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (-d > deepest) {
      deepest = -d;
      push = n * -d;
    }
    return 0;
  }
};

class Mover {
 public:
  Mover(PhysicsWorld& w, ColliderRecord& self, const CharacterController& cc)
      : world_(w), self_(self),
        shape_(static_cast<btConvexShape*>(self.shape.get())),
        cosLimit_(std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)))),
        skin_(std::max(cc.skinWidth, 0.001f)) {}

  struct Result {
    Vec3 position{0};
    int flags = 0;
    bool steepLanding = false;
    float landingHeight = -1e30f;  // height of the contact the down pass ended on
    // The sweeps' hits: at most one up, one per slide and one down, so no list is allocated.
    std::array<SweepHit, kSlideIterations + 2> hits;
    int hitCount = 0;
    void Add(const SweepHit& h) { hits[size_t(hitCount++)] = h; }
  };

  Vec3 Depenetrate(Vec3 pos) {
    for (int i = 0; i < 4; ++i) {
      Place(pos);
      PenetrationCollector cb(world_, self_);
      world_.bullet().contactTest(self_.own.get(), cb);
      if (cb.deepest <= 1e-4f) break;
      pos += FromBt(cb.push) * 1.001f;
    }
    return pos;
  }

  Result Attempt(Vec3 start, Vec3 motion, float stepUp) {
    Result r;
    Vec3 pos = start;
    const Vec3 horizontal(motion.x, 0, motion.z);
    const float rise = std::max(motion.y, 0.0f);
    // Up: the step offset, then any upward motion.
    float raised = 0;
    if (stepUp + rise > kMinMove) {
      const float want = stepUp + rise;
      SweepHit h = Sweep(pos, Vec3(0, 1, 0), want);
      raised = h.hit ? std::clamp(h.distance - skin_, 0.0f, want) : want;
      pos.y += raised;
      if (h.hit) {
        r.Add(h);
        if (rise > 0) r.flags |= kCollidedAbove;
      }
    }
    const float stepped = std::min(raised, stepUp);
    // Along: slide over walls, stop in corners.
    pos = Slide(pos, horizontal, r);
    // Down: the step back down, then any downward motion.
    const float drop = stepped + std::max(-motion.y, 0.0f);
    if (drop > kMinMove) {
      SweepHit h = Sweep(pos, Vec3(0, -1, 0), drop);
      if (h.hit) {
        pos.y -= std::clamp(h.distance - skin_, 0.0f, drop);
        r.Add(h);
        if (h.normal.y > 0.0f) r.flags |= kCollidedBelow;
        r.steepLanding = h.normal.y < cosLimit_ && SurfaceNormalBelow(h.point, pos).y < cosLimit_;
        r.landingHeight = h.point.y;
      } else {
        pos.y -= drop;
      }
    }
    r.position = pos;
    return r;
  }

 private:
  void Place(Vec3 center) {
    const btTransform t(btQuaternion::getIdentity(), ToBt(center));
    self_.own->setWorldTransform(t);
  }

  // The surface under a contact point: a capsule landing on an edge touches it with a slanted
  // normal, but what it steps onto is the face just beyond the edge, away from its axis.
  Vec3 SurfaceNormalBelow(Vec3 point, Vec3 axis) {
    const Vec3 outward = SafeNormalize(Vec3(point.x - axis.x, 0, point.z - axis.z)) * 0.02f;
    const btVector3 a = ToBt(point + outward + Vec3(0, 0.05f, 0)), b = ToBt(point + outward - Vec3(0, 0.1f, 0));
    struct Probe : btCollisionWorld::ClosestRayResultCallback {
      const ColliderRecord& self;
      PhysicsWorld& world;
      Probe(btVector3 f, btVector3 t, const ColliderRecord& s, PhysicsWorld& w) : ClosestRayResultCallback(f, t), self(s), world(w) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
      }
    } probe(a, b, self_, world_);
    world_.bullet().rayTest(a, b, probe);
    return probe.hasHit() ? SafeNormalize(FromBt(probe.m_hitNormalWorld)) : Vec3(0);
  }

  // Sweeps `length` plus the skin, so a surface within the skin of the end is still reported.
  SweepHit Sweep(Vec3 from, Vec3 dir, float length) {
    SweepHit out;
    if (length <= kMinMove) return out;
    length += skin_;
    const btVector3 a = ToBt(from), b = ToBt(from + dir * length);
    CapsuleSweep cb(world_, self_, a, b);
    world_.bullet().convexSweepTest(shape_, btTransform(btQuaternion::getIdentity(), a),
                                    btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hasHit() || !cb.record) return out;
    out.hit = true;
    out.distance = float(cb.m_closestHitFraction) * length;
    out.point = FromBt(cb.m_hitPointWorld);
    out.normal = SafeNormalize(FromBt(cb.m_hitNormalWorld));
    out.record = cb.record;
    return out;
  }

  Vec3 Slide(Vec3 pos, Vec3 motion, Result& r) {
    const Vec3 original = motion;
    Vec3 planes[2];
    int planeCount = 0;
    for (int i = 0; i < kSlideIterations; ++i) {
      const float len = glm::length(motion);
      if (len <= kMinMove) break;
      const Vec3 dir = motion / len;
      SweepHit h = Sweep(pos, dir, len);
      if (!h.hit) {
        pos += motion;
        break;
      }
      r.Add(h);
      const float travel = std::clamp(h.distance - skin_, 0.0f, len);
      pos += dir * travel;
      Vec3 rest = motion - dir * travel;
      Vec3 n = h.normal;
      if (n.y >= cosLimit_) {
        r.flags |= kCollidedBelow;  // a walkable slope: go up along it
      } else if (n.y < -0.1f) {
        r.flags |= kCollidedAbove;
      } else {
        r.flags |= kCollidedSides;
        // Too steep to climb: treat it as an upright wall, so sliding never lifts the capsule.
        n = SafeNormalize(Vec3(n.x, 0, n.z));
        if (SqrLength(n) == 0) break;
      }
      rest -= n * glm::dot(rest, n);
      if (planeCount == 1 && glm::dot(planes[0], n) < 0.999f) {
        // Two walls: move only along their crease; in a corner that is nothing, so no jitter.
        const Vec3 crease = SafeNormalize(glm::cross(planes[0], n));
        rest = crease * glm::dot(rest, crease);
      }
      if (planeCount < 2) planes[planeCount++] = n;
      else break;
      if (glm::dot(rest, original) <= 0) break;  // never bounce back against the input
      motion = rest;
    }
    return pos;
  }

  PhysicsWorld& world_;
  ColliderRecord& self_;
  btConvexShape* shape_;
  float cosLimit_;
  float skin_;
};

}  // namespace

// Moves made in physics steps are drawn smoothly between steps (engine/core/step_smoothing.h).
void CharacterController::RecordStepMove(Vec3 start) {
  const Time& time = world().time();
  if (time.inFixedStep) transform().RecordStepMove(start, transform().position(), time.fixedStepCount);
}

int CharacterController::Move(Vec3 motion) {
  if (!IsFinite(motion)) {
    Log::Warning("CharacterController.Move on '" + gameObject().name + "' refused: not a finite vector");
    return flags_;
  }
  PhysicsWorld* w = BackendOf(*this);
  ColliderRecord* self = w ? w->ControllerRecord(*this) : nullptr;
  const Vec3 start = transform().position();
  if (!IsFinite(start)) {
    Log::Warning("CharacterController.Move on '" + gameObject().name + "' refused: its position is not finite");
    return flags_;
  }
  if (!self) {  // no physics world: move freely
    transform().SetPosition(start + motion);
    RecordStepMove(start);
    return flags_ = 0;
  }
  w->Sync(false);
  Mover mover(*w, *self, *this);
  const Vec3 startCenter = start + center;
  const Vec3 from = mover.Depenetrate(startCenter);
  const bool moving = motion.x != 0 || motion.z != 0;
  const float step = isGrounded() && moving && motion.y <= 0 ? std::max(stepOffset, 0.0f) : 0;
  Mover::Result r = mover.Attempt(from, motion, step);
  // A step that lands on a steep slope, or on an edge higher than the step offset (the round
  // bottom rides over such edges), is not taken.
  const float feet = from.y - std::max(height * 0.5f, radius);
  if (step > 0 && (r.steepLanding || r.landingHeight - feet > step + 1e-3f)) r = mover.Attempt(from, motion, 0);

  const Vec3 end = r.position - center;
  transform().SetPosition(end);
  RecordStepMove(start);
  w->PlaceOwn(*self, end, transform().rotation());
  if (!OnHit.empty()) {
    // Each collider once per move, after the sweeps, so a callback that pushes bodies or moves
    // things cannot disturb them. As while moving, the callback still reads the flags and the
    // velocity of the previous move.
    std::array<ColliderHit, std::tuple_size_v<decltype(r.hits)>> hits;
    size_t hitCount = 0;
    const float moveLength = glm::length(motion);
    const Vec3 moveDirection = SafeNormalize(motion);
    for (int i = 0; i < r.hitCount; ++i) {
      const SweepHit& h = r.hits[size_t(i)];
      bool seen = false;
      for (int j = 0; j < i; ++j) seen = seen || r.hits[size_t(j)].record == h.record;
      if (seen) continue;
      ControllerHit hit;
      hit.collider = h.record->collider;
      hit.rigidbody = h.record->role == ColliderRecord::BodyChild && h.record->body ? h.record->body->rigidbody : nullptr;
      hit.object = h.record->object.Get();
      hit.point = h.point;
      hit.normal = h.normal;
      hit.moveDirection = moveDirection;
      hit.moveLength = moveLength;
      hits[hitCount++] = {ComponentHandle<Collider>(hit.collider), hit};
    }
    for (size_t i = 0; i < hitCount && !OnHit.empty(); ++i) {
      const ColliderHit& h = hits[i];
      if (h.collider) OnHit.Raise(h.hit);  // unless removed by an earlier subscriber
    }
  }
  const float dt = world().time().deltaTime;
  velocity_ = dt > 0 ? (r.position - startCenter) / dt : Vec3(0);
  flags_ = r.flags;
  return flags_;
}

}  // namespace engine
