#include "input/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "input/binding_table.h"
#include "input/configured_joystick.h"
#include "input/instant_joystick.h"
#include "settings/game_settings.h"

namespace yf {

namespace {

// A look step in degrees, from a product worked out in double: no finite swipe, axis,
// sensitivity or frame delta can make it infinite, and it never turns more than a full turn.
float LookDegrees(double degrees) { return std::isfinite(degrees) ? static_cast<float>(std::fmod(degrees, 360.0)) : 0.0f; }

// A stick or pad axis as movement takes it: from -1 to 1, and 0 for what is not a number.
float MoveAxis(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

// Removes the part of `v` along `normal`. Dividing by the squared length means the normal need not
// have length 1, and a zero normal returns `v` unchanged.
engine::Vec3 ProjectOnPlane(engine::Vec3 v, engine::Vec3 normal) {
  const float n2 = glm::dot(normal, normal);
  return n2 > 0 ? v - normal * (glm::dot(v, normal) / n2) : v;
}

}  // namespace

void FirstPersonController::Register() {
  engine::Reflect<FirstPersonController>("FirstPersonController")
      .Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed)
      .Field("m_RunSpeed", &FirstPersonController::m_RunSpeed)
      .Field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten)
      .Field("m_JumpSpeed", &FirstPersonController::m_JumpSpeed)
      .Field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce)
      .Field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier)
      .Field("m_UseFovKick", &FirstPersonController::m_UseFovKick)
      .Field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob)
      .Field("m_StepInterval", &FirstPersonController::m_StepInterval)
      .Field("m_FootstepSounds", &FirstPersonController::m_FootstepSounds)
      .Field("m_JumpSound", &FirstPersonController::m_JumpSound)
      .Field("m_LandSound", &FirstPersonController::m_LandSound)
      .Routine("FovKickUp", &FirstPersonController::FovKickUp)
      .Routine("FovKickDown", &FirstPersonController::FovKickDown)
      .Routine("JumpBobCycle", &FirstPersonController::JumpBobCycle);
}

void FirstPersonController::OnEnable() {
  // The screen is measured once, when the controller first joins the game.
  if (sectionsTaken_) return;
  sectionsTaken_ = true;
  // Whole-number division: a 1920 by 1080 screen gives sections of 480 and 270 and a third of 640.
  // A later change of screen size does not alter them.
  const engine::Vec2 screen = engine::ScreenSize(world());
  xSectionSize = static_cast<int>(screen.x) / 4;
  ySectionSize = static_cast<int>(screen.y) / 4;
  xThirds = static_cast<int>(screen.x) / 3;
}

void FirstPersonController::Start() {
  m_CharacterController = engine::ComponentHandle<engine::CharacterController>(GetComponent<engine::CharacterController>());
  camera_ = engine::ComponentHandle<engine::Camera>(engine::Camera::Main(world()));
  gamePad = engine::ComponentHandle<ConfiguredJoystick>(GetComponent<ConfiguredJoystick>());
  if (engine::Camera* camera = camera_.Get()) {
    m_OriginalCameraPosition = camera->transform().localPosition();
    m_FovKick.Setup(camera);
    ApplyFieldOfView();
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_MouseLook.Init(transform(), camera->transform());
  }
  m_StepCycle = 0;
  m_NextStep = 0;
  m_Jumping = false;
  m_AudioSource = engine::ComponentHandle<engine::AudioSource>(GetComponent<engine::AudioSource>());
  if (engine::CharacterController* cc = controller()) {
    cc->OnHit.Subscribe(engine::ComponentHandle<FirstPersonController>(this), &FirstPersonController::OnControllerColliderHit);
  }
}

void FirstPersonController::OnDestroy() {
  if (engine::CharacterController* cc = controller()) cc->OnHit.Unsubscribe(this);
}

engine::CharacterController* FirstPersonController::controller() const { return m_CharacterController.Get(); }
engine::AudioSource* FirstPersonController::audio() const { return m_AudioSource.Get(); }

// --- every frame -------------------------------------------------------------------------

