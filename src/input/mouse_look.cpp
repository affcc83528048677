/*
 * Adds look input to two target rotations, one for the body and one for the camera, and then
 * writes them to the transforms. Init has to run before the first LookRotation, or the view turns
 * from its placed rotation towards the identity targets.
 */
#include "input/mouse_look.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "input/binding_table.h"
#include "input/configured_joystick.h"
#include "settings/game_settings.h"

namespace yf {

float LookSense(const engine::World& world) { return Stored(world, kLookSenseSetting); }

void MouseLook::Init(const engine::Transform& character, const engine::Transform& camera) {
  m_CharacterTargetRot = character.localRotation();
  m_CameraTargetRot = camera.localRotation();
}

void MouseLook::LookRotation(engine::Transform& character, engine::Transform& camera,
                             const ConfiguredJoystick* gamePad) {
  engine::World& world = *character.gameObject().world();
  const auto* input = world.Service<engine::Input>();
  float yRot = input ? input->virtualInput().GetAxis("Mouse X") * XSensitivity : 0.0f;
  float xRot = input ? input->virtualInput().GetAxis("Mouse Y") * YSensitivity : 0.0f;
  if (gamePad) {
    const float s = LookSense(world);
    // A valid controller axis replaces the virtual axis instead of adding to it, and each
    // direction is chosen on its own.
    if (gamePad->AxisValid(kLookVertical)) xRot = gamePad->GetAxis(kLookVertical) * s * 2;
    if (gamePad->AxisValid(kLookHorizontal)) yRot = gamePad->GetAxis(kLookHorizontal) * s * 2;
  }
  m_CharacterTargetRot = m_CharacterTargetRot * engine::AngleAxis(yRot, engine::kUp);
  m_CameraTargetRot = m_CameraTargetRot * engine::AngleAxis(-xRot, engine::kRight);
  if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
  if (smooth) {
    // The share of the remaining turn covered in this frame: smoothTime 5 and a frame of 0.02
    // seconds give a tenth, so a larger smoothTime follows faster.
    const float t = smoothTime * world.time().deltaTime;
    character.SetLocalRotation(engine::Slerp(character.localRotation(), m_CharacterTargetRot, t));
    camera.SetLocalRotation(engine::Slerp(camera.localRotation(), m_CameraTargetRot, t));
  } else {
    character.SetLocalRotation(m_CharacterTargetRot);
    camera.SetLocalRotation(m_CameraTargetRot);
  }
}

engine::Quat MouseLook::ClampRotationAroundXAxis(engine::Quat q) const {
  if (q.w == 0) return q;  // half a turn: no pitch to read
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1;
  constexpr float kDeg = 57.29578f;
  // After the division by w, x is the tangent of half the pitch. A pitch of 100 degrees has x near
  // 1.19, is clamped to 90 and leaves x at 1.
  const float angle = std::clamp(2 * kDeg * std::atan(q.x), MinimumX, MaximumX);
  q.x = std::tan(0.5f * angle / kDeg);
  return q;
}

}  // namespace yf
