#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_blocks.h"

namespace engine {

namespace {

// Before main runs, so that every block Bullet frees was handed out by the kept blocks.
[[maybe_unused]] const bool kKeptBulletBlocks = (UseKeptBulletBlocks(), true);

// A pair starts touching at this distance; it keeps touching while Bullet keeps its points.
constexpr float kTouchDistance = 0.001f;
// Bullet multiplies the frictions of the two touching objects by default, so two objects with this
// value meet with 0.36.
constexpr float kFriction = 0.6f;

// Gives the same key for both orders of a pair: (7, 3) and (3, 7) both become 3 in the high half
// and 7 in the low. Sorting by key therefore sorts by the smaller id first, then the larger.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

// Bullet takes the rotation to be of unit length; normalizing keeps rounding drift in the
// transform from scaling or skewing the shape.
btTransform Placement(Vec3 position, Quat rotation) {
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// The object's world placement, or false (with a warning) when game code made it non-finite;
// such a placement never reaches Bullet.
bool FinitePlacement(const GameObject& o, Vec3& position, Quat& rotation) {
  // Both outputs are written even when the answer is false, so a caller must then skip the
  // placement or put its own values in.
  position = o.transform().position();
  rotation = o.transform().rotation();
  if (IsFinite(position) && IsFinite(rotation)) return true;
  Log::Warning("'" + o.name + "': a position or rotation that is not finite is refused by physics");
  return false;
}

// Visits the colliders on the object and on everything below it. It does not stop at a descendant
// that has a Rigidbody of its own; AddBody sorts those out with FindBodyFor.
template <class Fn>
void ForEachColliderBelow(GameObject& o, Fn&& fn) {
  for (const auto& c : o.components()) {
    if (auto* col = c->As<Collider>()) fn(*col);
  }
  for (GameObject* child : o.children()) ForEachColliderBelow(*child, fn);
}

// The body record of a collision object that belongs to a dynamic body of a flock, or nullptr.
const BodyRecord* FlockBody(const btCollisionObject* o) {
  if (o->getUserIndex() != kBodyTag) return nullptr;
  const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
  return b->flock && !b->kinematic ? b : nullptr;
}

// How fast two bodies of a flock part, per unit they overlap: two equal ones close 30 % of
// their overlap in a step of 0.02 s, and one driven into another at a flyer's 4 units a second
// stays about a third of their reach inside it.
constexpr btScalar kFlockParting = 15;

// Two overlapping bodies of a flock (their bounding spheres): each is turned away from the
// other, the lighter more. A sleeping body is left asleep.
void PartFlock(const BodyRecord& a, const BodyRecord& b) {
  btRigidBody& ba = *a.body;
  btRigidBody& bb = *b.body;
  const btVector3 d = bb.getWorldTransform().getOrigin() - ba.getWorldTransform().getOrigin();
  const btScalar dist = d.length();
  const btScalar overlap = btScalar(a.reach + b.reach) - dist;
  const btScalar ia = ba.getInvMass(), ib = bb.getInvMass();
  if (overlap <= 0 || ia + ib <= 0) return;
  // Bodies on the very same spot part along x, the same way in every run.
  const btVector3 away = dist > btScalar(1e-4) ? d / dist : btVector3(1, 0, 0);
  const btVector3 push = away * (kFlockParting * overlap / (ia + ib));
  if (ba.isActive()) ba.setLinearVelocity(ba.getLinearVelocity() - push * ia * ba.getLinearFactor());
  if (bb.isActive()) bb.setLinearVelocity(bb.getLinearVelocity() + push * ib * bb.getLinearFactor());
}

// Every pair the broadphase found comes here in Bullet's step, before the solver: a pair of the
// same flock is parted (and holds no contact), any other goes on to Bullet's collision.
void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const BodyRecord* a = FlockBody(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const BodyRecord* b = a ? FlockBody(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)) : nullptr;
  if (!b) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (pair.m_algorithm) {  // they met before one joined the flock: their contacts go
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
  PartFlock(*a, *b);
}

}  // namespace

// Bullet pairs two objects only when each one's mask holds the other's group, so the table must
// agree in both directions. Static (4) has mask 1|8 = 9 and a static sensor is 16: 9 & 16 is 0, so
// they never pair. A kinematic object has mask 25, which leaves out both 4 and its own 2.
int MaskForGroup(int group) {
  switch (group) {
    case kGroupDynamic: return ~0;
    case kGroupKinematic: return kGroupDynamic | kGroupMovingSensor | kGroupStaticSensor;
    case kGroupStatic: return kGroupDynamic | kGroupMovingSensor;
    case kGroupMovingSensor: return ~0;
    case kGroupStaticSensor: return kGroupDynamic | kGroupKinematic | kGroupMovingSensor;
  }
  return 0;
}

void MoveWatch::PlacementChanged() {
  // The queued flag keeps a record in the list once however often it moves. Only the watch of the
  // body being written back is ignored; watches on objects below it still hear the move and queue.
  if (world && !queued && world->writingBack_ != this) world->Moved(*this);
}

PhysicsWorld* BackendOf(const Component& c) {
  GameObject& o = c.gameObject();
  if (!o.isLive()) return nullptr;
  World* w = o.world();
  Physics* p = w ? w->Service<Physics>() : nullptr;
  return p ? &p->backend() : nullptr;
}

PhysicsWorld::PhysicsWorld(Physics& service) : service_(service) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(ToBt(service_.gravity()));
  // Only moving objects need their bounds refreshed each step; the rest are refreshed when moved.
  world_->setForceUpdateAllAabbs(false);
  // An object moved between steps looks for its new pairs at the next step, with all the others,
  // not at once: a query after a move pays only for the tree update.
  broadphase_->m_deferedcollide = true;
  dispatcher_->setNearCallback(&NearPair);
}

// The records must leave Bullet while world_ still exists, and the components must lose their
// pointers to records about to be freed.
PhysicsWorld::~PhysicsWorld() { Clear(); }

void PhysicsWorld::Clear() {
  for (auto& r : colliders_) {
    RemoveOwn(*r);
    StopWatching(r->watch, r->object.Get());
    r->collider->record_ = nullptr;
  }
  for (auto& b : bodies_) {
    UnbuildBody(*b);
    StopWatching(b->watch, b->object.Get());
    b->rigidbody->record_ = nullptr;
  }
  moved_.clear();
  pending_.clear();
  colliders_.clear();
  bodies_.clear();
  touching_.Clear();
  newContacts_.clear();
  structureDirty_ = false;
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::StartWatching(MoveWatch& w, GameObject& o) {
  // The transform and moved_ hold the watch by address, so a record must not move in memory; the
  // lists hold unique_ptrs for that reason.
  w.world = this;
  o.transform().Watch(w);
}

// The object may already be gone, but the queue entry must be dropped all the same: FollowMoves
// would otherwise read a freed watch.
void PhysicsWorld::StopWatching(MoveWatch& w, GameObject* o) {
  if (o) o->transform().Unwatch(w);
  if (w.queued) moved_.erase(std::remove(moved_.begin(), moved_.end(), &w), moved_.end());
  w.queued = false;
  w.world = nullptr;
}

void PhysicsWorld::Moved(MoveWatch& w) {
  w.queued = true;
  moved_.push_back(&w);
}

namespace {

// Records are kept between uses, so colliders and bodies that come and go all the time (shots)
// reach the heap only while more of them are registered at once than before.
template <class R>
std::unique_ptr<R> TakeRecord(std::vector<std::unique_ptr<R>>& kept) {
  if (kept.empty()) return std::make_unique<R>();
  std::unique_ptr<R> r = std::move(kept.back());
  kept.pop_back();
  return r;
}

template <class R>
void KeepRecord(std::vector<std::unique_ptr<R>>& kept, std::unique_ptr<R> r) {
  // A body's list of its colliders keeps its storage: a shot's body takes its collider again.
  std::vector<ColliderRecord*> attached;
  if constexpr (std::is_same_v<R, BodyRecord>) attached = std::move(r->attached);
  std::destroy_at(r.get());  // what it held goes now, as when a record went back to the heap
  std::construct_at(r.get());
  if constexpr (std::is_same_v<R, BodyRecord>) {
    attached.clear();
    r->attached = std::move(attached);
  }
  kept.push_back(std::move(r));
}

}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.record_) return;
  auto r = TakeRecord(keptColliders_);
  r->collider = &c;
  r->object = ObjectHandle(&c.gameObject());
  r->id = nextId_++;
  r->watch.collider = r.get();
  StartWatching(r->watch, c.gameObject());
  c.record_ = r.get();
  QueuePending(*r);
  colliders_.push_back(std::move(r));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  Detach(*r);
  pending_.erase(std::remove(pending_.begin(), pending_.end(), r), pending_.end());
  StopWatching(r->watch, r->object.Get());
  c.record_ = nullptr;
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [r](const auto& p) { return p.get() == r; });
  if (it != colliders_.end()) {
    KeepRecord(keptColliders_, std::move(*it));
    colliders_.erase(it);
  }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto b = TakeRecord(keptBodies_);
  b->rigidbody = &rb;
  b->object = ObjectHandle(&rb.gameObject());
  b->watch.body = b.get();
  StartWatching(b->watch, rb.gameObject());
  rb.record_ = b.get();
  BodyRecord* raw = b.get();
  bodies_.push_back(std::move(b));
  // Colliders below that belonged elsewhere now belong to this body.
  ForEachColliderBelow(rb.gameObject(), [&](Collider& c) {
    if (c.record_ && c.record_->body != raw && FindBodyFor(c) == raw) Detach(*c.record_);
  });
  structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  UnbuildBody(*b);
  while (!b->attached.empty()) Detach(*b->attached.back());
  StopWatching(b->watch, b->object.Get());
  rb.record_ = nullptr;
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [b](const auto& p) { return p.get() == b; });
  if (it != bodies_.end()) {
    KeepRecord(keptBodies_, std::move(*it));
    bodies_.erase(it);
  }
  structureDirty_ = true;
}

