// Ray, sphere-overlap and downward sphere-sweep queries.
#include <cmath>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_tests.h"

namespace engine {

namespace {

int LayerOf(const ColliderRecord& r) {
  const GameObject* o = r.object.Get();
  return o ? o->layer() : -1;
}

RaycastHit MakeHit(ColliderRecord& r, Vec3 point, Vec3 normal, float distance) {
  RaycastHit h;
  h.collider = r.collider;
  h.rigidbody = r.role == ColliderRecord::BodyChild || r.role == ColliderRecord::Sensor
                    ? (r.body ? r.body->rigidbody : nullptr)
                    : nullptr;
  h.object = h.rigidbody ? &h.rigidbody->gameObject() : r.object.Get();
  h.point = point;
  h.normal = SafeNormalize(normal);
  h.distance = distance;
  return h;
}

// The broadphase filter of the queries: a collider of its own passes when `accept` says so; a
// body passes, its colliders being checked hit by hit.
template <class Accept>
bool Candidate(const PhysicsWorld& world, const btBroadphaseProxy* proxy, Accept accept) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!world.IsQueryable(o)) return false;
  if (o->getUserIndex() != kColliderTag) return true;
  return accept(*static_cast<const ColliderRecord*>(o->getUserPointer()));
}

// Accepts broadphase candidates on the mask's layers; each collider gives one hit, its nearest.
struct RayCollector : btCollisionWorld::RayResultCallback {
  PhysicsWorld& world;
  int mask;
  bool closestOnly;
  uint32_t mark;
  RayFound closest{};
  std::vector<RayFound>* all;  // every collider's nearest hit (all-hits queries), else null

  RayCollector(PhysicsWorld& w, int m, std::vector<RayFound>* allHits)
      : world(w), mask(m), closestOnly(!allHits), mark(w.NextQueryMark()), all(allHits) {
    if (all) all->clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Candidate(world, proxy, [&](const ColliderRecord& r) { return LayerInMask(LayerOf(r), mask); });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = world.RecordOf(r.m_collisionObject, child);
    // A ray that starts inside a collider does not see it.
    if (!rec || r.m_hitFraction <= 0 || !LayerInMask(LayerOf(*rec), mask)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (closestOnly) {
      closest = RayFound{rec, r.m_hitFraction, n};
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      return r.m_hitFraction;
    }
    if (rec->queryMark == mark) {
      for (RayFound& f : *all) {
        if (f.record == rec && r.m_hitFraction < f.fraction) f = RayFound{rec, r.m_hitFraction, n};
      }
    } else {
      rec->queryMark = mark;
      all->push_back(RayFound{rec, r.m_hitFraction, n});
    }
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // stays 1: every hit along the ray
  }
};

// Bullet's ray traversal, with primitive shapes tested exactly by SegmentEnters and the rest
// by Bullet's own per-object test. Hits reach the collector as Bullet would hand them.
struct PrimitiveRay : btBroadphaseRayCallback {
  WorldSegment segment;  // the ray, from segment.a to segment.b
  btTransform fromXf, toXf;
  btCollisionWorld::RayResultCallback& collector;
  btScalar length;
#ifdef __SSE2__
  __m128 origin4, inverse4;  // the ray's start and inverse direction for the slab test, lane 3 unused
#endif

  PrimitiveRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& c)
      : segment(f, t), collector(c) {
    fromXf.setIdentity();
    fromXf.setOrigin(f);
    toXf.setIdentity();
    toXf.setOrigin(t);
    btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length = dir.dot(t - f);
#ifdef __SSE2__
    // A component too small for its inverse to stay finite counts as 0: an infinite inverse
    // times a bound through the origin would make a NaN of the slab.
    btScalar inverse[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      inverse[i] = btFabs(dir[i]) * BT_LARGE_FLOAT < 1 ? btScalar(BT_LARGE_FLOAT) : m_rayDirectionInverse[i];
    }
    origin4 = _mm_setr_ps(f.x(), f.y(), f.z(), 0);
    inverse4 = _mm_loadu_ps(inverse);
#endif
  }

