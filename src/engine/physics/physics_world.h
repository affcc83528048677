#pragma once
// The Bullet side of the physics service. Private to src/engine/physics: game code never sees
// this header.
//
// Components register when enabled and leave when disabled; the Bullet objects are built
// lazily by Sync(), which runs before every step, query and body call, so field values set
// right after AddComponent are in force. Nothing here runs inside Bullet's step but Bullet.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics/pair_set.h"
#include "engine/physics/physics.h"

namespace engine {

// Broadphase groups: which kinds of collision objects meet at all.
enum PhysicsGroup : int {
  kGroupDynamic = 1,
  kGroupKinematic = 2,   // kinematic bodies and character controllers
  kGroupStatic = 4,
  kGroupMovingSensor = 8,
  kGroupStaticSensor = 16,
};
int MaskForGroup(int group);

enum RecordTag : int { kColliderTag = 1, kBodyTag = 2 };

struct BodyRecord;
class PhysicsWorld;

// Hears when a record's object (or anything above it) moves, and queues the record to be placed
// again at the next sync: a sync costs what moved since the last one, not the whole level.
struct MoveWatch : TransformWatcher {
  PhysicsWorld* world = nullptr;
  struct ColliderRecord* collider = nullptr;  // the record it belongs to: one of the two
  struct BodyRecord* body = nullptr;
  bool queued = false;
  void PlacementChanged() override;
};

struct ColliderRecord {
  enum Role { Pending, Static, Sensor, BodyChild, Controller };
  Collider* collider = nullptr;
  ObjectHandle object;
  uint32_t id = 0;
  Role role = Pending;
  BodyRecord* body = nullptr;  // BodyChild, or a Sensor that rides on a body
  bool trigger = false;
  bool queuedPending = false;  // waiting in the structure pass's list
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionObject> own;  // Static, Sensor and Controller roles
  ColliderShape built;                     // what `shape` was built from
  Vec3 builtScale{1};
  MoveWatch watch;
  uint32_t queryMark = 0;
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  ObjectHandle object;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body without colliders
  std::unique_ptr<btDefaultMotionState> motion;
  std::vector<ColliderRecord*> colliders;      // solid colliders, in child order
  std::vector<ColliderRecord*> attached;       // every record whose `body` is this one
  bool needsBuild = true;
  bool kinematic = false;
  // A kinematic body whose one collider sits off its object's origin is placed at the
  // collider's centre (object space, scaled) instead of holding it in a compound shape: Bullet's
  // compound collision allocates while anything touches it.
  Vec3 offset{0};
  MoveWatch watch;
  // Field values in force, to notice level-data or game-code changes.
  float mass = 0, drag = -1, angularDrag = -1;
  bool useGravity = true, freezeRotation = false;
  int constraints = -1;
  bool flock = false;
  float reach = 0;  // the radius of the sphere round the body's shape, for keeping a flock apart
};

// A collider a ray hit: where along the ray (0..1) and the world normal there.
struct RayFound {
  ColliderRecord* record = nullptr;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
};

// One pair of colliders in contact.
struct ContactPair {
  uint64_t key = 0;
  ObjectHandle a, b;            // the colliders' objects
  ObjectHandle bodyA, bodyB;    // their rigid bodies' objects (may be the same as a, b)
  bool trigger = false;
  uint32_t found = 0;           // its place among the entries found in the step
};

class PhysicsWorld {
 public:
  friend struct MoveWatch;
  explicit PhysicsWorld(Physics& service);
  ~PhysicsWorld();

  // Registration from component callbacks.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void Clear();

  // Brings Bullet in line with the components: structure always; the placements of what moved
  // since the last sync; field values only when `full`.
  void Sync(bool full);
  void Step(float dt);
  void CollectContacts();
  // Hands the contacts begun since the last call to `out` (whose storage it keeps in turn).
  void TakeNewContacts(std::vector<ContactPair>& out);
  void SetGravity(Vec3 g);

  btRigidBody* BodyOf(const Rigidbody& rb);  // built on demand; nullptr when not registered
  ColliderRecord* RecordOf(const btCollisionObject* o, int childIndex) const;
  btCollisionWorld& bullet() { return *world_; }
  btDbvtBroadphase& broadphase() { return *broadphase_; }
  uint32_t NextQueryMark() { return ++queryMark_; }
  bool IsQueryable(const btCollisionObject* o) const;

  // Character controller support.
  ColliderRecord* ControllerRecord(CharacterController& cc);
  void PlaceOwn(ColliderRecord& r, Vec3 position, Quat rotation);

  size_t bodyCount() const { return bodies_.size(); }
  size_t movedCount() const { return moved_.size(); }  // records waiting to be placed again

  // Lists the queries fill, kept between queries so a frame of queries allocates nothing.
  // Queries never run inside one another.
  std::vector<RayFound>& rayScratch() { return rayScratch_; }
  std::vector<ColliderRecord*>& overlapScratch() { return overlapScratch_; }
  std::vector<btCollisionObject*>& candidateScratch() { return candidateScratch_; }
  std::vector<std::pair<const btDbvtNode*, btScalar>>& treeScratch() { return treeScratch_; }

 private:
  void ResolveStructure();
  void ReserveQueryLists();
  void FollowMoves();
  void Moved(MoveWatch& w);
  void StartWatching(MoveWatch& w, GameObject& o);
  void StopWatching(MoveWatch& w, GameObject* o);
  void ApplyFieldChanges();
  void BuildBody(BodyRecord& b);
  void UnbuildBody(BodyRecord& b);
  void BuildOwn(ColliderRecord& r);
  void RemoveOwn(ColliderRecord& r);
  void Detach(ColliderRecord& r);
  void QueuePending(ColliderRecord& r);
  void Attach(ColliderRecord& r, BodyRecord& b);
  void WriteBackDynamic();
  BodyRecord* FindBodyFor(const Collider& c) const;
  bool ShapeChanged(const ColliderRecord& r) const;
  bool BuildShape(ColliderRecord& r);
  void ApplyBodyFields(BodyRecord& b);

  Physics& service_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // registration order
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  // Records of colliders and bodies that left, kept for the next ones.
  std::vector<std::unique_ptr<ColliderRecord>> keptColliders_;
  std::vector<std::unique_ptr<BodyRecord>> keptBodies_;
  bool structureDirty_ = false;
  // Colliders waiting for the structure pass (new, or detached), so a pass costs what changed.
  std::vector<ColliderRecord*> pending_;
  std::vector<ColliderRecord*> resolving_;  // the pass's own list, its storage kept
  std::vector<MoveWatch*> moved_;           // records to place again, each once
  const MoveWatch* writingBack_ = nullptr;  // a body's own write-back is no move of it
  uint32_t nextId_ = 1;
  uint32_t queryMark_ = 0;

  std::vector<RayFound> rayScratch_;
  std::vector<ColliderRecord*> overlapScratch_;
  std::vector<btCollisionObject*> candidateScratch_;
  std::vector<std::pair<const btDbvtNode*, btScalar>> treeScratch_;

  PairSet touching_;     // pairs in contact after the last step
  PairSet touchingNow_;  // being gathered by this step
  std::vector<ContactPair> newContacts_;
};

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

// The physics back end of the world `c` lives in, or nullptr.
PhysicsWorld* BackendOf(const Component& c);

}  // namespace engine
