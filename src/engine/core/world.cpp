#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The newest world still running; the others hang from it by their links.
World* g_newest = nullptr;

}  // namespace

World* World::Current() { return g_newest; }

World::World() : scene_(std::make_unique<Scene>("Empty")) {
  scene_->world_ = this;
  older_ = g_newest;
  if (older_) older_->newer_ = this;
  g_newest = this;
}

World::~World() {
  UnloadScene();
  // Only this world leaves: another one still running keeps its clock and generator.
  if (newer_) newer_->older_ = older_;
  else g_newest = older_;
  if (older_) older_->newer_ = newer_;
}

void World::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("time scale " + std::to_string(scale) + " refused; it must be 0 or more");
    return;
  }
  if (scale == time_.timeScale) return;
  time_.timeScale = scale;
  OnTimeScaleChanged.Raise(*this, scale);
}

void World::SetFixedDeltaTime(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) {
    Log::Warning("physics step length must be above 0");
    return;
  }
  time_.fixedDeltaTime = dt;
}

// ---- the frame ----------------------------------------------------------------------------

void World::AddToStepOrder(EngineService& service) {
  const auto key = [](const EngineService* s) { return std::pair(s->phase(), s->orderInPhase()); };
  const auto at = std::upper_bound(stepOrder_.begin(), stepOrder_.end(), &service,
                                   [&](const EngineService* a, const EngineService* b) { return key(a) < key(b); });
  stepOrder_.insert(at, &service);
}

size_t World::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void World::Step(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.realTime += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.gameTime += time_.deltaTime;
  time_.sceneTime += time_.deltaTime;

  for (EngineService* s : stepOrder_) s->PollInput(*this);        // 1
  RunStartSteps();                                           // 2
  RunFixedSteps();                                           // 3
  RunStartSteps();                                           // 4
  Walk(kFrameStepList);
  scheduler_.RunDue(time_.gameTime);                         // 5
  RunRoutines();
  for (EngineService* s : stepOrder_) s->Render(*this);           // 6
  Walk(kGuiList);
  for (EngineService* s : stepOrder_) s->DrawGui(*this);
  DestroyMarked();                                           // 7
  scene_->RemoveDestroyed();
  for (EngineService* s : stepOrder_) s->EndFrame(*this);
  auto work = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& w : work) w();
}

void World::RunFixedSteps() {
  const double step = time_.fixedDeltaTime;
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= step) {
    if (steps == maxStepsPerFrame_) {
      fixedAccumulator_ = 0;  // a stalled frame is not caught up in one burst
      break;
    }
    time_.inFixedStep = true;
    ++time_.fixedStepCount;
    time_.deltaTime = time_.fixedDeltaTime;
    Walk(kPhysicsStepList);
    for (EngineService* s : stepOrder_) s->PhysicsStep(*this, time_.fixedDeltaTime);
    for (EngineService* s : stepOrder_) s->DispatchContacts(*this);
    fixedAccumulator_ -= step;
    ++steps;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  time_.fixedStepFraction = static_cast<float>(std::min(1.0, fixedAccumulator_ / step));
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
}

void World::RunStartSteps() {
  if (pendingStart_.empty()) return;
  // Starts asked for by these starts wait for the next pass; both lists keep their storage.
  std::vector<ComponentHandle<Component>>& batch = startBatch_;
  batch.swap(pendingStart_);
  for (auto& h : batch) {
    Component* c = h.Get();
    if (!c || !c->startPending_) continue;
    c->startPending_ = false;
    if (!c->inWorld_ || c->started_) continue;
    c->started_ = true;
    if (c->type_->start) c->type_->start(*c);
    if (c->inWorld_) {
      for (int l = 0; l < kCallbackListCount; ++l) Join(l, *c);
    }
  }
  batch.clear();
}

void World::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!routines_[i].running || routines_[i].startFrame == time_.frameCount) continue;
    Component* c = routines_[i].target.Get();
    if (!c || !c->inWorld_) {
      routines_[i].running = false;
      continue;
    }
    const RoutineInfo& info = c->type_->routines[size_t(routines_[i].routine)];
    const bool more = info.step(info, *c);
    if (!more) routines_[i].running = false;  // index i is still valid: entries are only appended
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& r) { return !r.running; }),
                  routines_.end());
}