// Takes a collider out of Bullet; it is placed again by the next structure pass.
void PhysicsWorld::Detach(ColliderRecord& r) {
  if (r.role == ColliderRecord::BodyChild && r.body) {
    BodyRecord& b = *r.body;
    UnbuildBody(b);  // the body's shape holds this collider's shape
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), &r), b.colliders.end());
    b.needsBuild = true;
  }
  RemoveOwn(r);
  if (BodyRecord* b = r.body) b->attached.erase(std::remove(b->attached.begin(), b->attached.end(), &r), b->attached.end());
  r.body = nullptr;
  r.role = ColliderRecord::Pending;
  QueuePending(r);
}

void PhysicsWorld::QueuePending(ColliderRecord& r) {
  if (!r.queuedPending) pending_.push_back(&r);
  r.queuedPending = true;
  structureDirty_ = true;
}

void PhysicsWorld::Attach(ColliderRecord& r, BodyRecord& b) {
  r.body = &b;
  b.attached.push_back(&r);
}

// The nearest registered body wins, starting at the collider's own object. A Rigidbody without a
// record is passed over and the search goes on upwards.
BodyRecord* PhysicsWorld::FindBodyFor(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    for (const auto& comp : o->components()) {
      if (auto* rb = comp->As<Rigidbody>(); rb && rb->record_) return rb->record_;
    }
  }
  return nullptr;
}

