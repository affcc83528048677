#include "engine/input/desktop_adapter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_devices.h"
#include "engine/input/virtual_input.h"

namespace engine {

DesktopAdapter::DesktopAdapter(DesktopKeyMap keyMap) : keyMap_(std::move(keyMap)) {}

void DesktopAdapter::KeyDown(std::string_view key) { pendingKeys_.emplace_back(std::string(key), true); }
void DesktopAdapter::KeyUp(std::string_view key) { pendingKeys_.emplace_back(std::string(key), false); }
namespace {

// What one frame takes from the mouse, at most: a few ticks of the wheel (only "it turned"
// matters), and a million pixels of motion; not a number moves nothing.
constexpr long long kMaxPendingWheel = 1 << 20;
constexpr float kMaxMotion = 1e6f;

float BoundedMotion(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kMaxMotion, kMaxMotion); }

}  // namespace

void DesktopAdapter::Wheel(int ticks) {
  // In 64 bits: -2147483648 has no positive int, and two large turns would overflow the sum.
  const long long turned = std::llabs(static_cast<long long>(ticks));
  pendingWheel_ = static_cast<int>(std::min(static_cast<long long>(pendingWheel_) + turned, kMaxPendingWheel));
}

void DesktopAdapter::MouseMotion(float dx, float dy) {
  pendingMotion_ = Vec2(BoundedMotion(pendingMotion_.x + BoundedMotion(dx)), BoundedMotion(pendingMotion_.y + BoundedMotion(dy)));
}

void DesktopAdapter::ReleaseAll() {
  pendingKeys_.clear();
  pendingWheel_ = 0;
  pendingMotion_ = Vec2(0, 0);
  releaseAll_ = true;
}

bool DesktopAdapter::GameIsPlayed(World& world) {
  const Input* input = world.Service<Input>();
  return world.timeScale() > 0 && input && input->play().playing();
}

// The look finger rests right of the first third, above the bottom quarter and outside the
// stick's left half; the stick finger stays left of the first third, so it never looks.
Vec2 DesktopAdapter::LookAnchor(int w, int h) { return Vec2(static_cast<float>(w) * 0.75f, static_cast<float>(h) * 0.5f); }
Vec2 DesktopAdapter::StickCentre(int w, int h) { return Vec2(static_cast<float>(w) / 6.0f, static_cast<float>(h) * 0.5f); }
float DesktopAdapter::StickReach(int w, int h) {
  return std::max(1.0f, std::min(static_cast<float>(w) / 6.0f, static_cast<float>(h) * 0.5f) - 2.0f);
}

bool DesktopAdapter::Held(const std::vector<std::string>& keys) const {
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return held_.contains(k); });
}

bool DesktopAdapter::ButtonStillHeld(const std::string& button, std::string_view exceptKey) const {
  for (const auto& b : keyMap_.buttons) {
    if (b.virtualButton == button && b.key != exceptKey && held_.contains(b.key) && (playing_ || !b.onlyWhilePlaying))
      return true;
  }
  return false;
}

void DesktopAdapter::Press(std::string_view key, VirtualInput& vi) {
  for (const auto& b : keyMap_.buttons) {
    if (b.key == key && (playing_ || !b.onlyWhilePlaying)) vi.SetButton(b.virtualButton, true);
  }
}

void DesktopAdapter::Release(std::string_view key, VirtualInput& vi) {
  for (const auto& b : keyMap_.buttons) {
    if (b.key == key && !ButtonStillHeld(b.virtualButton, key)) vi.SetButton(b.virtualButton, false);
  }
}

void DesktopAdapter::Apply(bool playing, int w, int h, InputDevices& devices, VirtualInput& vi, float frameDelta) {
  if (releaseAll_) {
    releaseAll_ = false;
    const auto keys = held_;
    held_.clear();
    for (const auto& k : keys) Release(k, vi);
  }
  if (pendingMap_) {
    keyMap_ = std::move(*pendingMap_);
    pendingMap_.reset();
    stickDown_ = false;
    stickCentred_ = false;
  }
  if (playing_ && !playing) {
    // Leaving play (pause, a dialog, focus lost): what only play uses lets go.
    for (const auto& b : keyMap_.buttons) {
      if (b.onlyWhilePlaying) vi.SetButton(b.virtualButton, false);
    }
  }
  playing_ = playing;

  for (const auto& [key, down] : pendingKeys_) {
    if (down) {
      if (held_.insert(key).second) Press(key, vi);
    } else if (held_.erase(key) > 0) {
      Release(key, vi);
    }
  }
  pendingKeys_.clear();
  if (pendingWheel_ > 0) {
    Press("MouseWheel", vi);
    Release("MouseWheel", vi);
    pendingWheel_ = 0;
  }

  if (!playing) {
    pendingMotion_ = Vec2(0, 0);
    if (devices.TouchIsDown(kLookFinger)) devices.TouchUp(kLookFinger);
    if (stickDown_) devices.TouchUp(kStickFinger);
    stickDown_ = false;
    stickCentred_ = false;
    return;
  }

  // Mouse y grows downwards, touch y upwards: moving the mouse up swipes up (down, inverted).
  const float frameScale = frameDelta > 0 ? kReferenceFrameDelta / frameDelta : 1.0f;
  const float dy = mouseLook_.invertY ? pendingMotion_.y : -pendingMotion_.y;
  // The view follows the first finger on its part of the screen, and the mouse's finger rests
  // there all the time: while a person's own finger is down and the mouse is still, the mouse's
  // finger lifts so that the person's finger looks (a touch-screen laptop).
  if (pendingMotion_ == Vec2(0, 0) && devices.OtherTouchIsDown(kLookFinger, kStickFinger)) {
    if (devices.TouchIsDown(kLookFinger)) devices.TouchUp(kLookFinger);
  } else {
    const Vec2 swipe = Vec2(pendingMotion_.x, dy) * (keyMap_.mouseLookScale * mouseLook_.sensitivity * frameScale);
    devices.TouchSwipe(kLookFinger, LookAnchor(w, h), Vec2(BoundedMotion(swipe.x), BoundedMotion(swipe.y)));
  }
  pendingMotion_ = Vec2(0, 0);

  const Vec2 dir(static_cast<float>(Held(keyMap_.moveRight)) - static_cast<float>(Held(keyMap_.moveLeft)),
                 static_cast<float>(Held(keyMap_.moveForward)) - static_cast<float>(Held(keyMap_.moveBack)));
  if (dir != Vec2(0, 0)) {
    if (!stickDown_) {
      // The stick takes the first touch as its centre, so the finger lands there first and
      // pushes from the next frame on.
      devices.TouchDown(kStickFinger, StickCentre(w, h));
      stickDown_ = true;
    } else {
      devices.TouchMove(kStickFinger, StickCentre(w, h) + dir * StickReach(w, h));
    }
    stickCentred_ = false;
  } else if (stickDown_ && !stickCentred_) {
    // Let go: back on the centre first, so the stick reads 0 in this very frame (a finger that
    // is lifted still counts where it was for its last frame), then lifted in the next.
    devices.TouchMove(kStickFinger, StickCentre(w, h));
    stickCentred_ = true;
  } else if (stickDown_) {
    devices.TouchUp(kStickFinger);
    stickDown_ = false;
    stickCentred_ = false;
  }
}

}  // namespace engine