// ---- callback lists -----------------------------------------------------------------------

void World::Join(int list, Component& c) {
  if (!c.type_->JoinsList(list) || c.listSlot_[list] != -1) return;
  CallbackList& l = lists_[list];
  if (l.walking) {
    l.pendingAdds.push_back(&c);
    c.listSlot_[list] = -2;
    return;
  }
  void (*cb)(Component&) = list == kFrameStepList    ? c.type_->update
                           : list == kPhysicsStepList ? c.type_->fixedUpdate
                                                      : c.type_->onGui;
  c.listSlot_[list] = int(l.entries.size());
  l.entries.push_back({&c, cb});
}

void World::Leave(int list, Component& c) {
  CallbackList& l = lists_[list];
  const int slot = c.listSlot_[list];
  if (slot >= 0) {
    l.entries[size_t(slot)].component = nullptr;
    l.hasHoles = true;
  } else if (slot == -2) {
    l.pendingAdds.erase(std::remove(l.pendingAdds.begin(), l.pendingAdds.end(), &c), l.pendingAdds.end());
  }
  c.listSlot_[list] = -1;
}

void World::Compact(int list) {
  CallbackList& l = lists_[list];
  size_t w = 0;
  for (size_t r = 0; r < l.entries.size(); ++r) {
    if (!l.entries[r].component) continue;
    l.entries[w] = l.entries[r];
    l.entries[w].component->listSlot_[list] = int(w);
    ++w;
  }
  l.entries.resize(w);
  l.hasHoles = false;
}

void World::Walk(int list) {
  CallbackList& l = lists_[list];
  if (l.hasHoles) Compact(list);
  l.walking = true;
  // The entries stay where they are during the walk (joins wait, leaves only clear their entry),
  // so their place is read once.
  const ListEntry* entries = l.entries.data();
  const size_t n = l.entries.size();
  for (size_t i = 0; i < n; ++i) {
    const ListEntry e = entries[i];
    if (e.component) e.callback(*e.component);
  }
  l.walking = false;
  if (!l.pendingAdds.empty()) {
    // The walk is over, so these join the entries directly; the list keeps its storage.
    for (Component* c : l.pendingAdds) {
      c->listSlot_[list] = -1;
      Join(list, *c);
    }
    l.pendingAdds.clear();
  }
}

// ---- activation ---------------------------------------------------------------------------

// The lifecycle's one rule: after every enable or disable callback the object's state is read
// again before its next component is touched, so a callback may deactivate, re-parent, copy or
// destroy anything, its own object included.
void World::SyncActive(GameObject& o) {
  if (syncDepth_ >= kMaxSyncDepth) {
    Log::Warning("'" + o.name + "': enable and disable callbacks keep switching it; left as it is");
    return;
  }
  // Whether the components of `g` belong in the world's lists now.
  const auto WantsEnabled = [](const GameObject& g) {
    return g.isLive() && !g.dying_ && !g.scene_->unloading_ && g.activeInHierarchy();
  };
  ++syncDepth_;
  const ObjectHandle alive(&o);
  const bool want = WantsEnabled(o);
  if (alive && want != o.enabledInWorld_) {
    o.enabledInWorld_ = want;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (want) EnableComponent(c);
      else DisableComponent(c);
      // A callback switched the object the other way: the nested sync it caused has brought
      // every component in line, so this one touches nothing more.
      if (!alive || o.enabledInWorld_ != want) break;
    }
  }
  if (alive) {
    // The children as they are now (callbacks may change the hierarchy), on a stack kept between
    // calls and shared by the nested ones.
    const size_t first = childrenToSync_.size();
    childrenToSync_.insert(childrenToSync_.end(), o.children_.begin(), o.children_.end());
    const size_t end = childrenToSync_.size();
    for (size_t i = first; i < end; ++i) {
      if (GameObject* child = childrenToSync_[i]; alive && child->parent_ == &o) SyncActive(*child);
    }
    childrenToSync_.resize(first);
  }
  --syncDepth_;
}