// ---- sync ---------------------------------------------------------------------------------

void PhysicsWorld::Sync(bool full) {
  // Field checks skip pending records, so those get their roles first. What the checks detach is
  // resolved by the second pass, and moves come last because only built objects can be placed.
  // Without `full`, changed fields wait for a later full sync.
  if (structureDirty_) ResolveStructure();
  if (full) ApplyFieldChanges();
  if (structureDirty_) ResolveStructure();
  if (!moved_.empty()) FollowMoves();
}

void PhysicsWorld::ResolveStructure() {
  structureDirty_ = false;
  // In the colliders' registration order (their ids rise with it), as ever.
  resolving_.swap(pending_);
  std::sort(resolving_.begin(), resolving_.end(), [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
  for (ColliderRecord* rp : resolving_) {
    ColliderRecord& r = *rp;
    if (r.role != ColliderRecord::Pending) {
      r.queuedPending = false;
      continue;
    }
    if (!r.object.Get()) {
      pending_.push_back(&r);  // its object is going: it waits for its removal
      continue;
    }
    r.queuedPending = false;
    r.trigger = r.collider->isTrigger;
    if (r.collider->Is<CharacterController>()) {
      r.role = ColliderRecord::Controller;
      r.trigger = false;
      BuildOwn(r);
      continue;
    }
    BodyRecord* b = FindBodyFor(*r.collider);
    const bool mesh = r.collider->shape().kind == ColliderShape::Mesh;
    if (b && mesh && !r.trigger) {
      Log::Warning("MeshCollider on '" + r.object->name + "' is level geometry; it stays static");
      b = nullptr;
    }
    if (b && !r.trigger) {
      r.role = ColliderRecord::BodyChild;
      Attach(r, *b);
      if (BuildShape(r)) {
        UnbuildBody(*b);
        b->colliders.push_back(&r);
        b->needsBuild = true;
      }
      continue;
    }
    r.role = r.trigger ? ColliderRecord::Sensor : ColliderRecord::Static;
    if (b) Attach(r, *b);
    BuildOwn(r);
  }
  resolving_.clear();
  for (auto& b : bodies_) {
    if (b->needsBuild) BuildBody(*b);
  }
  ReserveQueryLists();
}

// A query lists each collision object at most once (a tree walk holds at most two nodes per
// object), so lists with room for every registered one never grow during a query; they grow
// here, when colliders come, with room to spare for the next ones.
void PhysicsWorld::ReserveQueryLists() {
  const size_t n = colliders_.size() + bodies_.size();
  // The four lists grow together, so one capacity stands for all. With 100 records the first call
  // makes room for 200, and nothing grows again until there are more than that.
  if (candidateScratch_.capacity() >= n) return;
  candidateScratch_.reserve(2 * n);
  overlapScratch_.reserve(2 * n);
  rayScratch_.reserve(2 * n);
  treeScratch_.reserve(4 * n);
}

void PhysicsWorld::ApplyFieldChanges() {
  for (auto& rp : colliders_) {
    ColliderRecord& r = *rp;
    if (r.role == ColliderRecord::Pending || !r.object.Get()) continue;
    const bool triggerNow = r.role != ColliderRecord::Controller && r.collider->isTrigger;
    if (triggerNow != r.trigger || ShapeChanged(r)) Detach(r);
  }
  for (auto& b : bodies_) {
    if (!b->body) continue;
    const Rigidbody& rb = *b->rigidbody;
    if (rb.isKinematic != b->kinematic) {
      UnbuildBody(*b);
      b->needsBuild = true;
      structureDirty_ = true;
      continue;
    }
    if (rb.mass != b->mass || rb.drag != b->drag || rb.angularDrag != b->angularDrag ||
        rb.useGravity != b->useGravity || rb.freezeRotation != b->freezeRotation ||
        rb.constraints != b->constraints || rb.flock != b->flock) {
      ApplyBodyFields(*b);
    }
  }
}

// Places again what moved since the last sync, and nothing else.
void PhysicsWorld::FollowMoves() {
  for (size_t i = 0; i < moved_.size(); ++i) {  // placing moves no transform: the list stands
    MoveWatch& w = *moved_[i];
    w.queued = false;
    if (BodyRecord* bp = w.body) {
      BodyRecord& b = *bp;
      GameObject* o = b.object.Get();
      if (!b.body || !o) continue;  // placed when built
      Vec3 p;
      Quat q;
      if (!FinitePlacement(*o, p, q)) continue;  // a dynamic body puts its object back after the step
      // The offset turns with the object: with p at the origin, an offset of (0, 1, 0) and a
      // quarter turn about z, the body stands at (-1, 0, 0).
      const btTransform t = Placement(p + q * b.offset, q);
      if (b.kinematic) {
        // The motion state carries the target; Bullet derives the body's velocity from it.
        b.motion->setWorldTransform(t);
        // Queries before the next step already see the new place. The interpolation transform is
        // left at the old one, because Bullet measures the kinematic velocity from there.
        b.body->setWorldTransform(t);
      } else {
        // A dynamic body jumps: both transforms are set so the jump is not taken for motion, and
        // its velocity is kept. It is woken because a sleeping body would hang where it was put.
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.body->activate(true);
      }
      world_->updateSingleAabb(b.body.get());
    } else if (ColliderRecord* rp = w.collider) {
      GameObject* o = rp->object.Get();
      Vec3 p;
      Quat q;
      // A solid collider on a body has no object of its own, so there is nothing to place here.
      if (rp->own && o && FinitePlacement(*o, p, q)) PlaceOwn(*rp, p, q);
    }
  }
  moved_.clear();
}

// Takes the object's position, not the shape's centre; the centre is added here according to the
// kind of collider. For a controller it is neither scaled nor turned, and for a mesh it is not
// used. Otherwise a centre of (0, 1, 0) at scale 2 lies two units along the object's own up axis.
void PhysicsWorld::PlaceOwn(ColliderRecord& r, Vec3 position, Quat rotation) {
  GameObject* o = r.object.Get();
  if (!r.own || !o) return;
  const ColliderShape s = r.collider->shape();
  btTransform t;
  if (r.role == ColliderRecord::Controller) {
    t = Placement(position + s.center, IdentityRotation());  // a controller stays upright
  } else if (s.kind == ColliderShape::Mesh) {
    t = Placement(position, rotation);
  } else {
    t = Placement(position + rotation * (s.center * o->transform().lossyScale()), rotation);
  }
  r.own->setWorldTransform(t);
  r.own->setInterpolationWorldTransform(t);
  world_->updateSingleAabb(r.own.get());
}

// ---- building -----------------------------------------------------------------------------

void PhysicsWorld::BuildOwn(ColliderRecord& r) {
  // The old object points to r.shape, which BuildShape may replace, so it has to leave Bullet
  // first.
  RemoveOwn(r);
  GameObject* o = r.object.Get();
  if (!o || !BuildShape(r)) return;
  r.own = std::make_unique<btCollisionObject>();
  r.own->setCollisionShape(r.shape.get());
  // The pointer and the tag belong together: RecordOf and IsQueryable read the tag to know which
  // record type the pointer leads to.
  r.own->setUserPointer(&r);
  r.own->setUserIndex(kColliderTag);
  r.own->setFriction(kFriction);
  int group = kGroupStatic;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  switch (r.role) {
    case ColliderRecord::Sensor:
      group = r.body ? kGroupMovingSensor : kGroupStaticSensor;
      flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
              (r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
      break;
    case ColliderRecord::Controller:
      group = kGroupKinematic;
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      break;
    default: break;
  }
  r.own->setCollisionFlags(flags);
  // Static geometry rests: Bullet neither refreshes its bounds each step nor keeps it among the
  // moving objects of the broadphase. Sensors and controllers always take part.
  r.own->setActivationState(r.role == ColliderRecord::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  world_->addCollisionObject(r.own.get(), group, MaskForGroup(group));
  Vec3 p;
  Quat q;
  // With no usable placement the object waits at the world origin until a finite move places it.
  if (!FinitePlacement(*o, p, q)) p = Vec3(0), q = IdentityRotation();
  // Must follow addCollisionObject: updating the bounds needs the broadphase entry made there.
  PlaceOwn(r, p, q);
}

void PhysicsWorld::RemoveOwn(ColliderRecord& r) {
  if (!r.own) return;
  world_->removeCollisionObject(r.own.get());
  r.own.reset();
}

void PhysicsWorld::BuildBody(BodyRecord& b) {
  UnbuildBody(b);
  b.needsBuild = false;
  GameObject* o = b.object.Get();
  if (!o) return;
  Rigidbody& rb = *b.rigidbody;
  Vec3 bodyPos;
  Quat bodyRot;
  if (!FinitePlacement(*o, bodyPos, bodyRot)) bodyPos = Vec3(0), bodyRot = IdentityRotation();
  const Quat invRot = glm::inverse(bodyRot);

  btCollisionShape* shape = nullptr;
  bool single = false;
  b.offset = Vec3(0);
  if (b.colliders.size() == 1) {
    ColliderRecord& c = *b.colliders[0];
    const Vec3 center = c.collider->shape().center * o->transform().lossyScale();
    single = c.object.Get() == o && (center == Vec3(0) || (rb.isKinematic && IsFinite(center)));
    if (single) {
      shape = c.shape.get();
      b.offset = center;
    }
  }
  if (!single && !b.colliders.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
    for (ColliderRecord* c : b.colliders) {
      GameObject* co = c->object.Get();
      const Vec3 cpos = co->transform().position();
      const Quat crot = co->transform().rotation();
      Vec3 center = cpos + crot * (c->collider->shape().center * co->transform().lossyScale());
      const bool finite = IsFinite(center) && IsFinite(crot);
      if (!finite) center = bodyPos;
      b.compound->addChildShape(Placement(invRot * (center - bodyPos), finite ? invRot * crot : IdentityRotation()),
                                c->shape.get());
    }
    shape = b.compound.get();
  }
  if (!shape) {
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    shape = b.placeholder.get();
  }

  b.kinematic = rb.isKinematic;
  const btTransform t = Placement(bodyPos + bodyRot * b.offset, bodyRot);
  if (b.kinematic) b.motion = std::make_unique<btDefaultMotionState>(t);
  btRigidBody::btRigidBodyConstructionInfo info(0, b.motion.get(), shape);
  info.m_startWorldTransform = t;
  info.m_friction = kFriction;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  {  // a flock keeps apart the spheres its members' bounds reach round them, a sphere's own
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * btScalar(0.5);
    b.reach = float(std::max({half.x(), half.y(), half.z()}));
  }
  ApplyBodyFields(b);

  int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
  int mask = MaskForGroup(group);
  if (b.colliders.empty()) group = mask = 0;  // a body without colliders touches nothing
  if (b.kinematic) {
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setActivationState(DISABLE_DEACTIVATION);
  }
  world_->addRigidBody(b.body.get(), group, mask);
  if (!b.kinematic) {
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_) * b.body->getLinearFactor());
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_) * b.body->getAngularFactor());
    if (rb.pendingSleep_) {
      b.body->setActivationState(ISLAND_SLEEPING);
    }
  }
}