  // A hit the collector's filter lets through goes to the collector. SegmentEnters' answer:
  // -1 for a shape it leaves to Bullet.
  int Test(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& xf, int child) {
    btScalar t;
    btVector3 n;
    const int enters = SegmentEnters(shape, xf, segment, t, n);
    if (enters == 1 && t < collector.m_closestHitFraction &&
        collector.needsCollision(const_cast<btCollisionObject*>(o)->getBroadphaseHandle())) {
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = -1;
      info.m_triangleIndex = child;
      btCollisionWorld::LocalRayResult result(o, child >= 0 ? &info : nullptr, xf.getBasis() * n, t);
      collector.addSingleResult(result, true);
    }
    return enters;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (collector.m_closestHitFraction == 0) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = o->getCollisionShape();
    // A shape tested here meets the collector's filter only where the ray hits it (its hits
    // pass the same filter): most of the shapes a ray's line passes near it misses. A
    // compound is tested here only if all its children are; a lone shape is left to Bullet
    // when SegmentEnters says so.
    const bool compound = shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    if (compound && ExactlyTested(*shape)) {
      const auto* children = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < children->getNumChildShapes(); ++i) {
        Test(o, *children->getChildShape(i), o->getWorldTransform() * children->getChildTransform(i), i);
      }
    } else if (compound || Test(o, *shape, o->getWorldTransform(), -1) < 0) {
      if (!collector.needsCollision(o->getBroadphaseHandle())) return true;
      btCollisionObjectWrapper w(nullptr, shape, o, o->getWorldTransform(), -1, -1);
      btCollisionWorld::rayTestSingleInternal(fromXf, toXf, &w, collector);
    }
    // Nothing beyond the nearest hit so far matters to a nearest-hit query (an all-hits query
    // keeps its fraction at 1).
    m_lambda_max = collector.m_closestHitFraction * length;
    return true;
  }

  // Which of two tree nodes' bounds the ray enters before m_lambda_max (bit 0 the first, bit 1
  // the second) and where (0 when it starts inside): the slab test without branches, the
  // walk's inner loop. Where the processor has SSE the two boxes' three axes go side by side
  // in registers (the same sums, minima and maxima, so the same answers).
  struct Entries {
    int in;
    btScalar first, second;
  };
  Entries EntersEach(const btDbvtNode* first, const btDbvtNode* second) const {
#ifdef __SSE2__
    const __m128 a0 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(first->volume.Mins().m_floats), origin4), inverse4);
    const __m128 b0 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(first->volume.Maxs().m_floats), origin4), inverse4);
    const __m128 a1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(second->volume.Mins().m_floats), origin4), inverse4);
    const __m128 b1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(second->volume.Maxs().m_floats), origin4), inverse4);
    const __m128 near0 = _mm_min_ps(a0, b0), far0 = _mm_max_ps(a0, b0);
    const __m128 near1 = _mm_min_ps(a1, b1), far1 = _mm_max_ps(a1, b1);
    // Lanes 0 to 2 of each (the bounds' fourth lane holds nothing), reduced to lane 0 for the
    // first box and lane 2 for the second: x and y beside z, then x beside y.
    __m128 nearest = _mm_max_ps(_mm_movelh_ps(near0, near1), _mm_shuffle_ps(near0, near1, _MM_SHUFFLE(2, 2, 2, 2)));
    nearest = _mm_max_ps(_mm_max_ps(nearest, _mm_shuffle_ps(nearest, nearest, _MM_SHUFFLE(2, 3, 0, 1))), _mm_setzero_ps());
    __m128 farthest = _mm_min_ps(_mm_movelh_ps(far0, far1), _mm_shuffle_ps(far0, far1, _MM_SHUFFLE(2, 2, 2, 2)));
    const __m128 limit = _mm_set1_ps(m_lambda_max);
    farthest = _mm_min_ps(_mm_min_ps(farthest, _mm_shuffle_ps(farthest, farthest, _MM_SHUFFLE(2, 3, 0, 1))), limit);
    const int in = _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(nearest, farthest), _mm_cmplt_ps(nearest, limit)));
    return {(in & 1) | ((in >> 1) & 2), _mm_cvtss_f32(nearest), _mm_cvtss_f32(_mm_movehl_ps(nearest, nearest))};
#else
    auto enters = [&](const btDbvtNode* node, btScalar& t) {
      const btVector3& lo = node->volume.Mins();
      const btVector3& hi = node->volume.Maxs();
      btScalar near = 0, far = m_lambda_max;
      for (int i = 0; i < 3; ++i) {
        const btScalar a = (lo[i] - segment.a[i]) * m_rayDirectionInverse[i];
        const btScalar b = (hi[i] - segment.a[i]) * m_rayDirectionInverse[i];
        near = std::max(near, std::min(a, b));
        far = std::min(far, std::max(a, b));
      }
      t = near;
      return near <= far && near < m_lambda_max;
    };
    Entries e;
    e.in = int(enters(first, e.first)) | int(enters(second, e.second)) << 1;
    return e;