void World::EnableComponent(Component& c) {
  if (c.inWorld_ || !c.owner_->enabledInWorld_) return;
  c.inWorld_ = true;
  if (c.type_->indexed) {
    c.indexSlot_ = int(indexed_.size());
    indexed_.push_back(&c);
  }
  if (c.type_->onEnable) c.type_->onEnable(c);
  if (!c.inWorld_) return;  // its enable callback switched it off again
  if (!c.started_) {
    if (!c.startPending_) {
      c.startPending_ = true;
      pendingStart_.emplace_back(&c);
    }
    return;
  }
  for (int l = 0; l < kCallbackListCount; ++l) Join(l, c);
}

void World::DisableComponent(Component& c) {
  if (!c.inWorld_) return;
  c.inWorld_ = false;
  if (c.indexSlot_ >= 0) {  // the last one takes its place
    Component* last = indexed_.back();
    indexed_[size_t(c.indexSlot_)] = last;
    last->indexSlot_ = c.indexSlot_;
    indexed_.pop_back();
    c.indexSlot_ = -1;
  }
  for (int l = 0; l < kCallbackListCount; ++l) Leave(l, c);
  StopRoutine(c, -1);
  if (c.type_->onDisable) c.type_->onDisable(c);
}

void World::NotifyCreated(GameObject& object) {
  OnObjectCreated.Raise(*this, object);
}

// ---- routines -----------------------------------------------------------------------------

bool World::StartRoutine(Component& c, int routine) {
  YF_ASSERT(routine >= 0 && size_t(routine) < c.type_->routines.size(), "a routine index the type does not have");
  if (!c.inWorld_) {
    Log::Warning(c.type_->name + " on '" + c.gameObject().name + "': routine '" +
                 c.type_->routines[size_t(routine)].name + "' cannot start on an inactive object");
    return false;
  }
  const RoutineInfo& info = c.type_->routines[size_t(routine)];
  if (!info.step(info, c)) return true;  // finished in its first step
  if (c.inWorld_) {
    routines_.push_back({AnyComponentRef{ObjectHandle(&c.gameObject()), &c}, routine, time_.frameCount, true});
  }
  return true;
}

void World::StopRoutine(const Component& c, int routine) {
  for (auto& r : routines_) {
    if (r.target.component == &c && (routine < 0 || r.routine == routine)) r.running = false;
  }
}

bool World::IsRoutineRunning(const Component& c, int routine) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const RoutineEntry& r) {
    return r.running && r.target.Get() == &c && r.routine == routine;
  });
}

// ---- finding ------------------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : scene_->objects_) {
    if (o->life_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : scene_->objects_) {
    if (o->life_ && o->tag == tag && o->activeInHierarchy()) found.push_back(o.get());
  }
  return found;
}

size_t World::CountWithTag(std::string_view tag) const {
  size_t n = 0;
  for (const auto& o : scene_->objects_) {
    if (o->life_ && o->tag == tag && o->activeInHierarchy()) ++n;
  }
  return n;
}

// ---- contacts -----------------------------------------------------------------------------

void World::SendTriggerEnter(GameObject& self, GameObject& other) {
  if (!self.life_ || !self.enabledInWorld_) return;
  for (size_t i = 0; i < self.components_.size(); ++i) {
    Component& c = *self.components_[i];
    if (c.inWorld_ && c.type_->triggerEnter) c.type_->triggerEnter(c, other);
  }
}

void World::SendCollisionEnter(GameObject& self, GameObject& other) {
  if (!self.life_ || !self.enabledInWorld_) return;
  for (size_t i = 0; i < self.components_.size(); ++i) {
    Component& c = *self.components_[i];
    if (c.inWorld_ && c.type_->collisionEnter) c.type_->collisionEnter(c, other);
  }
}

// ---- destruction --------------------------------------------------------------------------

