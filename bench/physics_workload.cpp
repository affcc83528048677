// The arena workload of a busy level: walking units on navigation agents, flying units on rigid
// bodies, and every frame 60 all-hits rays (the weapons' mask) and 20 sphere overlaps (blasts),
// over the arena floor with pillars. It runs through the engine's physics and navigation
// services and through Bullet and Detour called directly, side by side in one run. Both sides
// do the same work: the same objects on the same layers (the level geometry on layer 0), rays
// and blasts tested against each shape exactly, on Bullet's broadphase, and a crowd set up as the
// engine sets up its own (neighbours, avoidance, shortcuts).
//
//   bench_physics_workload --benchmark_filter=SideBySide   engine / direct per frame
//   bench_physics_workload --benchmark_filter=Engine       50 and 500 units
//   bench_physics_workload --benchmark_filter=MovedUnits   rays of units that moved / stood
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/navigation_world.h"  // the direct side walks on the same mesh
#include "engine/physics/physics.h"
#include "engine/physics/primitive_tests.h"  // the direct side tests shapes as the engine does

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr float kArena = 100;   // half size of the floor
constexpr int kRays = 60;
constexpr int kOverlaps = 20;
// Bits 0 and 3, the two layers LayerOf hands out, so rays can hit the level geometry and units of
// both layers.
constexpr int kWeaponMask = 9;
constexpr float kBlastRadius = 10;
constexpr float kFlySpeed = 6;

// Both arenas seed this with 1234 and draw in the same order, so they start from the same numbers.
// An added or reordered draw on one side shifts everything that side draws afterwards.
struct Rng {
  explicit Rng(unsigned seed) : g(seed) {}
  float Range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(g); }
  // The braces fix the order of the draws, x before z. Points stay 5 inside the floor's edge, from
  // -95 to 95.
  Vec3 Ground() { return {Range(-kArena + 5, kArena - 5), 0, Range(-kArena + 5, kArena - 5)}; }
  Vec3 Air() { return {Range(-kArena + 5, kArena - 5), Range(2, 10), Range(-kArena + 5, kArena - 5)}; }
  // A ray across the arena at unit height, slightly tilted.
  void Ray(Vec3& origin, Vec3& dir) {
    // Five draws per ray: three for the origin, one for the heading, one for the tilt. The slope
    // is at most about 0.05, so a ray that starts 0.5 up can reach the floor after some 10 units,
    // while others cross the whole arena.
    origin = {Range(-kArena, kArena), Range(0.5f, 5), Range(-kArena, kArena)};
    const float a = Range(0, 6.2831853f);
    dir = glm::normalize(Vec3(std::cos(a), Range(-0.05f, 0.05f), std::sin(a)));
  }
  std::mt19937 g;
};

struct Block {
  Vec3 center, size;
};

std::vector<Block> ArenaBlocks() {
  // The floor is 1 thick and centred at -0.5, which puts its top at height 0, where Ground()
  // places the walkers.
  std::vector<Block> blocks{{{0, -0.5f, 0}, {2 * kArena, 1, 2 * kArena}}};
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      // The grid runs from -70 to 70 in steps of 35 and leaves out the middle: 24 pillars, each
      // standing on the floor from height 0 to 4.
      if (i || j) blocks.push_back({{i * 35.0f, 2, j * 35.0f}, {3, 4, 3}});
    }
  }
  return blocks;
}

int LayerOf(int unit) { return unit % 2 ? 3 : 0; }

// ---- through the engine -------------------------------------------------------------------

class EngineArena;

// Gives the units their orders and runs the frame's queries, as game components do.
class WorkloadDriver : public engine::Component {
 public:
  // Not owned. It has to be set before the first Update, and the arena must stay at its address
  // while its world runs.
  EngineArena* arena = nullptr;
  void Update();
};

