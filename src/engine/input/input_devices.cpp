/*
 * Collects touch and controller events into live state as they arrive; BeginFrame then turns that
 * state into the readings the accessors give until its next call. The event methods leave the
 * frame members alone, so a frame in progress does not see a change half way. FindLiveTouch and
 * Find return pointers into vectors, which hold only until an entry is added or removed.
 */
#include "engine/input/input_devices.h"

#include <algorithm>
#include <cmath>

namespace engine {

InputDevices::LiveTouch* InputDevices::FindLiveTouch(int fingerId) {
  for (auto& t : liveTouches_) {
    // An ended entry is passed over, so a finger lifted and set down again between two steps gets
    // a second entry: that frame lists the id twice, first as Ended, then as Began.
    if (t.fingerId == fingerId && !t.ended) return &t;
  }
  return nullptr;
}

void InputDevices::TouchDown(int fingerId, Vec2 position) {
  if (LiveTouch* t = FindLiveTouch(fingerId)) {
    t->position = position;  // a second "down" of a finger already down is a move
    return;
  }
  liveTouches_.push_back({fingerId, position, position, true, false});
}

void InputDevices::TouchMove(int fingerId, Vec2 position) {
  if (LiveTouch* t = FindLiveTouch(fingerId)) {
    t->position = position;
  } else {
    TouchDown(fingerId, position);
  }
}

void InputDevices::TouchUp(int fingerId) {
  if (LiveTouch* t = FindLiveTouch(fingerId)) t->ended = true;
}

void InputDevices::TouchSwipe(int fingerId, Vec2 anchor, Vec2 delta) {
  LiveTouch* t = FindLiveTouch(fingerId);
  if (!t) {
    liveTouches_.push_back({fingerId, anchor, anchor, true, false});
    // Taken after the push, which may move the vector's storage.
    t = &liveTouches_.back();
  }
  t->position = anchor;
  t->swipe = true;
  // Deltas add up until the next step: (3, 0) and then (2, 1) report (5, 1). The position stays at
  // the anchor, so the movement cannot come from positions.
  t->swipeDelta += delta;
}

bool InputDevices::TouchIsDown(int fingerId) const {
  for (const auto& t : liveTouches_) {
    if (t.fingerId == fingerId && !t.ended) return true;
  }
  return false;
}

bool InputDevices::OtherTouchIsDown(int fingerA, int fingerB) const {
  for (const auto& t : liveTouches_) {
    if (t.fingerId != fingerA && t.fingerId != fingerB && !t.ended) return true;
  }
  return false;
}

void InputDevices::ReleaseAllTouches() {
  for (auto& t : liveTouches_) t.ended = true;
}

InputDevices::Controller* InputDevices::Find(int handle) {
  for (auto& c : controllers_) {
    if (c.handle == handle) return &c;
  }
  return nullptr;
}

int InputDevices::Connect(std::string name, std::optional<ControllerLayout> layout) {
  // Handles count up from 1 and are not reused, so a removed controller's handle finds nothing and
  // -1 is free to mean none.
  const int handle = nextHandle_++;
  controllers_.push_back({handle, std::move(name), layout, {}, {}});
  return handle;
}

bool InputDevices::Remove(int handle) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(),
                         [&](const Controller& c) { return c.handle == handle; });
  if (it == controllers_.end()) return false;
  controllers_.erase(it);
  return true;
}

void InputDevices::Reorder(const std::vector<int>& handlesInOrder) {
  std::vector<Controller> ordered;
  for (int h : handlesInOrder) {
    // Handles of no known controller are skipped. Only the index of a controller changes here, not
    // its handle.
    if (Controller* c = Find(h)) ordered.push_back(*c);
  }
  for (auto& c : controllers_) {  // any the back end did not list keep their place at the end
    if (std::find(handlesInOrder.begin(), handlesInOrder.end(), c.handle) == handlesInOrder.end())
      ordered.push_back(c);
  }
  controllers_ = std::move(ordered);
}

int InputDevices::HandleAt(int index) const {
  if (index < 0 || index >= static_cast<int>(controllers_.size())) return -1;
  return controllers_[index].handle;
}

int InputDevices::FindByName(std::string_view name) const {
  for (const auto& c : controllers_) {
    if (c.name == name) return c.handle;
  }
  return -1;
}

void InputDevices::SetButton(int handle, int button, bool down) {
  Controller* c = Find(handle);
  if (!c || button < 0 || button >= kControllerKeyCount) return;
  // Latches the press itself, so one released again before the next step still gives down() for a
  // frame while held() is false. A repeated down of a held button is no new press.
  if (down && !c->held[button]) pressedSinceFrame_[button] = true;
  c->held[button] = down;
}

void InputDevices::SetAxis(int handle, int axis, float value) {
  Controller* c = Find(handle);
  if (!c || axis < 0 || axis >= kJoystickAxisCount) return;
  // NaN would pass through clamp unchanged, so it reads as centred, and so does an infinite value.
  if (!std::isfinite(value)) value = 0;
  c->axes[axis] = std::clamp(value, -1.0f, 1.0f);
}

void InputDevices::BeginFrame() {
  frameTouches_.clear();
  for (auto& t : liveTouches_) {
    Touch out;
    out.fingerId = t.fingerId;
    out.position = t.position;
    if (t.swipe) {
      out.deltaPosition = t.swipeDelta;
      // Spent once reported: a step without new deltas reads as Stationary.
      t.swipeDelta = Vec2(0, 0);
    } else {
      out.deltaPosition = t.began ? Vec2(0, 0) : t.position - t.lastFramePosition;
    }
    if (t.ended) {
      out.phase = TouchPhase::Ended;
    } else if (t.began) {
      out.phase = TouchPhase::Began;
    } else {
      out.phase = out.deltaPosition == Vec2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    frameTouches_.push_back(out);
    t.lastFramePosition = t.position;
    t.began = false;
  }
  // A lifted touch was reported once, as ended; it is gone from the next frame on.
  std::erase_if(liveTouches_, [](const LiveTouch& t) { return t.ended; });

  frameHeld_.fill(false);
  frameAxes_.fill(0.0f);
  frameNames_.clear();
  frameLayouts_.clear();
  for (const auto& c : controllers_) {
    frameNames_.push_back(c.name);
    frameLayouts_.push_back(c.layout);
    for (int b = 0; b < kControllerKeyCount; ++b) frameHeld_[b] = frameHeld_[b] || c.held[b];
    for (int a = 0; a < kJoystickAxisCount; ++a) {
      // The strongest deflection wins with its sign kept: -0.8 on one controller and 0.5 on
      // another read -0.8. On a tie the earlier controller's value stays.
      if (std::fabs(c.axes[a]) > std::fabs(frameAxes_[a])) frameAxes_[a] = c.axes[a];
    }
  }
  // Copied before clearing, so a press reads as down for one frame only.
  frameDown_ = pressedSinceFrame_;
  pressedSinceFrame_.fill(false);
}

}  // namespace engine
