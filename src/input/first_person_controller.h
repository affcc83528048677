#pragma once
// The first-person controller: turns the touch stick, swipes on the right of the screen, a
// configured controller and the on-screen jump button into movement and view rotation. The body
// turns left and right, the camera alone tilts up and down. Movement runs in physics steps
// through the character controller, with gravity, sticking to the ground, jumps, footsteps, a
// head bob, a dip of the view on landing, a wider view while running, and pushes for loose
// bodies that the player walks into.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "input/fov_kick.h"
#include "input/head_bob.h"
#include "input/landing_dip.h"
#include "input/mouse_look.h"

namespace engine {
class AudioSource;
class Camera;
class CharacterController;
struct ControllerHit;
}  // namespace engine

namespace yf {

class ConfiguredJoystick;
class InstantJoystick;

class FirstPersonController : public engine::Component {
 public:
  static void Register();

  // Tuning.
  float m_WalkSpeed = 5;           // units per second with touch input
  float m_RunSpeed = 10;           // units per second with controller input
  float m_RunstepLenghten = 0.7f;  // factor on the speed term of the step cycle while running
  float m_JumpSpeed = 10;          // upward speed of a jump
  float m_StickToGroundForce = 10;  // downward speed while grounded
  float m_GravityMultiplier = 2;   // on the physics gravity while airborne
  MouseLook m_MouseLook;
  bool m_UseFovKick = true;
  FovKick m_FovKick;
  bool m_UseHeadBob = true;
  HeadBob m_HeadBob;
  LandingDip m_JumpBob;
  float m_StepInterval = 5;  // step-cycle distance between footsteps; the head bob's too
  std::vector<std::string> m_FootstepSounds;  // clip names, at least two
  std::string m_JumpSound;
  std::string m_LandSound;

  // Run-time state, readable for tests and tools.
  bool m_IsWalking = false;
  bool m_Jump = false;      // a jump asked for and not yet made
  bool m_Jumping = false;   // in the air because of a jump
  float m_YRotation = 0;    // unused
  engine::Vec2 m_Input{0, 0};
  engine::Vec3 m_MoveDir{0, 0, 0};
  int m_CollisionFlags = 0;
  bool m_PreviouslyGrounded = false;
  engine::Vec3 m_OriginalCameraPosition{0};
  float m_StepCycle = 0;
  float m_NextStep = 0;
  // Look steps of the current frame, degrees.
  float pitch = 1;
  float yaw = 1;

  // Screen sections, taken once when the controller first joins the game.
  int xSectionSize = 0;  // width / 4
  int ySectionSize = 0;  // height / 4
  int xThirds = 0;       // width / 3

  engine::Camera* m_Camera() const { return camera_.Get(); }

  void OnEnable();
  void Start();
  void Update();
  void FixedUpdate();
  void OnDestroy();

  // The stored field-of-view setting becomes the camera's resting view (the kick widens from
  // it); at start, and at once when the setting changes.
  void ApplyFieldOfView();

 private:
  void RotateView();
  void PitchStep();
  void YawStep();
  void GetInput(float& speed);
  void ProgressStepCycle(float speed);
  void PlayFootStepAudio();
  void UpdateCameraPosition(float speed);
  void PlayJumpSound();
  void PlayLandingSound();
  void OnControllerColliderHit(const engine::ControllerHit& hit);
  float StepSpeedFactor() const { return m_IsWalking ? 1.0f : m_RunstepLenghten; }

  // Routines.
  bool FovKickUp();
  bool FovKickDown();
  bool JumpBobCycle();

  engine::CharacterController* controller() const;
  engine::AudioSource* audio() const;

  engine::ComponentHandle<engine::Camera> camera_;
  engine::ComponentHandle<engine::CharacterController> m_CharacterController;
  engine::ComponentHandle<engine::AudioSource> m_AudioSource;
  engine::ComponentHandle<ConfiguredJoystick> gamePad;
  bool sectionsTaken_ = false;
};

}  // namespace yf
