/*
 * Keeps the tree of game objects and the components each one owns. Parent and child links are
 * plain pointers, while components are held through owning pointers. Whether an object is active
 * or being destroyed is worked out by walking up the parents, so a change on one object reaches
 * its whole subtree without being copied down. SetActive and SetParent change their state first
 * and then let World::SyncActive catch up.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/recycling_allocator.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// An object's life; its block is kept for the next object once every handle has let go.
std::shared_ptr<const void> NewLife() { return std::allocate_shared<int>(RecyclingAllocator<int>(), 0); }

}  // namespace

GameObject::GameObject(std::string objectName)
    : name(std::move(objectName)), life_(NewLife()), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("GameObject '" + name + "': layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

bool GameObject::isLive() const {
  return !isTemplate_ && scene_ && scene_->world() && life_;
}

// A mark on an ancestor counts too, so descendants need no mark of their own.
bool GameObject::isDestroying() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (o->destroyMarked_ || o->dying_) return true;
  }
  return false;
}

World* GameObject::world() const { return scene_ ? scene_->world() : nullptr; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (World* w = world(); w && isLive()) w->SyncActive(*this);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (GameObject* c : children_) {
    if (c->name == childName) return c;
  }
  return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject& other) const {
  for (const GameObject* o = parent_; o; o = o->parent_) {
    if (o == &other) return true;
  }
  return false;
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const GameObject* o = parent_; o; o = o->parent_) path = o->name + "/" + path;
  return path;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPlacement) {
  if (newParent == parent_) return;
  // A cycle here would make every walk up parent_ endless.
  if (newParent == this || (newParent && newParent->IsDescendantOf(*this))) {
    Log::Warning("GameObject '" + name + "': cannot become a child of itself or of its own child");
    return;
  }
  if (newParent && newParent->scene_ != scene_) {
    Log::Warning("GameObject '" + name + "': cannot take a parent from another scene");
    return;
  }
  // Read before the links change, since world values depend on the old parent.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const Vec3 scale = transform_.lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (scene_) scene_->rootsStale_ = true;
  // Its world placement may have changed even where its local one did not: queries in this
  // frame must see it at its new place.
  transform_.Changed();
  if (keepWorldPlacement) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    const Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
    // World scale 6 under a parent of scale 2 becomes local 3. If any parent axis is about zero,
    // the division is skipped and the world scale is used as the local one.
    transform_.SetLocalScale(glm::all(glm::greaterThan(glm::abs(parentScale), Vec3(1e-9f)))
                                 ? scale / parentScale
                                 : scale);
  }
  // The new ancestors may be active where the old ones were not, or the reverse.
  if (World* w = world(); w && isLive()) w->SyncActive(*this);
}

Component* GameObject::GetComponent(const ComponentType& type) const {
  for (const auto& c : components_) {
    if (c->type().IsA(type)) return c.get();
  }
  return nullptr;
}

Component* GameObject::GetComponentInChildren(const ComponentType& type) const {
  // Depth first, with this object before its children; inactive objects are searched too.
  if (Component* c = GetComponent(type)) return c;
  for (const GameObject* child : children_) {
    if (Component* c = child->GetComponentInChildren(type)) return c;
  }
  return nullptr;
}

Component* GameObject::AddComponent(const ComponentType& type) {
  // Level data naming such a type is refused by the loader: only code can get here.
  YF_ASSERT(type.create, "AddComponent of a component type that cannot be created (no default constructor)");
  if (!type.create) return nullptr;
  components_.push_back(type.create());
  Component* c = components_.back().get();
  // Both links must be set before EnableComponent, as type() and gameObject() dereference them.
  c->owner_ = this;
  c->type_ = &type;
  if (World* w = world(); w && isLive() && activeInHierarchy() && enabledInWorld_) w->EnableComponent(*c);
  return c;
}

void GameObject::Renew() {
  for (auto& c : components_) {
    const ComponentType* type = c->type_;
    // renew rebuilds the component at the same address, so release() must come first: reset would
    // otherwise delete the new component as the old one. The type is read beforehand because the
    // rebuilt component's links are null.
    c.reset(type->renew(*c.release()));
    c->owner_ = this;
    c->type_ = type;
  }
  transform_.~Transform();
  ::new (static_cast<void*>(&transform_)) Transform(*this);
  // Clears only this object's side of the links; a former parent's children_ is not touched.
  parent_ = nullptr;
  children_.clear();
  destroyMarked_ = dying_ = enabledInWorld_ = false;
}

// Handles from the former life hold the old token, so a new one keeps them from matching the
// revived object.
void GameObject::Revive() { life_ = NewLife(); }

}  // namespace engine