class EngineArena {
 public:
  // The blocks and the mesh settings go into the scene before the world receives it, because the
  // navigation mesh is built at the scene load. The units join afterwards, in the order
  // DirectArena also follows: walkers, then flyers with a start and a goal each.
  explicit EngineArena(int units) : rng_(1234) {
    engine::Log::SetEcho(false);
    nav_ = &world_.AddService(std::make_unique<engine::Navigation>());
    physics_ = &world_.AddService(std::make_unique<engine::Physics>());
    auto scene = std::make_unique<engine::Scene>("Arena");
    for (const Block& b : ArenaBlocks()) {
      engine::GameObject* o = scene->CreateObject("Block");
      o->transform().SetPosition(b.center);
      o->AddComponent<engine::BoxCollider>()->size = b.size;
    }
    scene->CreateObject("NavMesh")->AddComponent<engine::NavMeshSettings>()->cellSize = 0.5f;
    world_.SetScene(std::move(scene));
    for (int i = 0; i < units / 2; ++i) {
      engine::GameObject* o = world_.scene().CreateObject("Walker");
      o->SetLayer(LayerOf(i));
      o->transform().SetPosition(rng_.Ground());
      auto* capsule = o->AddComponent<engine::CapsuleCollider>();
      capsule->center = {0, 1, 0};
      o->AddComponent<engine::Rigidbody>()->isKinematic = true;
      walkers_.push_back(o->AddComponent<engine::NavAgent>());
    }
    // An odd count gives the extra unit to the flyers: 5 units make 2 walkers and 3 flyers. The
    // index starts again at 0, so layers alternate within each kind.
    for (int i = 0; i < units - units / 2; ++i) {
      engine::GameObject* o = world_.scene().CreateObject("Flyer");
      o->SetLayer(LayerOf(i));
      o->transform().SetPosition(rng_.Air());
      o->AddComponent<engine::SphereCollider>();
      auto* rb = o->AddComponent<engine::Rigidbody>();
      rb->useGravity = false;
      flyers_.push_back(rb);
      goals_.push_back(rng_.Air());
    }
    world_.scene().CreateObject("Driver")->AddComponent<WorkloadDriver>()->arena = this;
  }

  void Frame() { world_.Step(kStep); }
  // The mesh stays the property of the navigation service, so this arena must outlive any
  // DirectArena built on it.
  const dtNavMesh* mesh() { return nav_->backend().mesh(); }
  size_t hits() const { return hits_; }

  // One frame's orders and queries, in the same order as the second half of DirectArena::Frame.
  // Arrivals draw from the same generator as the rays and blasts, so once a unit arrives on a
  // different frame on one side, the two sides' later queries differ in detail and only their
  // averages compare.
  void Drive() {
    for (engine::NavAgent* a : walkers_) {
      if (!a->hasPath()) a->SetDestination(rng_.Ground());
    }
    for (size_t i = 0; i < flyers_.size(); ++i) {
      const Vec3 p = flyers_[i]->transform().position();
      if (engine::Distance(p, goals_[i]) < 2) goals_[i] = rng_.Air();
      // The velocity is set afresh every frame, so a flyer knocked aside by a contact heads for
      // its goal again at full speed.
      flyers_[i]->SetVelocity(engine::SafeNormalize(goals_[i] - p) * kFlySpeed);
    }
    for (int i = 0; i < kRays; ++i) {
      Vec3 o, d;
      rng_.Ray(o, d);
      hits_ += physics_->RaycastAll(o, d, 2 * kArena, kWeaponMask).size();
    }
    // No mask is passed here, and SphereOverlap does not filter by layer either. Blast results are
    // added to the same total as the ray hits.
    for (int i = 0; i < kOverlaps; ++i) hits_ += physics_->OverlapSphere(rng_.Ground(), kBlastRadius).size();
  }

 private:
  engine::World world_;
  Rng rng_;
  // The world owns both services; these pointers are kept from AddService to spare a lookup per
  // query.
  engine::Navigation* nav_;
  engine::Physics* physics_;
  std::vector<engine::NavAgent*> walkers_;
  std::vector<engine::Rigidbody*> flyers_;
  // Runs parallel to flyers_: entry i is the goal of flyer i, and the two are filled together.
  std::vector<Vec3> goals_;
  size_t hits_ = 0;
};

void WorkloadDriver::Update() { arena->Drive(); }

// ---- calling Bullet and Detour directly ---------------------------------------------------

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Gl(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

// Layers ride in the user index (the level geometry's is 0, as its objects' in the engine).
bool OnMask(const btCollisionObject* o, int mask) {
  const int layer = o->getUserIndex();
  // The range check comes first because shifting by a negative count or by 32 is undefined, and
  // Bullet's default user index is -1. With mask 9, layer 3 gives 9 >> 3 = 1, a match, while layer
  // 1 gives 4, whose lowest bit is 0.
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1);
}

