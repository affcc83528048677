#include "input/instant_joystick.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace yf {

void InstantJoystick::Register() {
  engine::Reflect<InstantJoystick>("InstantJoystick")
      .Field("joystickRange", &InstantJoystick::joystickRange)
      .Field("leftJoystickImage", &InstantJoystick::leftJoystickImage);
}

void InstantJoystick::OnEnable() {
  // The screen is measured once, when the stick first joins the game, and kept after.
  if (sectionsTaken_) return;
  sectionsTaken_ = true;
  screenSectionSize_ = static_cast<float>(static_cast<int>(engine::ScreenSize(world()).x) / 10);
}

void InstantJoystick::Start() { ShowImage(false); }

float InstantJoystick::Range() const {
  // `joystickRange` is tuned in the pixels of a desktop screen; a dense screen's finger travels
  // as far in inches.
  return joystickRange * engine::TouchScale(world());
}

float InstantJoystick::ScaleAxis(float inputDelta) const {
  const float range = Range();
  return std::clamp(inputDelta, -range, range) / range;
}

void InstantJoystick::ShowImage(bool shown) {
  if (engine::GameObject* image = leftJoystickImage.Get()) image->SetActive(shown);
}

void InstantJoystick::Update() {
  if (time().timeScale == 0) return;  // paused: everything stays as it is
  const auto* input = world().Service<engine::Input>();
  bool stickTouched = false;
  const int count = input ? input->touchCount() : 0;
  for (int i = 0; i < count; ++i) {
    // Every phase counts, a finger lifted in this frame included.
    const engine::Vec2 p = input->GetTouch(i).position;
    if (p.x > 5 * screenSectionSize_) continue;
    if (lastLeftTouchState) {
      vertical_left_ = ScaleAxis(p.y - leftJoystickPosition.y);
      horizontal_left_ = ScaleAxis(p.x - leftJoystickPosition.x);
    } else {
      // A new hold: this point is the centre, and the values move from the next frame on.
      leftJoystickPosition = engine::Vec3(p.x, p.y, 0);
    }
    if (engine::GameObject* image = leftJoystickImage.Get()) {
      if (auto* rect = image->GetComponent<engine::RectTransform>()) {
        rect->PlaceAt(engine::Vec2(
            std::clamp(p.x, leftJoystickPosition.x - Range(), leftJoystickPosition.x + Range()),
            std::clamp(p.y, leftJoystickPosition.y - Range(), leftJoystickPosition.y + Range())));
      }
    }
    ShowImage(true);
    stickTouched = true;
  }
  if (stickTouched) {
    lastLeftTouchState = true;
  } else if (lastLeftTouchState) {
    vertical_left_ = 0;
    horizontal_left_ = 0;
    ShowImage(false);
    lastLeftTouchState = false;
  }
}

}  // namespace yf
