/*
 * Keeps one table of component types by name for the whole program and answers name lookups within
 * a single type. The table stores pointers, so a registered record must stay alive at the same
 * address.
 */
#include "engine/core/component_type.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, ComponentType*, std::less<>>& Registry() {
  // Built on first use, so registering from another file's static initialiser works in any order.
  static std::map<std::string, ComponentType*, std::less<>> registry;
  return registry;
}

template <class Info>
int IndexOf(const std::vector<Info>& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i) {
    // With duplicate names the first entry wins.
    if (list[i].name == name) return int(i);
  }
  return -1;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  const int i = IndexOf(fields, fieldName);
  // Points into the vector, so adding fields later can invalidate it.
  return i < 0 ? nullptr : &fields[size_t(i)];
}
int ComponentType::FindOperation(std::string_view opName) const { return IndexOf(operations, opName); }
int ComponentType::FindRoutine(std::string_view routineName) const { return IndexOf(routines, routineName); }

bool ComponentType::JoinsList(int list) const {
  switch (list) {
    case kFrameStepList: return update != nullptr;
    case kPhysicsStepList: return fixedUpdate != nullptr;
    case kGuiList: return onGui != nullptr;
    default: return false;
  }
}

void ComponentRegistry::Register(ComponentType& type) {
  // Re-registering a name (tests registering twice) keeps the latest record.
  Registry()[type.name] = &type;
}

ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> all;
  // The map is sorted, so the types come out in name order, not registration order.
  for (const auto& [name, type] : Registry()) all.push_back(type);
  return all;
}

}  // namespace engine
