#pragma once
// The running game: clocks, the current scene, the callback lists, the scheduler, routines and
// the engine services. `Step(dt)` runs one frame in the order of docs/frame.md.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/service.h"
#include "engine/core/event.h"
#include "engine/core/time.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame of `dt` real seconds.
  void Step(float dt);

  const Time& time() const { return time_; }
  void SetTimeScale(float scale);
  float timeScale() const { return time_.timeScale; }
  void SetFixedDeltaTime(float dt);
  // At most this many physics steps run in one frame; the rest of a long frame is dropped.
  void SetMaxPhysicsStepsPerFrame(int n) { maxStepsPerFrame_ = n; }

  Scene& scene() { return *scene_; }
  // Unloads the current scene (destroying everything; destroy callbacks cannot create objects)
  // and makes `next` the running scene.
  void SetScene(std::unique_ptr<Scene> next);
  bool unloading() const { return scene_ && scene_->unloading_; }

  // Destruction takes effect at the end of the frame; a delay counts on the game clock.
  void Destroy(GameObject* object, float delay = 0);
  GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  size_t CountWithTag(std::string_view tag) const;
  // Every enabled component of an indexed type (ComponentType::indexed), in no set order.
  const std::vector<Component*>& IndexedComponents() const { return indexed_; }

  Scheduler& scheduler() { return scheduler_; }

  // Contacts found by the physics step reach both objects' components through these.
  void SendTriggerEnter(GameObject& self, GameObject& other);
  void SendCollisionEnter(GameObject& self, GameObject& other);

  // Engine services, found by type.
  // Components ask for theirs thousands of times a frame: each type has a slot of its own, so
  // finding one is an index, not a walk comparing type names.
  template <class S>
  S* Service() const {
    const size_t slot = ServiceSlot<S>();
    return slot < serviceBySlot_.size() ? static_cast<S*>(serviceBySlot_[slot]) : nullptr;
  }
  template <class S>
  S& AddService(std::unique_ptr<S> service) {
    S& ref = *service;
    const size_t slot = ServiceSlot<S>();
    if (slot >= serviceBySlot_.size()) serviceBySlot_.resize(slot + 1, nullptr);
    if (!serviceBySlot_[slot]) serviceBySlot_[slot] = &ref;  // the first of a type is the one found
    services_.push_back(std::move(service));
    AddToStepOrder(ref);
    return ref;
  }

  // What the event trace records: creations, destructions, scene loads, time-scale changes.
  Event<World&, GameObject&> OnObjectCreated;
  Event<World&, GameObject&> OnObjectDestroyed;
  Event<World&, Scene&> OnSceneLoaded;
  Event<World&, float> OnTimeScaleChanged;
  // Work to run at the end of this frame, after destruction (a scene change, for example).
  void AtEndOfFrame(std::function<void()> work) { endOfFrame_.push_back(std::move(work)); }

  // The game's random generator of this run (GameRandom() reads the current world's).
  Random& random() { return random_; }
  // Bumped on every change of any transform of this world, so a back end can skip a scan when
  // nothing moved.
  uint64_t transformChanges() const { return transformChanges_; }
  void NoteTransformChange() { ++transformChanges_; }
  // The most recently made world still running (Log::Warning and GameRandom() use it);
  // nullptr when there is none. The worlds link to each other; only the newest is process-wide.
  static World* Current();

  // The world's own life: what its services subscribe to each other's events is bound to it.
  const Lifetime& life() const { return life_; }

  // Per-run state of an engine part that is no service (the log, the enabled cameras, the SDL
  // session's flags, ...): made on first use, dropped with the world after its services, never
  // seen by another world.
  template <class T>
  T& Local() {
    if (T* found = FindLocal<T>()) return *found;
    auto made = std::make_shared<T>();
    T& ref = *made;
    locals_.push_back({typeid(T), std::move(made)});
    return ref;
  }
  template <class T>
  T* FindLocal() const {
    for (const auto& l : locals_) {
      if (l.type == typeid(T)) return static_cast<T*>(l.state.get());
    }
    return nullptr;
  }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Internal: objects and components report their changes here.
  // Brings the callbacks of `object` and its subtree in line with their active state.
  void SyncActive(GameObject& object);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  bool StartRoutine(Component& c, int routine);
  void StopRoutine(const Component& c, int routine);  // routine -1: all of the component
  bool IsRoutineRunning(const Component& c, int routine) const;
  void NotifyCreated(GameObject& object);

 private:
  struct ListEntry {
    Component* component;
    void (*callback)(Component&);
  };
  // A callback list that is never changed while it is walked.
  struct CallbackList {
    std::vector<ListEntry> entries;
    std::vector<Component*> pendingAdds;
    bool walking = false;
    bool hasHoles = false;
  };
  struct RoutineEntry {
    AnyComponentRef target;
    int routine;
    long startFrame;
    bool running;
  };

  void Walk(int list);
  void Join(int list, Component& c);
  void Leave(int list, Component& c);
  void Compact(int list);
  void RunStartSteps();
  void RunFixedSteps();
  void RunRoutines();
  void DestroyMarked();
  void DestroyNow(GameObject& object);
  void UnloadScene();

  struct LocalState {
    std::type_index type;
    std::shared_ptr<void> state;
  };
  // Declared before the services, so it outlives them: a service may reach its state as it goes.
  std::vector<LocalState> locals_;
  World* older_ = nullptr;  // the worlds made before and after this one, still running
  World* newer_ = nullptr;
  Time time_;
  double fixedAccumulator_ = 0;
  int maxStepsPerFrame_ = 8;
  std::unique_ptr<Scene> scene_;
  CallbackList lists_[kCallbackListCount];
  std::vector<ComponentHandle<Component>> pendingStart_;
  std::vector<ComponentHandle<Component>> startBatch_;  // the pass of start steps running
  std::vector<RoutineEntry> routines_;
  std::vector<ObjectHandle> markedForDestroy_;
  std::vector<Component*> indexed_;
  // Kept between frames so destruction allocates nothing: the storage of the batch being
  // destroyed, and the children still to go, as a stack shared by the nested destructions.
  std::vector<ObjectHandle> destroyBatch_;
  std::vector<GameObject*> childrenToDestroy_;
  std::vector<GameObject*> childrenToSync_;  // the same for activation
  // Copies of the observer list that events are told from, one per depth of nested events.
  Scheduler scheduler_;
  std::vector<std::unique_ptr<EngineService>> services_;  // as installed
  std::vector<EngineService*> serviceBySlot_;             // by ServiceSlot<S>()
  static size_t NextServiceSlot();
  template <class S>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  std::vector<EngineService*> stepOrder_;  // by phase, then order in phase, then as installed
  void AddToStepOrder(EngineService& service);
  std::vector<std::function<void()>> endOfFrame_;
  bool quitRequested_ = false;
  Lifetime life_;
  Random random_;
  uint64_t transformChanges_ = 0;
  static constexpr int kMaxSyncDepth = 64;
  int syncDepth_ = 0;
};

}  // namespace engine
