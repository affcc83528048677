#pragma once
// A scene owns its objects and its templates (object trees kept outside the running game and
// copied on demand).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class World;

class Scene {
 public:
  explicit Scene(std::string name = "Untitled");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World* world() const { return world_; }

  // A new object in this scene (live at once if the scene is running).
  GameObject* CreateObject(std::string_view objectName, GameObject* parent = nullptr);
  // A new template root, or a child of a template.
  GameObject* CreateTemplate(std::string_view templateName, GameObject* parent = nullptr);
  GameObject* FindTemplate(std::string_view templateName) const;
  const std::vector<GameObject*>& templates() const { return templateRoots_; }

  // Every scene object (not templates) in creation order.
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  // The objects without a parent, in creation order. The list is kept and made again only after
  // objects came, went or changed parents; walking it while doing that, take a copy.
  const std::vector<GameObject*>& roots() const;
  // An object by its path of names from the root ("Player/Camera"); first match wins.
  GameObject* FindByPath(std::string_view path) const;

  // Copies `original` (a template or a scene object) with its children into the scene.
  // Tuning fields are copied; private state starts at the constructor values; references into
  // the copied tree point into the copy. Refused (nullptr, warning) while the scene unloads.
  // A copy of a template, once destroyed, is kept for the template's next copy (its components
  // made again in place), so copies made and destroyed at a steady rate reach the heap only
  // while more of them are alive at once than before; game code cannot tell a kept one from new.
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original);

 private:
  friend class World;
  friend class GameObject;  // a new parent changes the roots
  GameObject* Adopt(std::shared_ptr<GameObject> object, GameObject* parent, bool isTemplate);
  // Each object of a copy beside the object it was copied from.
  using CopyMap = std::vector<std::pair<const GameObject*, GameObject*>>;
  GameObject* CloneTree(const GameObject& src, GameObject* parent, CopyMap& map);
  void RemoveDestroyed();
  // Kept copies (scene_spares.cpp): a destroyed copy of a template waits on it for reuse.
  void KeepSpare(std::shared_ptr<GameObject>& object);
  std::shared_ptr<GameObject> TakeSpare(GameObject& origin);

  std::string name_;
  World* world_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<GameObject>> templateObjects_;
  std::vector<GameObject*> templateRoots_;
  mutable std::vector<GameObject*> roots_;
  mutable bool rootsStale_ = true;
  bool destroyedSinceSweep_ = false;  // an object was destroyed since RemoveDestroyed last ran
  CopyMap copyMap_;  // kept between copies; a copy made inside a copy makes its own
  bool unloading_ = false;
};

}  // namespace engine