void PhysicsWorld::ApplyBodyFields(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  b.mass = rb.mass;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.useGravity = rb.useGravity;
  b.freezeRotation = rb.freezeRotation;
  b.constraints = rb.constraints;
  b.flock = rb.flock;
  if (!b.kinematic) {
    const float mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.0f;
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
  }
  // Drag slows a body by the factor 1 / (1 + drag) per second, near enough for small steps.
  auto damping = [](float drag) {
    if (!std::isfinite(drag) || drag <= 0) return 0.0f;
    return std::clamp(1.0f - 1.0f / (1.0f + drag), 0.0f, 1.0f);
  };
  body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  const int c = rb.constraints;
  body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                 c & kFreezePositionZ ? 0 : 1));
  if (rb.freezeRotation) {
    body.setAngularFactor(btVector3(0, 0, 0));
  } else {
    body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                    c & kFreezeRotationZ ? 0 : 1));
  }
  body.setGravity(rb.useGravity && !b.kinematic ? ToBt(service_.gravity()) : btVector3(0, 0, 0));
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

void PhysicsWorld::UnbuildBody(BodyRecord& b) {
  if (!b.body) return;
  Rigidbody& rb = *b.rigidbody;
  // Asks how the body was built, not rb.isKinematic, which may have changed since. A kinematic
  // body leaves the saved velocity alone.
  if (!b.kinematic) {
    rb.pendingVelocity_ = FromBt(b.body->getLinearVelocity());
    rb.pendingAngularVelocity_ = FromBt(b.body->getAngularVelocity());
    rb.pendingSleep_ = b.body->getActivationState() == ISLAND_SLEEPING;
  }
  world_->removeRigidBody(b.body.get());
  // The body goes first, as it points to the shape and motion state freed after it.
  b.body.reset();
  b.compound.reset();
  b.placeholder.reset();
  b.motion.reset();
}