// Every object the ray meets on the mask's layers, its shapes tested exactly as the engine's
// queries test them, in the broadphase's order.
struct LayerRayHits : btBroadphaseRayCallback {
  btVector3 from, to;
  engine::WorldSegment segment;
  int mask;
  // In the order found, not by distance. A compound object can appear once for each child shape
  // the ray enters.
  std::vector<std::pair<const btCollisionObject*, btScalar>> hits;
  LayerRayHits(const btVector3& f, const btVector3& t, int m) : from(f), to(t), segment(f, t), mask(m) {
    // The broadphase reads the inverse direction, signs and length from the base class, so they
    // must be filled before rayTest. The two ends must differ, or there is no direction to
    // normalize.
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge inverse in place of a division by zero.
      // The sign then tells the box test which side of a box the ray meets first on that axis.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction has length 1, so this is the segment's length, 200 for the workload's rays.
    // Boxes further along are not reported.
    m_lambda_max = dir.dot(to - from);
  }
  void Test(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& xf) {
    btScalar t;
    btVector3 n;
    if (engine::SegmentEnters(shape, xf, segment, t, n) == 1) hits.emplace_back(o, t);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The broadphase reports boxes without regard to layers, so the cheap layer test comes before
    // the exact shape test. Returning true just passes over the object.
    if (!OnMask(o, mask)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // A child's transform is relative to its compound, so it is combined with the object's own
        // to place the child in the world.
        Test(o, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i));
      }
    } else {
      Test(o, *shape, o->getWorldTransform());
    }
    return true;
  }
};

// Every object a blast sphere touches: the broadphase's candidates, each shape tested exactly,
// as the engine's blasts do.
struct SphereOverlap : btBroadphaseAabbCallback {
  btVector3 centre;
  btScalar radius;
  std::vector<const btCollisionObject*> found;
  SphereOverlap(const btVector3& c, btScalar r) : centre(c), radius(r) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The candidates come from a box around the sphere, whose corners lie about 17.3 from the
    // centre for a radius of 10. The exact test drops objects that are only inside those corners.
    if (engine::SphereTouches(*o->getCollisionShape(), o->getWorldTransform(), centre, radius) == 1) found.push_back(o);
    return true;
  }
};

