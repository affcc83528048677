/*
 * Stores named buttons and axes, created when first set; unknown names read as up or 0. Presses
 * gather between steps until BeginFrame turns them into one frame of GetButtonDown.
 */
#include "engine/input/virtual_input.h"

#include <cmath>

namespace engine {

void VirtualInput::SetButton(std::string_view name, bool down) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  Button& b = it->second;
  // Repeating a down while held is no new press. A press and release before BeginFrame still
  // counts, because the release leaves this flag set.
  if (down && !b.held) b.pressedSinceFrame = true;
  b.held = down;
}

bool VirtualInput::GetButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool VirtualInput::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.downThisFrame;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
  // NaN or infinity would otherwise stay in the axis until the next set.
  if (!std::isfinite(value)) value = 0;
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

float VirtualInput::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void VirtualInput::BeginFrame() {
  for (auto& [name, b] : buttons_) {
    b.downThisFrame = b.pressedSinceFrame;
    b.pressedSinceFrame = false;
  }
}

void VirtualInput::Reset() {
  // Names stay; held states and presses still waiting for BeginFrame are dropped.
  for (auto& [name, b] : buttons_) b = Button{};
  for (auto& [name, v] : axes_) v = 0;
}

}  // namespace engine
