#pragma once
// What the engine knows of a component type: how to make one, which engine callbacks it defines
// (found at compile time, so only types with a frame step join the frame-step list), its base
// type, and its registered fields, operations and routines.
//
// Base types: a component class that lookups should find through the classes derived from it
// names itself once,
//
//   class Collider : public Component {
//    public:
//     using LookupBase = Collider;
//     ...
//   };
//
// and every class derived from it (BoxCollider, CharacterController, ...) inherits that name, so
// its type record links to Collider's. GetComponent<Collider>(), a ComponentHandle<Collider>
// field and Component::As<Collider>() then accept any of them. A derived class that is itself a
// lookup base for further classes names itself the same way.
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/field_value.h"

namespace engine {

class Component;
class GameObject;
class ValidationContext;

enum class ArgKind { None, Int, Float, String, Bool };

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind elementKind = FieldKind::Int;  // for lists
  const struct ComponentType* referencedType = nullptr;  // for component references
  FieldValue (*get)(const FieldInfo&, const Component&) = nullptr;
  bool (*set)(const FieldInfo&, Component&, const FieldValue&) = nullptr;
  // Copies the value from `src` into `dst`, remapping object references with `remap`.
  void (*copy)(const FieldInfo&, Component& dst, const Component& src, const RefRemap& remap) = nullptr;
  // Type-erased member pointer storage (set by Reflect).
  std::shared_ptr<void> accessor;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  void (*invoke)(const OperationInfo&, Component&, const FieldValue& arg) = nullptr;
  std::shared_ptr<void> accessor;
};

// A per-frame routine: a step that returns false when the routine is over.
struct RoutineInfo {
  std::string name;
  bool (*step)(const RoutineInfo&, Component&) = nullptr;
  std::shared_ptr<void> accessor;
};

enum CallbackList : int { kFrameStepList = 0, kPhysicsStepList, kGuiList, kCallbackListCount };

struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  const ComponentType* base = nullptr;  // the nearest lookup base, or none
  std::unique_ptr<Component> (*create)() = nullptr;
  // Ends the component given and makes a new one of this type in its place (a kept copy's
  // component starts again from the constructor's values): the new one, its engine links unset.
  Component* (*renew)(Component&) = nullptr;

  void (*start)(Component&) = nullptr;
  void (*update)(Component&) = nullptr;
  void (*fixedUpdate)(Component&) = nullptr;
  void (*onGui)(Component&) = nullptr;
  void (*onEnable)(Component&) = nullptr;
  void (*onDisable)(Component&) = nullptr;
  void (*onDestroy)(Component&) = nullptr;
  void (*triggerEnter)(Component&, GameObject& other) = nullptr;
  void (*collisionEnter)(Component&, GameObject& other) = nullptr;
  // The world keeps every enabled component of this type in World::IndexedComponents, so a
  // pass that wants a few kinds (the GUI's widgets) need not walk the whole scene.
  bool indexed = false;

  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<RoutineInfo> routines;
  // Level-data limits of the type, checked by the loader after references resolve (see
  // Reflect::Validate); each reported violation keeps the scene from starting.
  std::vector<std::function<void(const Component&, ValidationContext&)>> validators;

  const FieldInfo* FindField(std::string_view fieldName) const;
  int FindOperation(std::string_view opName) const;  // -1 when absent
  int FindRoutine(std::string_view routineName) const;
  bool JoinsList(int list) const;
  // True when this type is `other` or derives from it through its base chain.
  bool IsA(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base) {
      if (t == &other) return true;
    }
    return false;
  }
};

// Components register here by name for level data; see Reflect.
class ComponentRegistry {
 public:
  static void Register(ComponentType& type);
  static ComponentType* Find(std::string_view name);
  static std::vector<const ComponentType*> All();
};

namespace detail {

template <class T>
std::unique_ptr<Component> Create() {
  return std::make_unique<T>();
}

template <class T>
ComponentType& TypeRecord();

template <class T>
ComponentType MakeType() {
  ComponentType t;
  t.name = typeid(T).name();
  t.cppType = typeid(T);
  if constexpr (requires { typename T::LookupBase; }) {
    if constexpr (!std::is_same_v<typename T::LookupBase, T>) t.base = &TypeRecord<typename T::LookupBase>();
  }
  if constexpr (std::is_default_constructible_v<T>) {
    t.create = &Create<T>;
    t.renew = [](Component& c) -> Component* {
      T& old = static_cast<T&>(c);
      old.~T();
      return ::new (static_cast<void*>(&old)) T();
    };
  }
  if constexpr (requires(T& c) { c.Start(); }) t.start = [](Component& c) { static_cast<T&>(c).Start(); };
  if constexpr (requires(T& c) { c.Update(); }) t.update = [](Component& c) { static_cast<T&>(c).Update(); };
  if constexpr (requires(T& c) { c.FixedUpdate(); })
    t.fixedUpdate = [](Component& c) { static_cast<T&>(c).FixedUpdate(); };
  if constexpr (requires(T& c) { c.OnGui(); }) t.onGui = [](Component& c) { static_cast<T&>(c).OnGui(); };
  if constexpr (requires(T& c) { c.OnEnable(); })
    t.onEnable = [](Component& c) { static_cast<T&>(c).OnEnable(); };
  if constexpr (requires(T& c) { c.OnDisable(); })
    t.onDisable = [](Component& c) { static_cast<T&>(c).OnDisable(); };
  if constexpr (requires(T& c) { c.OnDestroy(); })
    t.onDestroy = [](Component& c) { static_cast<T&>(c).OnDestroy(); };
  if constexpr (requires(T& c, GameObject& o) { c.OnTriggerEnter(o); })
    t.triggerEnter = [](Component& c, GameObject& o) { static_cast<T&>(c).OnTriggerEnter(o); };
  if constexpr (requires(T& c, GameObject& o) { c.OnCollisionEnter(o); })
    t.collisionEnter = [](Component& c, GameObject& o) { static_cast<T&>(c).OnCollisionEnter(o); };
  return t;
}

template <class T>
ComponentType& TypeRecord() {
  static ComponentType type = MakeType<T>();
  return type;
}

}  // namespace detail

// The one type record of T, made on first use.
template <class T>
ComponentType& TypeOf() {
  return detail::TypeRecord<T>();
}

}  // namespace engine