void FirstPersonController::Update() {
  RotateView();
  // A request stays until a grounded physics step makes the jump, paused or not.
  if (!m_Jump) {
    const auto* input = world().Service<engine::Input>();
    m_Jump = input && input->virtualInput().GetButtonDown("Jump");
  }
  engine::CharacterController* cc = controller();
  if (!cc) return;
  const bool grounded = cc->isGrounded();
  if (!m_PreviouslyGrounded && grounded) {
    // Stopped first so that a landing during an unfinished dip starts the dip over.
    StopRoutine("JumpBobCycle");
    m_JumpBob.Begin();
    StartRoutine("JumpBobCycle");
    PlayLandingSound();
    m_MoveDir.y = 0;
    m_Jumping = false;
  }
  // On the ground m_MoveDir.y holds the downward stick force; cleared here, the fall starts from
  // 0. A jump is left out because its upward speed must survive leaving the ground.
  if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;  // walked off an edge
  m_PreviouslyGrounded = grounded;
}

void FirstPersonController::RotateView() {
  if (time().timeScale == 0) return;
  const float s = LookSense(world());
  if (const ConfiguredJoystick* pad = gamePad.Get()) {
    const bool horizontal = pad->AxisValid(kLookHorizontal);
    const bool vertical = pad->AxisValid(kLookVertical);
    if (horizontal) yaw = LookDegrees(double(s) * 8 * double(pad->GetAxis(kLookHorizontal)));
    if (vertical) pitch = LookDegrees(double(s) * 8 * double(pad->GetAxis(kLookVertical)));
    // Per frame, not per second; and only with both look axes bound.
    if (horizontal && vertical) {
      PitchStep();
      YawStep();
    }
  }
  const auto* input = world().Service<engine::Input>();
  const int count = input ? input->touchCount() : 0;
  for (int i = 0; i < count; ++i) {
    const engine::Touch touch = input->GetTouch(i);
    if (!(touch.position.y > static_cast<float>(ySectionSize) && touch.position.x > static_cast<float>(xThirds))) continue;
    const double t = time().deltaTime;
    pitch = LookDegrees(-(double(touch.deltaPosition.y) * s * 12 * t));
    yaw = LookDegrees(double(touch.deltaPosition.x) * s * 12 * t);
    PitchStep();
    YawStep();
    break;  // the first look finger only
  }
}

// The view stops short of 80 degrees up and 60 down: a step that would cross is dropped.
void FirstPersonController::PitchStep() {
  engine::Camera* camera = camera_.Get();
  if (!camera) return;
  engine::Transform& t = camera->transform();
  const float a = t.eulerAngles().x;
  // Looking up counts down from 360. From 350 a pitch of -5 gives 345 and is applied; from 282 a
  // pitch of -3 gives 279, and from 58 a pitch of 3 gives 61, and both are dropped. The camera
  // takes the pitch and the body the yaw, so walking direction follows the yaw alone.
  if (a + pitch > 280 || a + pitch < 60) t.SetLocalRotation(t.localRotation() * engine::AngleAxis(pitch, engine::kRight));
}

void FirstPersonController::YawStep() {
  transform().SetLocalRotation(transform().localRotation() * engine::AngleAxis(yaw, engine::kUp));
}

// --- every physics step ------------------------------------------------------------------

void FirstPersonController::GetInput(float& speed) {
  float h = 0, v = 0;
  if (const InstantJoystick* stick = GetComponent<InstantJoystick>()) {
    h = stick->horizontal_left();
    v = stick->vertical_left();
  }
  const bool wasWalking = m_IsWalking;
  m_IsWalking = true;
  // A bound controller axis takes over from the stick on its axis, even while it rests at 0.
  if (const ConfiguredJoystick* pad = gamePad.Get()) {
    if (pad->AxisValid(kMoveHorizontal)) {
      h = pad->GetAxis(kMoveHorizontal);
      m_IsWalking = false;
    }
    if (pad->AxisValid(kMoveVertical)) {
      v = pad->GetAxis(kMoveVertical);
      m_IsWalking = false;
    }
  }
  speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
  m_Input = engine::Vec2(MoveAxis(h), MoveAxis(v));
  if (glm::dot(m_Input, m_Input) > 1) m_Input = glm::normalize(m_Input);

  const engine::CharacterController* cc = controller();
  if (m_IsWalking != wasWalking && m_UseFovKick && cc && cc->velocity() != engine::Vec3(0)) {
    StopAllRoutines();
    // A landing dip cut short here leaves the camera at its height, not stuck below it.
    m_JumpBob.Cancel();
    StartRoutine(m_IsWalking ? "FovKickDown" : "FovKickUp");
  }
}