// May rebuild the body, so a pointer from an earlier call must not be kept. The result is nullptr
// when the body's object is gone.
btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) {
  if (!rb.record_) return nullptr;
  if (structureDirty_ || rb.record_->needsBuild) Sync(false);
  return rb.record_->body.get();
}

// Gives nullptr also when the controller's shape could not be built, since there is then no object
// to move.
ColliderRecord* PhysicsWorld::ControllerRecord(CharacterController& cc) {
  if (!cc.record_) return nullptr;
  if (structureDirty_) Sync(false);
  return cc.record_->own ? cc.record_ : nullptr;
}

ColliderRecord* PhysicsWorld::RecordOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
  if (b->colliders.empty()) return nullptr;
  // With one collider the index is not needed and is ignored, whatever Bullet reports for a shape
  // without children.
  if (b->colliders.size() == 1) return b->colliders[0];
  if (childIndex < 0 || childIndex >= int(b->colliders.size())) return nullptr;
  return b->colliders[size_t(childIndex)];
}

// Hides bodies that have only the placeholder sphere, which would otherwise turn up in queries
// with no collider to report.
bool PhysicsWorld::IsQueryable(const btCollisionObject* o) const {
  if (o->getUserIndex() == kColliderTag) return true;
  if (o->getUserIndex() != kBodyTag) return false;
  return !static_cast<const BodyRecord*>(o->getUserPointer())->colliders.empty();
}