class DirectArena {
 public:
  DirectArena(int units, const dtNavMesh* mesh) : rng_(1234) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    for (const Block& b : ArenaBlocks()) {
      shapes_.push_back(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes_.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.center)));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      o->setActivationState(ISLAND_SLEEPING);
      o->setUserIndex(0);
      world_.addCollisionObject(o.get(), 4, 1 | 8);
      statics_.push_back(std::move(o));
    }
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh, 4096);
    crowd_ = dtAllocCrowd();
    crowd_->init(std::max(256, units), 2, const_cast<dtNavMesh*>(mesh));
    const dtObstacleAvoidanceParams avoidance = engine::CrowdAvoidanceParams();
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    filter_.setIncludeFlags(1);
    capsule_ = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
    sphere_ = std::make_unique<btSphereShape>(0.5f);
    for (int i = 0; i < units / 2; ++i) {
      Walker w;
      const Vec3 start = Snap(rng_.Ground(), {2, 4, 2});
      dtCrowdAgentParams p{};
      p.radius = 0.5f;
      p.height = 2;
      p.maxAcceleration = 8;
      p.maxSpeed = 3.5f;
      p.collisionQueryRange = p.radius * engine::kNeighbourRange;
      p.pathOptimizationRange = p.radius * 30;
      p.separationWeight = 2;
      p.updateFlags = engine::CrowdUpdateFlags(false);
      const float pos[3] = {start.x, start.y, start.z};
      w.agent = crowd_->addAgent(pos, &p);
      const btTransform t(btQuaternion::getIdentity(), Bt(start + Vec3(0, 1, 0)));
      w.motion = std::make_unique<btDefaultMotionState>(t);
      w.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, w.motion.get(), capsule_.get()));
      w.body->setCollisionFlags(w.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      w.body->setActivationState(DISABLE_DEACTIVATION);
      w.body->setUserIndex(LayerOf(i));
      world_.addRigidBody(w.body.get(), 2, 1 | 8 | 16);
      walkers_.push_back(std::move(w));
    }
    for (int i = 0; i < units - units / 2; ++i) {
      Flyer f;
      btVector3 inertia;
      sphere_->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, sphere_.get(), inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(rng_.Air()));
      info.m_friction = 0.6f;
      f.body = std::make_unique<btRigidBody>(info);
      f.body->setFlags(f.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      f.body->setGravity(btVector3(0, 0, 0));
      f.body->setDamping(0, 1 - 1 / 1.05f);
      f.body->setUserIndex(LayerOf(i));
      world_.addRigidBody(f.body.get(), 1, ~0);
      f.goal = rng_.Air();
      flyers_.push_back(std::move(f));
    }
  }
  ~DirectArena() {
    for (auto& w : walkers_) world_.removeRigidBody(w.body.get());
    for (auto& f : flyers_) world_.removeRigidBody(f.body.get());
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
  }

  void Frame() {
    // Agents move, then their kinematic bodies follow them. A share of them looks for a
    // shortcut in each step; only those on their way steer round others.
    ++steps_;
    for (auto& w : walkers_) {
      dtCrowdAgent* e = crowd_->getEditableAgent(w.agent);
      e->params.updateFlags = engine::CrowdUpdateFlags(w.moving) |
                              (engine::IsShortcutTurn(steps_, w.agent) ? DT_CROWD_OPTIMIZE_VIS : 0);
    }
    crowd_->update(kStep, nullptr);
    for (auto& w : walkers_) {
      const dtCrowdAgent* ag = crowd_->getAgent(w.agent);
      w.position = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
      const Vec3 vel(ag->vel[0], 0, ag->vel[2]);
      if (engine::SqrLength(vel) > 0.01f) {
        const engine::Quat want = engine::LookRotation(vel);
        const float angle = engine::AngleBetween(engine::Forward(w.rotation), vel);
        const float maxTurn = 120 * kStep;
        w.rotation = angle <= maxTurn ? want : engine::Slerp(w.rotation, want, maxTurn / angle);
      }
      if (w.moving && engine::Distance(w.position, w.target) <= 0.1f) {
        crowd_->resetMoveTarget(w.agent);
        dtCrowdAgent* e = crowd_->getEditableAgent(w.agent);
        for (int k = 0; k < 3; ++k) e->vel[k] = e->dvel[k] = e->nvel[k] = 0;
        w.moving = false;
      }
      const btTransform t(btQuaternion(w.rotation.x, w.rotation.y, w.rotation.z, w.rotation.w),
                          Bt(w.position + Vec3(0, 1, 0)));
      w.motion->setWorldTransform(t);
      w.body->setWorldTransform(t);
      world_.updateSingleAabb(w.body.get());
    }
    world_.stepSimulation(kStep, 0, kStep);
    for (auto& f : flyers_) f.position = Gl(f.body->getWorldTransform().getOrigin());
    CollectContacts();

    // Orders and queries.
    for (auto& w : walkers_) {
      if (w.moving) continue;
      dtPolyRef ref = 0;
      float nearest[3];
      const Vec3 goal = rng_.Ground();
      const float c[3] = {goal.x, goal.y, goal.z}, ext[3] = {10, 20, 10};
      if (dtStatusSucceed(query_->findNearestPoly(c, ext, &filter_, &ref, nearest)) && ref) {
        w.target = Vec3(nearest[0], nearest[1], nearest[2]);
        w.moving = crowd_->requestMoveTarget(w.agent, ref, nearest);
      }
    }
    for (auto& f : flyers_) {
      if (engine::Distance(f.position, f.goal) < 2) f.goal = rng_.Air();
      f.body->setLinearVelocity(Bt(engine::SafeNormalize(f.goal - f.position) * kFlySpeed));
      f.body->activate(true);
    }
    for (int i = 0; i < kRays; ++i) {
      Vec3 o, d;
      rng_.Ray(o, d);
      LayerRayHits cb(Bt(o), Bt(o + d * 2.0f * kArena), kWeaponMask);
      broadphase_.rayTest(cb.from, cb.to, cb);
      hits_ += cb.hits.size();
    }
    for (int i = 0; i < kOverlaps; ++i) {
      const btVector3 c = Bt(rng_.Ground());
      const btVector3 r(kBlastRadius, kBlastRadius, kBlastRadius);
      SphereOverlap cb(c, kBlastRadius);
      broadphase_.aabbTest(c - r, c + r, cb);
      hits_ += cb.found.size();
    }
  }

  size_t hits() const { return hits_; }

 private:
  // The body sits behind a pointer, so its address in the world holds when the vector grows. It is
  // declared after its motion state and therefore destroyed before it.
  struct Walker {
    int agent = -1;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    Vec3 position{0}, target{0};
    engine::Quat rotation{1, 0, 0, 0};
    bool moving = false;
  };
  struct Flyer {
    std::unique_ptr<btRigidBody> body;
    Vec3 position{0}, goal{0};
  };

  Vec3 Snap(Vec3 p, Vec3 ext) {
    dtPolyRef ref = 0;
    float nearest[3];
    const float c[3] = {p.x, p.y, p.z}, e[3] = {ext.x, ext.y, ext.z};
    if (dtStatusSucceed(query_->findNearestPoly(c, e, &filter_, &ref, nearest)) && ref) return {nearest[0], nearest[1], nearest[2]};
    return p;
  }

  // Counts the pairs that touch now but did not after the previous step, by comparing two sorted
  // lists of pair keys.
  void CollectContacts() {
    std::vector<uint64_t> now;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      // A manifold can exist for bodies whose boxes overlap without touching; those are not
      // contacts.
      if (m->getNumContacts() == 0) continue;
      auto a = uint64_t(reinterpret_cast<uintptr_t>(m->getBody0()));
      auto b = uint64_t(reinterpret_cast<uintptr_t>(m->getBody1()));
      // The smaller address goes first, so the key does not depend on which body Bullet lists
      // first: 2 and 5 give 2 * 31 + 5 = 67 either way.
      now.push_back(std::min(a, b) * 31 + std::max(a, b));
    }
    std::sort(now.begin(), now.end());
    for (uint64_t k : now) {
      if (!std::binary_search(touching_.begin(), touching_.end(), k)) ++began_;
    }
    // The list is already sorted, as the binary search in the next call requires.
    touching_ = std::move(now);
  }

  Rng rng_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCapsuleShape> capsule_;
  std::unique_ptr<btSphereShape> sphere_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter filter_;
  std::vector<Walker> walkers_;
  std::vector<Flyer> flyers_;
  std::vector<uint64_t> touching_;
  size_t began_ = 0;
  size_t hits_ = 0;
  long steps_ = 0;
};