void FirstPersonController::FixedUpdate() {
  float speed = 0;
  GetInput(speed);
  engine::CharacterController* cc = controller();
  if (!cc) return;

  const engine::Transform& t = transform();
  // The two settings shape only the direction, because the vector is brought to length 1 below.
  // With both at 1, a full diagonal weighs forward to sideways 2 to 1, about 27 degrees off
  // straight ahead.
  engine::Vec3 desired = t.forward() * (m_Input.y * Stored(world(), kForwardStickSetting)) +
                         t.right() * (m_Input.x * Stored(world(), kSidewaysStickSetting) * 0.5f);
  // Along the ground underfoot, at full speed whatever the size of the input.
  if (auto* physics = world().Service<engine::Physics>()) {
    engine::RaycastHit hit;
    if (physics->SphereCastDown(t.position(), cc->radius, cc->height / 2, hit, engine::kAllLayers))
      desired = ProjectOnPlane(desired, hit.normal);
  }
  const float length = glm::length(desired);
  // The threshold avoids dividing by a length of about zero when there is no input.
  desired = length > 0.00001f ? desired / length : engine::Vec3(0);
  // Only x and z are taken; y belongs to the ground and gravity code below. Straight up a 45
  // degree slope, a speed of 10 therefore gives about 7.07 horizontally.
  m_MoveDir.x = desired.x * speed;
  m_MoveDir.z = desired.z * speed;

  const float step = time().fixedDeltaTime;
  if (cc->isGrounded()) {
    // Set anew on each grounded step, so the downward push does not build up; a jump then
    // overwrites it.
    m_MoveDir.y = -m_StickToGroundForce;
    if (m_Jump) {
      m_MoveDir.y = m_JumpSpeed;
      PlayJumpSound();
      // Cleared only here, so one request makes one jump, and Update does not look for another
      // press until then.
      m_Jump = false;
      m_Jumping = true;
    }
  } else {
    const auto* physics = world().Service<engine::Physics>();
    const engine::Vec3 gravity = physics ? physics->gravity() : engine::Vec3(0, -9.81f, 0);
    // Adds a change of speed, which Move then turns into distance with a second factor of `step`.
    // With gravity -9.81, a multiplier of 2 and steps of 0.02 seconds, the vertical speed drops by
    // 0.3924 per airborne step.
    m_MoveDir += gravity * m_GravityMultiplier * step;
  }
  m_CollisionFlags = cc->Move(m_MoveDir * step);

  ProgressStepCycle(speed);
  UpdateCameraPosition(speed);
  m_MouseLook.UpdateCursorLock();
}

// Measures progress by speed, so faster movement brings footsteps closer together. If
// StepSpeedFactor gave 1, a velocity of 5 and a speed of 5 would add 0.2 per 0.02 second step, and
// an interval of 5 would pass in about 25 steps. Both movement and input are needed: sliding
// without input adds nothing.
void FirstPersonController::ProgressStepCycle(float speed) {
  const engine::CharacterController* cc = controller();
  if (!cc) return;
  const engine::Vec3 velocity = cc->velocity();
  if (velocity != engine::Vec3(0) && m_Input != engine::Vec2(0, 0)) {
    m_StepCycle += (glm::length(velocity) + speed * StepSpeedFactor()) * time().fixedDeltaTime;
  }
  if (!(m_StepCycle > m_NextStep)) return;
  // Set before the sound is tried, so a step that falls due in the air is used up silently.
  m_NextStep = m_StepCycle + m_StepInterval;
  PlayFootStepAudio();
}