#endif
  }

  // Walks both trees of the broadphase nearest branch first, skipping every branch that starts
  // beyond the nearest hit found: a nearest-hit ray through a crowd tests the few shapes in
  // front, not every one its line crosses. The walk goes on into the nearer of two nodes at
  // once (the first on a tie) and keeps only the farther one for later.
  void NearestFirst(btDbvtBroadphase& broadphase, std::vector<std::pair<const btDbvtNode*, btScalar>>& stack) {
    stack.clear();
    const btDbvtNode* first = broadphase.m_sets[0].m_root;
    const btDbvtNode* second = broadphase.m_sets[1].m_root;
    if (!first && !second) return;
    // The two roots are the first pair; a missing one stands in for by the other, its answer
    // left out.
    Entries e = EntersEach(first ? first : second, second ? second : first);
    e.in &= (first ? 1 : 0) | (second ? 2 : 0);
    const btDbvtNode* node = nullptr;
    while (true) {
      // A node just found to start before the nearest hit is opened at once: no hit has come
      // since.
      if (e.in == 3) {
        const bool firstNearer = e.first <= e.second;
        stack.emplace_back(firstNearer ? second : first, firstNearer ? e.second : e.first);
        node = firstNearer ? first : second;
      } else if (e.in) {
        node = e.in == 1 ? first : second;
      } else {
        // Else the nearest node kept that still starts before the nearest hit.
        btScalar t;
        do {
          if (stack.empty()) return;
          node = stack.back().first;
          t = stack.back().second;
          stack.pop_back();
        } while (!(t < m_lambda_max));
      }
      if (node->isleaf()) {
        process(static_cast<const btBroadphaseProxy*>(node->data));
        if (collector.m_closestHitFraction == 0) return;
        e.in = 0;
        continue;
      }
      first = node->childs[0];
      second = node->childs[1];
      e = EntersEach(first, second);
    }
  }
};

// A nearest-hit ray walks the trees nearest first; an all-hits ray goes through Bullet's
// broadphase walk, whose order its results keep.
void CastRay(PhysicsWorld& world, const btVector3& from, const btVector3& to, RayCollector& cb) {
  PrimitiveRay ray(from, to, cb);
  if (cb.closestOnly) ray.NearestFirst(world.broadphase(), world.treeScratch());
  else world.broadphase().rayTest(from, to, ray);
}

bool CheckRay(Vec3 origin, Vec3 direction, float& maxDistance, const char* query) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
    Log::Warning(std::string(query) + " refused: the ray is not made of finite numbers");
    return false;
  }
  if (SqrLength(direction) < 1e-12f || maxDistance <= 0) {
    Log::Warning(std::string(query) + " refused: the ray has zero length");
    return false;
  }
  if (maxDistance > Physics::kMaxRayDistance) maxDistance = Physics::kMaxRayDistance;
  return true;
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  if (!CheckRay(origin, direction, maxDistance, "Raycast")) return false;
  world_->Sync(false);
  const Vec3 dir = glm::normalize(direction);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCollector cb(*world_, layerMask, nullptr);
  CastRay(*world_, from, to, cb);
  if (!cb.closest.record) return false;
  const RayFound& f = cb.closest;
  const float d = float(f.fraction) * maxDistance;
  hit = MakeHit(*f.record, origin + dir * d, FromBt(f.normal), d);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  if (!CheckRay(origin, direction, maxDistance, "RaycastAll")) return hits;
  world_->Sync(false);
  const Vec3 dir = glm::normalize(direction);
  std::vector<RayFound>& found = world_->rayScratch();
  RayCollector cb(*world_, layerMask, &found);
  CastRay(*world_, ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  hits.reserve(found.size());
  for (const RayFound& f : found) {
    const float d = float(f.fraction) * maxDistance;
    hits.push_back(MakeHit(*f.record, origin + dir * d, FromBt(f.normal), d));
  }
  return hits;
}

namespace {

// Every collider overlapping a probe object, once each, in the order Bullet reports them.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  PhysicsWorld& world;
  const btCollisionObject* probe;
  int mask;
  bool solidOnly;
  uint32_t mark;
  std::vector<ColliderRecord*>& found;

  OverlapCollector(PhysicsWorld& w, const btCollisionObject* p, int m, bool solid)
      : world(w), probe(p), mask(m), solidOnly(solid), mark(w.NextQueryMark()), found(w.overlapScratch()) {
    found.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != probe && Candidate(world, proxy, [&](const ColliderRecord& r) {
             return !(solidOnly && r.trigger) && LayerInMask(LayerOf(r), mask);
           });
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRecord* rec = world.RecordOf(other, probeFirst ? index1 : index0);
    if (!rec || rec->queryMark == mark || !LayerInMask(LayerOf(*rec), mask)) return 0;
    if (solidOnly && rec->trigger) return 0;
    rec->queryMark = mark;
    found.push_back(rec);
    return 0;
  }
};