// The bodies take their gravity from service_.gravity(), not from g, so the service must already
// hold the new value when this is called.
void PhysicsWorld::SetGravity(Vec3 g) {
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_) {
    if (b->body) ApplyBodyFields(*b);
  }
}

// ---- stepping -----------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  Sync(true);
  // With 0 substeps Bullet makes one step of exactly dt, and neither saves up time nor
  // interpolates. A dt of almost zero makes no step.
  world_->stepSimulation(dt, 0, dt);
  WriteBackDynamic();
  CollectContacts();
}

void PhysicsWorld::WriteBackDynamic() {
  for (auto& bp : bodies_) {
    BodyRecord& b = *bp;
    GameObject* o = b.object.Get();
    // Sleeping bodies have not moved, and kinematic ones follow their objects rather than lead
    // them.
    if (!b.body || b.kinematic || !o || !b.body->isActive()) continue;
    const btTransform& t = b.body->getWorldTransform();
    const Vec3 from = o->transform().position();
    writingBack_ = &b.watch;  // the body stands where its object is put: no move of it
    o->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    writingBack_ = nullptr;
    // Drawn gliding between steps like the character controllers (engine/core/step_smoothing.h).
    if (const World* w = o->world(); w && w->time().inFixedStep)
      o->transform().RecordStepMove(from, o->transform().position(), w->time().fixedStepCount);
  }
  // Triggers riding on bodies follow them now, ready for the next step.
  if (!moved_.empty()) FollowMoves();
}