// Never the clip just played: the one played is moved to slot 0, which the draw leaves out.
void FirstPersonController::PlayFootStepAudio() {
  const engine::CharacterController* cc = controller();
  engine::AudioSource* source = audio();
  if (!cc || !cc->isGrounded() || !source || m_FootstepSounds.empty()) return;
  const int count = static_cast<int>(m_FootstepSounds.size());
  // `n` indexes the list, so this relies on Range leaving out `count`. From A, B, C, D a draw of 2
  // plays C and leaves C, B, A, D, so the next draw is among B, A and D.
  const int n = count > 1 ? engine::GameRandom().Range(1, count) : 0;
  source->SetClip(m_FootstepSounds[size_t(n)]);
  source->PlayOneShot(m_FootstepSounds[size_t(n)]);
  std::swap(m_FootstepSounds[size_t(n)], m_FootstepSounds[0]);
}

void FirstPersonController::UpdateCameraPosition(float speed) {
  if (!m_UseHeadBob) return;
  engine::Camera* camera = camera_.Get();
  const engine::CharacterController* cc = controller();
  if (!camera || !cc) return;
  engine::Transform& ct = camera->transform();
  engine::Vec3 position;
  const engine::Vec3 velocity = cc->velocity();
  if (velocity != engine::Vec3(0) && cc->isGrounded()) {
    position = m_HeadBob.DoHeadBob(glm::length(velocity) + speed * StepSpeedFactor(), time().fixedDeltaTime);
    position.y -= m_JumpBob.Offset();
  } else {
    // Airborne or still, the camera keeps the sideways offset the bob left it with, and only its
    // height returns to rest, less any landing dip.
    position = ct.localPosition();
    position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
  }
  ct.SetLocalPosition(position);
}

void FirstPersonController::PlayJumpSound() {
  if (engine::AudioSource* source = audio()) {
    source->SetClip(m_JumpSound);
    source->Play();
  }
}

void FirstPersonController::PlayLandingSound() {
  if (engine::AudioSource* source = audio()) {
    source->SetClip(m_LandSound);
    source->Play();
  }
  // Replaces whatever remained of the step interval, so the next footstep comes half a unit of
  // m_StepCycle after landing.
  m_NextStep = m_StepCycle + 0.5f;
}

// A loose body walked into gets a tenth of the player's velocity as an impulse; one the player
// only stands on is left alone.
void FirstPersonController::OnControllerColliderHit(const engine::ControllerHit& hit) {
  // An exact comparison: contact below together with a side contact still pushes. At a velocity of
  // 5 the impulse is 0.5.
  if (m_CollisionFlags == engine::kCollidedBelow) return;
  engine::Rigidbody* body = hit.rigidbody;
  const engine::CharacterController* cc = controller();
  if (!body || body->isKinematic || !cc) return;
  body->AddForceAtPosition(cc->velocity() * 0.1f, hit.point, engine::ForceMode::Impulse);
}

// --- routines ----------------------------------------------------------------------------

void FirstPersonController::ApplyFieldOfView() {
  // Only a stored choice: without one the level's camera keeps its own field of view.
  const auto* prefs = world().Service<engine::Preferences>();
  if (!prefs || !prefs->HasKey(kFieldOfViewSetting.key)) return;
  const int fov = std::clamp(Stored(world(), kFieldOfViewSetting), kNarrowestFieldOfView, kWidestFieldOfView);
  m_FovKick.SetBase(float(fov));
}

bool FirstPersonController::FovKickUp() { return m_FovKick.StepUp(time().deltaTime); }
bool FirstPersonController::FovKickDown() { return m_FovKick.StepDown(time().deltaTime); }
// Advances only the dip's own state, by frame time; the camera moves when UpdateCameraPosition
// next reads Offset in a physics step, and not at all with m_UseHeadBob off.
bool FirstPersonController::JumpBobCycle() { return m_JumpBob.Step(time().deltaTime); }

}  // namespace yf
