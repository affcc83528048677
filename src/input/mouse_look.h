#pragma once
// The look object the first-person controller owns. It keeps target rotations for the body
// (yaw) and the camera (pitch) and can turn both from the virtual "Mouse X" / "Mouse Y" axes or
// the controller's look axes. The controller itself turns the view; of this object it uses
// only `Init`, and the cursor calls, which change nothing.
#include "engine/core/engine.h"

namespace yf {

class ConfiguredJoystick;

class MouseLook {
 public:
  float XSensitivity = 2;
  float YSensitivity = 2;
  bool clampVerticalRotation = true;
  float MinimumX = -90;
  float MaximumX = 90;
  bool smooth = false;
  float smoothTime = 5;
  bool lockCursor = true;

  // Takes both objects' local rotations as the targets.
  void Init(const engine::Transform& character, const engine::Transform& camera);
  // Turns the targets by one frame of look input and moves both objects to (or, smoothing,
  // towards) them. `gamePad` may be null.
  void LookRotation(engine::Transform& character, engine::Transform& camera, const ConfiguredJoystick* gamePad);
  void SetCursorLock(bool value) { lockCursor = value; }
  // The cursor is never locked or hidden from here (the desktop adapter captures the mouse).
  void UpdateCursorLock() {}
  // Clamps the pitch of a rotation about x to MinimumX .. MaximumX degrees.
  engine::Quat ClampRotationAroundXAxis(engine::Quat q) const;

  engine::Quat characterTargetRot() const { return m_CharacterTargetRot; }
  engine::Quat cameraTargetRot() const { return m_CameraTargetRot; }

 private:
  engine::Quat m_CharacterTargetRot{1, 0, 0, 0};
  engine::Quat m_CameraTargetRot{1, 0, 0, 0};
  [[maybe_unused]] bool m_cursorIsLocked = true;  // kept for the cursor calls; changes nothing
};

// The stored look sensitivity ("lookSense", 0.5 when unset), read at every use.
float LookSense(const engine::World& world);

}  // namespace yf