// 500 units on kinematic bodies, each casting a ray per frame: once after each moved a little
// (as walking units do), once standing still. A query pays for what moved since the last one,
// so the two cost nearly the same.
class RayingUnits {
 public:
  explicit RayingUnits(int units) : rng_(99) {
    engine::Log::SetEcho(false);
    physics_ = &world_.AddService(std::make_unique<engine::Physics>());
    auto scene = std::make_unique<engine::Scene>("Arena");
    for (const Block& b : ArenaBlocks()) {
      engine::GameObject* o = scene->CreateObject("Block");
      o->transform().SetPosition(b.center);
      o->AddComponent<engine::BoxCollider>()->size = b.size;
    }
    world_.SetScene(std::move(scene));
    for (int i = 0; i < units; ++i) {
      engine::GameObject* o = world_.scene().CreateObject("Unit");
      o->SetLayer(LayerOf(i));
      o->transform().SetPosition(rng_.Ground());
      o->AddComponent<engine::CapsuleCollider>()->center = {0, 1, 0};
      o->AddComponent<engine::Rigidbody>()->isKinematic = true;
      units_.push_back(o);
    }
    // One untimed step lets the world start the new objects before any ray is timed.
    world_.Step(kStep);
  }
  // Every unit casts one ray ahead of it; when `move`, it first steps a little on its circle.
  void Frame(bool move) {
    for (size_t i = 0; i < units_.size(); ++i) {
      engine::Transform& t = units_[i]->transform();
      Vec3 p = t.position();
      if (move) {
        // The heading turns 0.01 per frame, and still frames count too. With moved and still
        // frames alternating, it turns 0.02 between steps of 0.05, a circle of radius about 2.5,
        // so units stay near their start.
        const float a = float(i) + float(frame_) * 0.01f;
        p += Vec3(std::cos(a), 0, std::sin(a)) * 0.05f;
        t.SetPosition(p);
      }
      // The direction depends on the unit alone, so a still frame repeats the rays of the moved
      // frame before it.
      const float a = float(i) * 0.7f;
      hits_ += physics_->Raycast(p + Vec3(0, 1, 0), Vec3(std::cos(a), 0, std::sin(a)), hit_, 50, kWeaponMask);
    }
    ++frame_;
  }
  size_t hits() const { return hits_; }