struct AabbCandidates : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>& objects;
  explicit AabbCandidates(std::vector<btCollisionObject*>& list) : objects(list) { objects.clear(); }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Every collider a sphere touches. Primitive shapes are tested exactly here: the general
// contact test builds a collision algorithm per pair, which dominates blasts over many props.
// The list is the world's overlap scratch list, good until the next query.
const std::vector<ColliderRecord*>& Overlapping(PhysicsWorld& world, btSphereShape& sphere, Vec3 center, int mask,
                                         bool solidOnly) {
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb(world, &probe, mask, solidOnly);
  const btVector3 c = ToBt(center);
  const btScalar r = sphere.getRadius();
  AabbCandidates candidates(world.candidateScratch());
  world.bullet().getBroadphase()->aabbTest(c - btVector3(r, r, r), c + btVector3(r, r, r), candidates);
  auto accept = [&](ColliderRecord* rec) {
    return rec && rec->queryMark != cb.mark && !(solidOnly && rec->trigger) && LayerInMask(LayerOf(*rec), mask);
  };
  auto take = [&](ColliderRecord* rec) {
    rec->queryMark = cb.mark;
    cb.found.push_back(rec);
  };
  for (btCollisionObject* o : candidates.objects) {
    if (!world.IsQueryable(o)) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    if (o->getUserIndex() == kBodyTag && shape && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      bool general = false;
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        ColliderRecord* rec = world.RecordOf(o, i);
        if (!accept(rec)) continue;
        const int touch = SphereTouches(*compound->getChildShape(i),
                                        o->getWorldTransform() * compound->getChildTransform(i), c, r);
        if (touch < 0) general = true;
        else if (touch) take(rec);
      }
      if (general) world.bullet().contactPairTest(&probe, o, cb);
      continue;
    }
    ColliderRecord* rec = world.RecordOf(o, -1);
    if (!accept(rec) || !shape) continue;
    const int touch = SphereTouches(*shape, o->getWorldTransform(), c, r);
    if (touch < 0) world.bullet().contactPairTest(&probe, o, cb);
    else if (touch) take(rec);
  }
  return cb.found;
}

struct DownSweep : btCollisionWorld::ClosestConvexResultCallback {
  PhysicsWorld& world;
  int mask;
  uint32_t skipMark;  // colliders the sphere starts in
  ColliderRecord* record = nullptr;

  DownSweep(PhysicsWorld& w, btVector3 from, btVector3 to, int m, uint32_t skip)
      : ClosestConvexResultCallback(from, to), world(w), mask(m), skipMark(skip) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Candidate(world, proxy, [&](const ColliderRecord& r) {
      return !r.trigger && r.queryMark != skipMark && LayerInMask(LayerOf(r), mask);
    });
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* rec = world.RecordOf(r.m_hitCollisionObject, child);
    if (!rec || rec->trigger || rec->queryMark == skipMark || !LayerInMask(LayerOf(*rec), mask)) {
      return m_closestHitFraction;
    }
    record = rec;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, layerMask);
  return out;
}

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask) {
  out.clear();
  if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) {
    Log::Warning("OverlapSphere refused: centre and radius must be finite, the radius 0 or more");
    return;
  }
  world_->Sync(false);
  btSphereShape sphere(std::max(radius, 1e-4f));
  for (ColliderRecord* r : Overlapping(*world_, sphere, center, layerMask, false)) out.push_back(r->collider);
}

bool Physics::SphereCastDown(Vec3 origin, float radius, float maxDistance, RaycastHit& hit, int layerMask) {
  if (!IsFinite(origin) || !std::isfinite(radius) || radius <= 0 || std::isnan(maxDistance)) {
    Log::Warning("SphereCastDown refused: origin, radius and distance must be finite, the radius above 0");
    return false;
  }
  if (maxDistance <= 0) {
    Log::Warning("SphereCastDown refused: the cast has zero length");
    return false;
  }
  maxDistance = std::min(maxDistance, kMaxRayDistance);
  world_->Sync(false);
  btSphereShape sphere(radius);
  // Colliders the sphere starts in are not hits, as for rays.
  const uint32_t skip = world_->NextQueryMark();
  for (ColliderRecord* r : Overlapping(*world_, sphere, origin, layerMask, true)) r->queryMark = skip;
  const btVector3 from = ToBt(origin), to = ToBt(origin - Vec3(0, maxDistance, 0));
  DownSweep cb(*world_, from, to, layerMask, skip);
  world_->bullet().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.hasHit() || !cb.record) return false;
  const float d = float(cb.m_closestHitFraction) * maxDistance;
  hit = MakeHit(*cb.record, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld), d);
  return true;
}

}  // namespace engine
