#pragma once
// Base of every component. A component type defines any of these members and the engine calls
// them at their point of the frame (see docs/frame.md):
//   Start()  Update()  FixedUpdate()  OnGui()  OnEnable()  OnDisable()  OnDestroy()
//   OnTriggerEnter(GameObject& other)  OnCollisionEnter(GameObject& other)
#include <string_view>

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

class World;
class Scene;
class Random;

class Component {
 public:
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  const ComponentType& type() const { return *type_; }
  World& world() const;
  Scene& scene() const;
  const Time& time() const;
  // The game's random generator (its world's).
  Random& random() const;
  bool started() const { return started_; }
  bool isActiveAndEnabled() const { return inWorld_; }

  template <class T>
  T* GetComponent() const { return owner_->GetComponent<T>(); }

  // This component as a `T` (its type or one of its lookup bases; see component_type.h), or
  // nullptr.
  template <class T>
  bool Is() const { return type_->IsA(TypeOf<T>()); }
  template <class T>
  T* As() { return Is<T>() ? static_cast<T*>(this) : nullptr; }
  template <class T>
  const T* As() const { return Is<T>() ? static_cast<const T*>(this) : nullptr; }

  // Calls by name. An unknown name logs a warning naming this component and the operation.
  bool Call(std::string_view operation, const FieldValue& arg = {});
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float period);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  // Per-frame routines: the first step runs inside StartRoutine.
  bool StartRoutine(std::string_view routine);
  void StopRoutine(std::string_view routine);
  void StopAllRoutines();  // every routine running on this component
  bool IsRoutineRunning(std::string_view routine) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class World;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool started_ = false;
  bool inWorld_ = false;       // enabled: joined the lists (or waiting for its start step)
  bool startPending_ = false;
  int listSlot_[kCallbackListCount] = {-1, -1, -1};
  int indexSlot_ = -1;  // its place in World::IndexedComponents while enabled
};

template <class T>
ComponentHandle<T>::ComponentHandle(T* component)
    : object_(component ? &static_cast<const Component*>(component)->gameObject() : nullptr),
      raw_(component) {}

}  // namespace engine
