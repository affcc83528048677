#include "fireworks/named_children.h"

namespace yf {

bool NameContains(const engine::GameObject& object, std::string_view part) {
  return object.name.find(part) != std::string::npos;
}

void SetAllActive(const std::vector<engine::ObjectHandle>& objects, bool active) {
  for (const engine::ObjectHandle& h : objects) {
    if (engine::GameObject* o = h.Get()) o->SetActive(active);
  }
}

}  // namespace yf
