/*
 * Looks up bindings by a linear search over a short list, which keeps the order of insertion.
 */
#include "input/binding_table.h"

namespace yf {

// The first match wins. The pointer refers into the vector, so a later Add may invalidate it.
const ButtonInfo* BindingTable::Find(std::string_view action) const {
  for (const auto& e : entries_) {
    if (e.action == action) return &e.info;
  }
  return nullptr;
}

ButtonInfo* BindingTable::Find(std::string_view action) {
  return const_cast<ButtonInfo*>(static_cast<const BindingTable&>(*this).Find(action));
}

bool BindingTable::Replace(std::string_view action, ButtonInfo info) {
  ButtonInfo* existing = Find(action);
  if (!existing) return false;
  *existing = std::move(info);
  return true;
}

void BindingTable::Add(std::string action, ButtonInfo info) {
  // Duplicates are not checked: a second record for an action would be stored but not found.
  entries_.push_back(Entry{std::move(action), std::move(info)});
}

BindingTable DefaultBindingTable() {
  BindingTable table;
  for (size_t i = 0; i < kControllerActions.size(); ++i) {
    // Indices 0 to 3 are axes; Fire, at 4, is the first button.
    const ButtonAxis kind = i < 4 ? ButtonAxis::Axis : ButtonAxis::Button;
    table.Add(std::string(kControllerActions[i]), ButtonInfo(kind, kNoKeyCode, "", false, 1.0f));
  }
  return table;
}

}  // namespace yf