void PhysicsWorld::CollectContacts() {
  touchingNow_.Clear();
  const int n = dispatcher_->getNumManifolds();
  // A manifold gives at most one pair: with room for as many, a step allocates only when the
  // level has more pairs near each other than ever before.
  touchingNow_.Reserve(size_t(n));
  // Contacts not yet taken stay in front; only the entries from here on belong to this step and
  // are sorted below.
  const size_t before = newContacts_.size();
  if (newContacts_.capacity() < before + size_t(n)) newContacts_.reserve(std::max(before + size_t(n), 2 * newContacts_.capacity()));
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    // The nearest or deepest point decides which child colliders the pair is made of; a negative
    // distance means overlap.
    float nearest = 1e30f;
    int index0 = -1, index1 = -1;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() < nearest) {
        nearest = float(p.getDistance());
        index0 = p.m_index0;
        index1 = p.m_index1;
      }
    }
    ColliderRecord* ra = RecordOf(m->getBody0(), index0);
    ColliderRecord* rb = RecordOf(m->getBody1(), index1);
    if (!ra || !rb || ra == rb) continue;
    if (ra->object == rb->object || (ra->body && ra->body == rb->body)) continue;  // a body's own parts
    const uint64_t key = PairKey(ra->id, rb->id);
    // Starting to touch is stricter than going on: at a distance of 0.01 a new pair is passed
    // over, while one that touched last step stays in the set. This keeps a jittering contact from
    // beginning again and again.
    const bool was = touching_.Contains(key);
    if (!was && nearest > kTouchDistance) continue;
    // The insert comes before the test of `was`, because lasting pairs must also be in the new set
    // or they would count as new next step.
    if (!touchingNow_.Insert(key) || was) continue;  // counted already, or no new contact
    ContactPair pair;
    pair.key = key;
    pair.trigger = ra->trigger || rb->trigger;
    auto dynamicBody = [](const ColliderRecord* r) {
      return r->role == ColliderRecord::BodyChild && r->body && !r->body->kinematic;
    };
    // A solid pair is reported only if a dynamic body takes part, but it already counts as
    // touching.
    if (!pair.trigger && !dynamicBody(ra) && !dynamicBody(rb)) continue;
    // a and b keep the manifold's order, which need not be the order of the ids in the key.
    pair.a = ra->object;
    pair.b = rb->object;
    pair.bodyA = ra->body ? ra->body->object : ra->object;
    pair.bodyB = rb->body ? rb->body->object : rb->object;
    newContacts_.push_back(pair);
  }
  // The old set becomes the spare one and is emptied at the next call, so both keep their storage.
  touching_.swap(touchingNow_);
  // One entry per pair (the set let each in once), in the order of the colliders'
  // registration, the same every run. Only the pairs that began this step are sorted.
  std::sort(newContacts_.begin() + std::ptrdiff_t(before), newContacts_.end(),
            [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
}

void PhysicsWorld::TakeNewContacts(std::vector<ContactPair>& out) {
  // Whatever `out` held is dropped, and its storage serves the next contacts; a second call
  // without a step between gives an empty list.
  out.clear();
  out.swap(newContacts_);
}

}  // namespace engine