void World::Destroy(GameObject* object, float delay) {
  if (!object || !object->life_ || object->scene_ != scene_.get()) return;
  if (object->isTemplate_) {
    Log::Warning("template '" + object->name + "' cannot be destroyed from game code");
    return;
  }
  if (delay > 0 && std::isfinite(delay)) {
    scheduler_.ScheduleDestroy(*object, time_.gameTime + delay);
    return;
  }
  if (object->destroyMarked_ || object->dying_) return;  // destroying twice is harmless
  // Only the object is marked: what lies below it at the end of the frame goes with it.
  object->destroyMarked_ = true;
  markedForDestroy_.emplace_back(object);
}

void World::DestroyNow(GameObject& o) {
  if (!o.life_ || o.dying_) return;
  o.dying_ = true;
  // Children first, each while still attached (destroy callbacks see the object where it is);
  // the list as it is now, since destroying a child takes it out.
  const size_t first = childrenToDestroy_.size();
  childrenToDestroy_.insert(childrenToDestroy_.end(), o.children_.begin(), o.children_.end());
  for (size_t i = first; i < childrenToDestroy_.size(); ++i) {
    if (GameObject* child = childrenToDestroy_[i]; child->parent_ == &o) DestroyNow(*child);
  }
  childrenToDestroy_.resize(first);
  // Disable whatever is still in the lists, whatever the object's flags say.
  o.enabledInWorld_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) DisableComponent(*o.components_[i]);
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.type_->onDestroy) c.type_->onDestroy(c);
  }
  OnObjectDestroyed.Raise(*this, o);
  // A destroy callback may have put new children under it: they go with it.
  while (!o.children_.empty()) {
    GameObject* child = o.children_.back();
    if (child->life_ && !child->dying_) {
      DestroyNow(*child);
    } else {
      child->parent_ = nullptr;
      o.children_.pop_back();
    }
  }
  o.life_.reset();
  o.scene_->destroyedSinceSweep_ = true;
  if (o.parent_) {
    auto& siblings = o.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
    o.parent_ = nullptr;
  }
}

void World::DestroyMarked() {
  // Destroy callbacks may mark more objects; those go in the same frame. The batch borrows the
  // storage kept from the last frame (a nested call simply makes its own).
  std::vector<ObjectHandle> batch;
  batch.swap(destroyBatch_);
  for (int round = 0; round < 64 && !markedForDestroy_.empty(); ++round) {
    batch.swap(markedForDestroy_);
    for (auto& h : batch) {
      // Still marked: a copy's mark is not carried, and the object goes with what is below it now.
      if (GameObject* o = h.Get(); o && o->destroyMarked_) DestroyNow(*o);
    }
    batch.clear();
  }
  destroyBatch_.swap(batch);
}

void World::UnloadScene() {
  if (!scene_) return;
  scene_->unloading_ = true;
  for (EngineService* s : stepOrder_) s->SceneUnloading(*this, *scene_);
  const std::vector<GameObject*> roots = scene_->roots();  // destroy callbacks may change them
  for (GameObject* root : roots) Destroy(root);
  // Objects being unloaded may not mark more than a few rounds; then everything goes.
  DestroyMarked();
  for (const auto& o : scene_->objects_) {
    if (o->life_) DestroyNow(*o);
  }
  scheduler_.Clear();
  routines_.clear();
  pendingStart_.clear();
  for (auto& l : lists_) {
    l.entries.clear();
    l.pendingAdds.clear();
    l.hasHoles = false;
  }
  markedForDestroy_.clear();
  endOfFrame_.clear();
  scene_.reset();
}

void World::SetScene(std::unique_ptr<Scene> next) {
  if (!next) next = std::make_unique<Scene>("Empty");
  UnloadScene();
  scene_ = std::move(next);
  scene_->world_ = this;
  scene_->unloading_ = false;
  time_.sceneTime = 0;
  fixedAccumulator_ = 0;
  time_.fixedStepFraction = 0;
  const std::vector<GameObject*> roots = scene_->roots();  // enable callbacks may add objects
  for (GameObject* root : roots) SyncActive(*root);
  for (EngineService* s : stepOrder_) s->SceneLoaded(*this, *scene_);
  OnSceneLoaded.Raise(*this, *scene_);
}

}  // namespace engine