 private:
  engine::World world_;
  Rng rng_;
  engine::Physics* physics_;
  std::vector<engine::GameObject*> units_;
  engine::RaycastHit hit_;
  long frame_ = 0;
  size_t hits_ = 0;
};

// Apart, so instruction counts can be taken of each (callgrind --collect-atstart=no
// --toggle-collect='*MovedRays*' or '*StillRays*').
__attribute__((noinline)) void MovedRays(RayingUnits& units) { units.Frame(true); }
__attribute__((noinline)) void StillRays(RayingUnits& units) { units.Frame(false); }

// Runs both sides in turn in every iteration, so machine load falls on both alike; the total
// microseconds of each.
template <class First, class Second>
std::pair<double, double> TimeInTurn(benchmark::State& state, First&& first, Second&& second) {
  using Clock = std::chrono::steady_clock;
  double firstTime = 0, secondTime = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    first();
    // This one reading ends the first side's time and starts the second's, so no work falls
    // between them uncounted.
    const auto t1 = Clock::now();
    second();
    const auto t2 = Clock::now();
    firstTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
    secondTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  return {firstTime, secondTime};
}

void BM_MovedUnitsCastingRays(benchmark::State& state) {
  RayingUnits units(int(state.range(0)));
  const auto [moved, still] = TimeInTurn(state, [&] { MovedRays(units); }, [&] { StillRays(units); });
  const double n = double(state.iterations());
  state.counters["moved_us"] = moved / n;
  state.counters["rays_alone_us"] = still / n;
  state.counters["ratio"] = moved / still;
  // Each iteration runs two frames over the same units, one moved and one still, hence the 2.
  state.counters["hits"] = double(units.hits()) / (2 * n);
}
BENCHMARK(BM_MovedUnitsCastingRays)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(2);

constexpr int kWarmUpFrames = 50;

// Apart, so instruction counts can be taken of the timed frames of each side alone (callgrind
// --collect-atstart=no --toggle-collect='*TimedEngineFrame*' or '*TimedDirectFrame*'; divide
// by the calls of that function).
__attribute__((noinline)) void TimedEngineFrame(EngineArena& arena) { arena.Frame(); }
__attribute__((noinline)) void TimedDirectFrame(DirectArena& arena) { arena.Frame(); }

// Both sides in one run, frame by frame in turn.
void BM_SideBySide(benchmark::State& state) {
  const int units = int(state.range(0));
  EngineArena engineSide(units);
  engineSide.Frame();  // the navigation mesh is built at the scene load
  DirectArena direct(units, engineSide.mesh());
  for (int i = 0; i < kWarmUpFrames; ++i) {
    engineSide.Frame();
    direct.Frame();
  }
  const auto [engineTime, directTime] =
      TimeInTurn(state, [&] { TimedEngineFrame(engineSide); }, [&] { TimedDirectFrame(direct); });
  const double n = double(state.iterations());
  state.counters["engine_us"] = engineTime / n;
  state.counters["direct_us"] = directTime / n;
  state.counters["ratio"] = engineTime / directTime;
  state.counters["hits_per_frame"] = double(engineSide.hits()) / (n + kWarmUpFrames + 1);
  state.counters["direct_hits_per_frame"] = double(direct.hits()) / (n + kWarmUpFrames);
}
BENCHMARK(BM_SideBySide)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(3);

void BM_EngineFrame(benchmark::State& state) {
  EngineArena arena(int(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) arena.Frame();
  for (auto _ : state) TimedEngineFrame(arena);
  state.counters["units"] = double(state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_DirectFrame(benchmark::State& state) {
  EngineArena mesh(0);
  mesh.Frame();
  DirectArena arena(int(state.range(0)), mesh.mesh());
  for (int i = 0; i < kWarmUpFrames; ++i) arena.Frame();
  for (auto _ : state) TimedDirectFrame(arena);
  state.counters["units"] = double(state.range(0));
}
BENCHMARK(BM_DirectFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
