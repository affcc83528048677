#pragma once
// The binding table: one record per game action, kept in a fixed order (the order the controls
// file is written in). Both the in-game bindings and the configuration menu build their own copy
// from the default table.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/button_info.h"

namespace yf {

inline constexpr std::string_view kLookVertical = "LookVertical";
inline constexpr std::string_view kLookHorizontal = "LookHorizontal";
inline constexpr std::string_view kMoveVertical = "MoveVertical";
inline constexpr std::string_view kMoveHorizontal = "MoveHorizontal";
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kSwitchWeapons = "SwitchWeapons";
inline constexpr std::string_view kPause = "Pause";

// The seven actions in table order: four axes, then three buttons.
inline constexpr std::array<std::string_view, 7> kControllerActions = {
    kLookVertical, kLookHorizontal, kMoveVertical, kMoveHorizontal, kFire, kSwitchWeapons, kPause};

class BindingTable {
 public:
  struct Entry {
    std::string action;
    ButtonInfo info;
  };

  // Action names are exact, case-sensitive keys. Null when the action is not in the table.
  const ButtonInfo* Find(std::string_view action) const;
  ButtonInfo* Find(std::string_view action);
  // Puts `info` in place of the action's record, whole; false when the action is not in the table.
  bool Replace(std::string_view action, ButtonInfo info);
  void Add(std::string action, ButtonInfo info);

  const std::vector<Entry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};

// Every action unbound: no button, no axis, not inverted, scale 1.
BindingTable DefaultBindingTable();

}  // namespace yf
