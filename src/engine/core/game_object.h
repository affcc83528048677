#pragma once
// A scene object: name, tag, layer, active flag, transform with parent and children, and
// components. Objects are owned by their scene; everything else refers to them by handle.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;
class World;

class GameObject {
 public:
  explicit GameObject(std::string name = "Object");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; anything else is refused with a warning
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Hierarchy. SetParent keeps the world placement unless told otherwise.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* FindChild(std::string_view childName) const;  // direct children only
  void SetParent(GameObject* newParent, bool keepWorldPlacement = true);
  void DetachFromParent() { SetParent(nullptr, true); }
  bool IsDescendantOf(const GameObject& other) const;
  std::string Path() const;  // names from the root, joined by '/'

  // Components.
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(TypeOf<T>()));
  }
  Component* GetComponent(const ComponentType& type) const;
  template <class T>
  T* GetComponentInChildren() const {
    return static_cast<T*>(GetComponentInChildren(TypeOf<T>()));
  }
  Component* GetComponentInChildren(const ComponentType& type) const;
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
  }
  Component* AddComponent(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  World* world() const;
  bool isTemplate() const { return isTemplate_; }
  // True once the object or one of its ancestors is marked for destruction (it goes at the end
  // of the frame, with whatever is below it then), or while its destroy callbacks run.
  bool isDestroying() const;
  // True while the object takes part in the running game (in the current scene, not a template).
  bool isLive() const;

  ObjectHandle handle() const { return ObjectHandle(this); }
  const std::shared_ptr<const void>& life() const { return life_; }

 private:
  friend class Scene;
  friend class World;

  // The parts of a copy kept for its next use: its components start again from their
  // constructor's values, its transform and flags as new. Its life stays empty until it is used.
  void Renew();
  void Revive();  // a new life, for a kept copy taken into use

  std::shared_ptr<const void> life_;  // expires when the object is destroyed
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Scene* scene_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool isTemplate_ = false;
  bool destroyMarked_ = false;  // World::Destroy was called on it
  bool dying_ = false;          // its destruction has begun: nothing enables it again
  bool enabledInWorld_ = false;  // components are in the world's lists
  GameObject* origin_ = nullptr;  // a copy: the template object it was copied from
  // A template object: destroyed copies of it kept for the next copy (see Scene::Instantiate).
  std::vector<std::shared_ptr<GameObject>> spares_;
};

}  // namespace engine
