#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Objects refer to each other by raw hierarchy pointers; break those before they go.
  for (auto& o : objects_) { o->parent_ = nullptr; o->children_.clear(); }
  for (auto& o : templateObjects_) { o->parent_ = nullptr; o->children_.clear(); }
}

GameObject* Scene::Adopt(std::shared_ptr<GameObject> object, GameObject* parent, bool isTemplate) {
  GameObject* raw = object.get();
  raw->scene_ = this;
  raw->isTemplate_ = isTemplate;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  }
  (isTemplate ? templateObjects_ : objects_).push_back(std::move(object));
  if (isTemplate && !parent) templateRoots_.push_back(raw);
  // The roots are the parentless objects in the objects' order: a new one comes last in both.
  if (!isTemplate && !parent && !rootsStale_) roots_.push_back(raw);
  return raw;
}

GameObject* Scene::CreateObject(std::string_view objectName, GameObject* parent) {
  if (unloading_) {
    Log::Warning("cannot create '" + std::string(objectName) + "' while the scene unloads");
    return nullptr;
  }
  // Under a template parent the new object becomes a template too: it goes to templateObjects_ and
  // the world is not told of it.
  if (parent && parent->isTemplate()) return CreateTemplate(objectName, parent);
  GameObject* o = Adopt(std::make_shared<GameObject>(std::string(objectName)), parent, false);
  if (world_) {
    world_->NotifyCreated(*o);
    world_->SyncActive(*o);
  }
  return o;
}

GameObject* Scene::CreateTemplate(std::string_view templateName, GameObject* parent) {
  return Adopt(std::make_shared<GameObject>(std::string(templateName)), parent, true);
}

// Looks at template roots only, so a template's children are not found by name; of two roots with
// the same name the one created first wins.
GameObject* Scene::FindTemplate(std::string_view templateName) const {
  for (GameObject* t : templateRoots_) {
    if (t->name == templateName) return t;
  }
  return nullptr;
}

const std::vector<GameObject*>& Scene::roots() const {
  if (rootsStale_) {
    roots_.clear();
    for (const auto& o : objects_) {
      if (!o->parent_) roots_.push_back(o.get());
    }
    rootsStale_ = false;
  }
  return roots_;
}

// For "Player/Camera" the head is "Player" and the rest "Camera", which FindChild looks up before
// the rest runs empty and ends the walk. If a step fails, the search moves on to the next root
// named "Player". A trailing slash changes nothing: "Player/" finds the root itself.
GameObject* Scene::FindByPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->parent_ || o->name != head) continue;
    GameObject* cur = o.get();
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    while (cur && !rest.empty()) {
      const size_t next = rest.find('/');
      cur = cur->FindChild(rest.substr(0, next));
      rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    if (cur) return cur;
  }
  return nullptr;
}

GameObject* Scene::CloneTree(const GameObject& src, GameObject* parent, CopyMap& map) {
  std::shared_ptr<GameObject> copy = src.isTemplate_ ? TakeSpare(const_cast<GameObject&>(src)) : nullptr;
  const bool made = !copy;
  if (made) copy = std::make_shared<GameObject>(src.name);
  else copy->name = src.name;
  GameObject* raw = Adopt(std::move(copy), parent, false);
  if (src.isTemplate_) raw->origin_ = const_cast<GameObject*>(&src);
  raw->tag = src.tag;
  raw->layer_ = src.layer_;
  raw->activeSelf_ = src.activeSelf_;
  raw->transform_.SetLocalPosition(src.transform_.localPosition());
  raw->transform_.SetLocalRotation(src.transform_.localRotation());
  raw->transform_.SetLocalScale(src.transform_.localScale());
  map.emplace_back(&src, raw);
  if (made) {  // a kept copy has its components, made again from the same types
    raw->components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
      if (!c->type().create) continue;
      raw->components_.push_back(c->type().create());
      Component* nc = raw->components_.back().get();
      nc->owner_ = raw;
      nc->type_ = &c->type();
    }
  }
  for (const GameObject* child : src.children_) CloneTree(*child, raw, map);
  return raw;
}

// Passes no parent, so a copy of a child becomes a root at the same world position and rotation.
// Its scale is the child's local scale, without the old parent's share.
GameObject* Scene::Instantiate(const GameObject& original) {
  return Instantiate(original, original.transform().position(), original.transform().rotation());
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  if (unloading_) {
    Log::Warning("cannot copy '" + original.name + "' while the scene unloads");
    return nullptr;
  }
  if (original.scene() != this) {
    Log::Warning("cannot copy '" + original.name + "': it belongs to another scene");
    return nullptr;
  }
  if (!IsFinite(position) || !IsFinite(rotation)) {
    Log::Warning("cannot copy '" + original.name + "' to a position or rotation that is not finite");
    return nullptr;
  }
  if (parent && (parent == &original || parent->IsDescendantOf(original))) {
    Log::Warning("cannot copy '" + original.Path() + "' under '" + parent->Path() +
                 "': the parent lies inside what is copied");
    return nullptr;
  }
  if (parent && parent->scene_ != this) {
    Log::Warning("cannot copy '" + original.name + "' under a parent of another scene");
    return nullptr;
  }
  // The map borrows the storage kept from the last copy; it is handed back before any callback
  // runs, so only a copy made while this one is being built would make its own.
  CopyMap map;
  map.swap(copyMap_);
  const size_t firstNew = objects_.size();
  GameObject* root = CloneTree(original, parent, map);
  root->transform_.SetPosition(position);
  root->transform_.SetRotation(rotation);
  // Tuning fields; references into the copied tree are pointed at the copy.
  const RefRemap remap = [&map](GameObject* o) -> GameObject* {
    for (const auto& [from, to] : map) {
      if (from == o) return to;
    }
    return nullptr;
  };
  for (const auto& [src, dst] : map) {
    size_t i = 0;  // components that cannot be made were left out of the copy
    for (const auto& from : src->components_) {
      if (!from->type().create) continue;
      Component& to = *dst->components_[i++];
      for (const FieldInfo& f : to.type().fields) f.copy(f, to, *from, remap);
    }
  }
  map.clear();
  copyMap_.swap(map);
  if (world_) {
    for (size_t i = firstNew; i < objects_.size(); ++i) world_->NotifyCreated(*objects_[i]);
    world_->SyncActive(*root);
  }
  return root;
}

void Scene::RemoveDestroyed() {
  if (!destroyedSinceSweep_) return;  // a frame that destroyed nothing walks no object
  destroyedSinceSweep_ = false;
  // The roots lose their destroyed ones first (a kept copy's object lives on as a spare).
  if (!rootsStale_) std::erase_if(roots_, [](const GameObject* o) { return !o->life_; });
  size_t kept = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    std::shared_ptr<GameObject>& o = objects_[i];
    if (!o->life_) {
      KeepSpare(o);
      continue;
    }
    if (kept != i) objects_[kept] = std::move(o);
    ++kept;
  }
  objects_.resize(kept);
}

}  // namespace engine
