// Copies of templates kept for reuse: a destroyed copy waits on the template object it was copied
// from, and the template's next copy takes it instead of making a new object and components.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// Kept copies of one template object at most; more go back to the heap.
constexpr std::size_t kMaxSparesPerTemplate = 4096;

// A destroyed copy still made of its template's components, in order, and holding nothing of
// the running game (no parent, children or watchers); one that game code changed is let go.
bool MatchesItsTemplate(const GameObject& copy, const GameObject& origin) {
  std::size_t i = 0;
  for (const auto& c : origin.components()) {
    if (!c->type().create) continue;
    if (i == copy.components().size() || &copy.components()[i]->type() != &c->type()) return false;
    ++i;
  }
  return i == copy.components().size() && !copy.parent() && copy.children().empty();
}

}  // namespace

void Scene::KeepSpare(std::shared_ptr<GameObject>& object) {
  GameObject* origin = object->origin_;
  if (!origin || unloading_ || object.use_count() != 1 || origin->spares_.size() >= kMaxSparesPerTemplate ||
      object->transform_.watched() || !MatchesItsTemplate(*object, *origin)) {
    return;
  }
  // Its components end here, as a destroyed object's would, and start again as new.
  object->Renew();
  origin->spares_.push_back(std::move(object));
}

std::shared_ptr<GameObject> Scene::TakeSpare(GameObject& origin) {
  if (origin.spares_.empty()) return nullptr;
  std::shared_ptr<GameObject> copy = std::move(origin.spares_.back());
  origin.spares_.pop_back();
  copy->Revive();
  return copy;
}

}  // namespace engine
