#pragma once
// Weak references between objects. A handle to an object that has been destroyed (at the end
// of the frame it was marked in) reads as empty; it never dangles.
#include <memory>

namespace engine {

class GameObject;
class Component;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(std::nullptr_t) {}
  ObjectHandle(const GameObject* object);  // NOLINT: handles are made from objects freely

  GameObject* Get() const { return life_.expired() ? nullptr : raw_; }
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectHandle& other) const { return Get() == other.Get(); }
  bool operator==(const GameObject* other) const { return Get() == other; }
  void Reset() { *this = ObjectHandle(); }
  // The object's life (expires when it is destroyed); subscriptions bind to it.
  const std::weak_ptr<const void>& life() const { return life_; }

 private:
  std::weak_ptr<const void> life_;
  GameObject* raw_ = nullptr;
};

// A weak reference to a component; empty once its object is gone.
template <class T>
class ComponentHandle {
 public:
  ComponentHandle() = default;
  ComponentHandle(std::nullptr_t) {}
  ComponentHandle(T* component);  // NOLINT

  T* Get() const { return object_.Get() ? raw_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ComponentHandle& other) const { return Get() == other.Get(); }
  GameObject* object() const { return object_.Get(); }
  const std::weak_ptr<const void>& life() const { return object_.life(); }
  void Reset() { *this = ComponentHandle(); }

 private:
  ObjectHandle object_;
  T* raw_ = nullptr;
};

// A reference to a template (an object tree kept outside the scene, copied on demand).
struct TemplateRef {
  ObjectHandle object;
  TemplateRef() = default;
  TemplateRef(std::nullptr_t) {}
  TemplateRef(const GameObject* o) : object(o) {}  // NOLINT
  GameObject* Get() const { return object.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const TemplateRef& other) const { return Get() == other.Get(); }
};

}  // namespace engine
