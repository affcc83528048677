// The first-person controller on a real physics floor: looking with the controller and with
// swipes, moving with the touch stick and the controller, jumping, footsteps, the wider view
// while running, the head bob and landing dip, and pushes for loose bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/storage/preferences.h"
#include "engine/physics/physics_fixture.h"
#include "input/configured_joystick.h"
#include "input/first_person_controller.h"
#include "input/instant_joystick.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using yf::ButtonAxis;
using yf::ButtonInfo;

// A swipe or stick finger id, and where the stick finger lands (the left, low on the screen).
constexpr int kLookFinger = 7;
constexpr int kStickFinger = 8;
// On the 1280 x 720 screen this is left of the first third (about 427) and inside the bottom
// quarter (180), so a stick finger does not turn the view. The longest sideways push used here,
// 200 pixels, ends at x 400 and still stays left of that border.
constexpr Vec2 kStickCentre{200, 150};

// Sets up the world's services but no player: a test first stores the preferences it needs, then
// calls MakePlayer, and from there drives the player through scripted touches, buttons and axes,
// one Step at a time. Tests that loop over cases destroy the player and call MakePlayer again.
class FirstPersonTest : public yftest::PhysicsFixture {
 protected:
  // The reference has to be bound here, in the initialiser list; the world belongs to the base
  // class and already exists by then.
  FirstPersonTest() : input(engine::ScriptedInput::Install(world)) {
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    yf::ConfiguredJoystick::Register();
    yf::InstantJoystick::Register();
    yf::FirstPersonController::Register();
    world.AddService(std::make_unique<engine::Screen>(1280, 720));
    prefs = &world.AddService(std::make_unique<engine::Preferences>(nullptr));
    mixer = &world.AddService(std::make_unique<engine::AudioMixer>());
  }

  // The player standing with its feet at `feet`, on a floor unless told otherwise, and started.
  yf::FirstPersonController& MakePlayer(Vec3 feet = {0, 0, 0}, bool floor = true) {
    if (floor) Floor();
    player = Create("Player");
    player->tag = "Player";
    // The character's position lies one unit above its feet, so feet at height 0 put it at y = 1.
    player->transform().SetPosition(feet + Vec3(0, 1, 0));
    cc = player->AddComponent<engine::CharacterController>();
    player->AddComponent<engine::AudioSource>()->spatial = false;
    pad = player->AddComponent<yf::ConfiguredJoystick>();
    stick = player->AddComponent<yf::InstantJoystick>();
    fpc = player->AddComponent<yf::FirstPersonController>();
    // The four names differ so that a repeated clip can be told apart, and share a prefix so that
    // Played("footstep") finds them all.
    fpc->m_FootstepSounds = {"footstep1", "footstep2", "footstep3", "footstep4"};
    fpc->m_JumpSound = "jump";
    fpc->m_LandSound = "land";
    camera = Create("Main Camera", player);
    camera->transform().SetLocalPosition({0, 0.7f, 0});
    camera->AddComponent<engine::Camera>();
    // The controller starts in this step. Fields a test sets on the returned controller therefore
    // change after its start, while preferences stored before the call are already there for it.
    Step();
    return *fpc;
  }
  // Binds a controller action to a named axis of the test controller.
  void Bind(std::string_view action, const char* axis, float scaler = 1) {
    // The test controller is connected once, at the first binding; later bindings just replace the
    // action's entry.
    if (!controllerConnected) {
      input.ControllerConnected("Test Pad");
      controllerConnected = true;
    }
    pad->controls.Replace(action, ButtonInfo(ButtonAxis::Axis, yf::kNoKeyCode, axis, false, scaler));
  }
  // Takes the axis away while the controller stays connected; the action is then read from the
  // touch stick again.
  void Unbind(std::string_view action) {
    pad->controls.Replace(action, ButtonInfo(ButtonAxis::Axis, yf::kNoKeyCode, "", false, 1));
  }
  // A finger on the stick, pushed by `push` pixels from the point where it landed.
  void HoldStick(Vec2 push) {
    // The landing needs a frame of its own, because the stick measures its push from the point
    // where the finger came down. The finger stays down until the test lifts it.
    input.TouchDown(kStickFinger, kStickCentre);
    Step();
    input.TouchMove(kStickFinger, kStickCentre + push);
    Step();
  }
  // Lets the player settle on the floor.
  void Settle() { Step(10); }

  float Yaw() const { return player->transform().eulerAngles().y; }
  float Pitch() const { return camera->transform().eulerAngles().x; }
  Vec3 Position() const { return player->transform().position(); }
  // Leaves out the vertical part, so falling or being held to the ground does not count as walking
  // speed.
  float HorizontalSpeed() const { return glm::length(Vec2(cc->velocity().x, cc->velocity().z)); }
  // Gives the played clips whose names start with the prefix, in the order they were played.
  std::vector<std::string> Played(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : mixer->history()) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }

  // The world owns everything these members refer to. The player, its camera and its components
  // are replaced by each MakePlayer, and the old pointers must not be used once the player is
  // destroyed.
  engine::ScriptedInput& input;
  engine::Preferences* prefs = nullptr;
  engine::AudioMixer* mixer = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* camera = nullptr;
  engine::CharacterController* cc = nullptr;
  yf::ConfiguredJoystick* pad = nullptr;
  yf::InstantJoystick* stick = nullptr;
  yf::FirstPersonController* fpc = nullptr;
  bool controllerConnected = false;
};

// --- looking ---------------------------------------------------------------------------------

TEST_F(FirstPersonTest, TheControllerTurnsFourDegreesAFrameAtFullDeflection) {
  MakePlayer();
  Bind(yf::kLookHorizontal, "JoystickX");
  Bind(yf::kLookVertical, "JoystickY");
  input.SetAxis("JoystickX", 1);
  Step();
  EXPECT_NEAR(Yaw(), 4, 1e-3f);
  input.SetAxis("JoystickX", 0);
  input.SetAxis("JoystickY", 1);
  Step();
  EXPECT_NEAR(Yaw(), 4, 1e-3f);
  EXPECT_NEAR(Pitch(), 4, 1e-3f) << "positive tilts down";
  // Two more frames at full deflection add 4 degrees each: 4 + 2 * 4 = 12.
  Step(2);  // per frame, not per second
  EXPECT_NEAR(Pitch(), 12, 1e-3f);
}

// The controller looks when both look axes are bound; one alone is ignored, even for its own
// direction. Moving differs: there a single bound axis takes effect.
TEST_F(FirstPersonTest, OnlyOneLookAxisBoundTurnsNothing) {
  MakePlayer();
  Bind(yf::kLookHorizontal, "JoystickX");
  input.SetAxis("JoystickX", 1);
  Step(5);
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
  EXPECT_NEAR(Pitch(), 0, 1e-4f);
}

TEST_F(FirstPersonTest, ASwipeOfAHundredPixelsInOneFrameTurnsTenDegrees) {
  MakePlayer();
  input.TouchDown(kLookFinger, {900, 400});
  Step();
  EXPECT_NEAR(Yaw(), 0, 1e-4f) << "a finger that lands does not turn";
  input.TouchMove(kLookFinger, {1000, 400});
  Step();
  EXPECT_NEAR(Yaw(), 10, 1e-3f);
  input.TouchMove(kLookFinger, {1000, 500});  // up tilts the view up
  Step();
  // Angles are reported from 0 to 360, so ten degrees up reads as 360 - 10 = 350.
  EXPECT_NEAR(Pitch(), 350, 1e-3f);
}

// Extremes of every factor of a look step (the swipe, the stored sense, the pad's axis): the
// view stays a rotation, never NaN, whatever finite numbers come in.
TEST_F(FirstPersonTest, NoFiniteSwipeSenseOrAxisTurnsTheViewIntoNotANumber) {
  // The axis value goes to both look axes. A float ends near 3.4e38, so the ends of the second
  // swipe, 6e38 apart, already overflow to infinity when subtracted, before any sense is
  // multiplied in.
  struct Case {
    float sense;
    Vec2 from, to;
    float axis;
  } cases[] = {
      {1.0f, {900, 400}, {3e38f, 3e38f}, 0},                 // a swipe of 3e38 pixels
      {1.0f, {-3e38f, 400}, {3e38f, 400}, 0},                // one whose delta is past the float range
      {3.4e38f, {900, 400}, {1000, 500}, 0},                 // the largest stored sense
      {3.4e38f, {900, 400}, {900, 400}, 3e38f},              // and a pad axis set to 3e38
      {-3.4e38f, {900, 400}, {900, 400}, -3e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sense);
    // Stored before MakePlayer, so that the new player starts with it.
    prefs->SetFloat("lookSense", c.sense);
    MakePlayer();
    Bind(yf::kLookHorizontal, "JoystickX");
    Bind(yf::kLookVertical, "JoystickY");
    input.TouchDown(kLookFinger, c.from);
    Step();
    input.TouchMove(kLookFinger, c.to);
    input.SetAxis("JoystickX", c.axis);
    input.SetAxis("JoystickY", c.axis);
    Step(3);
    // The body carries the yaw and the camera the pitch, so a bad number in either look direction
    // shows in one of the two rotations.
    const engine::Quat body = player->transform().rotation(), view = camera->transform().rotation();
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(std::isfinite(body[i]) && std::isfinite(view[i])) << "component " << i;
    }
    EXPECT_TRUE(std::isfinite(Position().x) && std::isfinite(Position().y) && std::isfinite(Position().z));
    input.SetAxis("JoystickX", 0);
    input.SetAxis("JoystickY", 0);
    input.TouchUp(kLookFinger);
    world.Destroy(player);
    // MakePlayer lays a new floor for the next case, so the old one goes together with the player.
    world.Destroy(world.scene().FindByPath("Floor"));
    Step();
    controllerConnected = true;
  }
}

// A stick or pad axis far past its range moves at full speed, never at an infinite one.
TEST_F(FirstPersonTest, AMoveAxisFarPastItsRangeMovesAtFullSpeed) {
  MakePlayer();
  Settle();
  Bind(yf::kMoveHorizontal, "JoystickX");
  Bind(yf::kMoveVertical, "JoystickY");
  // Squaring 3e38 overflows a float, so dividing this input by its plainly computed length would
  // not give a usable direction.
  input.SetAxis("JoystickY", 3e38f);
  input.SetAxis("JoystickX", 3e38f);
  Step(10);
  EXPECT_TRUE(std::isfinite(Position().x) && std::isfinite(Position().z));
  EXPECT_NEAR(HorizontalSpeed(), fpc->m_RunSpeed, 0.05f * fpc->m_RunSpeed);
}

struct SenseCase {
  float lookSense;
  float yaw;  // after a 100 px swipe right and a full controller deflection right
};

TEST_F(FirstPersonTest, TheStoredLookSenseScalesStopsOrReversesBothLooks) {
  // The turn grows in proportion to the sense: 14 degrees at 0.5, so 28 at 1.0, none at 0, and 14
  // the other way at -0.5, which reads as 346.
  const SenseCase cases[] = {{0.5f, 14}, {1.0f, 28}, {0.0f, 0}, {-0.5f, 360 - 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lookSense);
    prefs->SetFloat("lookSense", c.lookSense);
    MakePlayer();
    Bind(yf::kLookHorizontal, "JoystickX");
    // Nothing moves this axis, but without its binding the controller's horizontal look would be
    // ignored too.
    Bind(yf::kLookVertical, "JoystickY");
    input.TouchDown(kLookFinger, {900, 400});
    Step();
    input.SetAxis("JoystickX", 1);
    input.TouchMove(kLookFinger, {1000, 400});
    Step();  // 4 (controller) + 10 (swipe) at 0.5
    EXPECT_NEAR(Yaw(), c.yaw, 1e-3f);
    input.SetAxis("JoystickX", 0);
    input.TouchUp(kLookFinger);
    world.Destroy(player);
    world.Destroy(world.scene().FindByPath("Floor"));
    Step();
    controllerConnected = true;
  }
}

struct PitchCase {
  float startDown;  // degrees the camera looks down (negative: up)
  float swipeDown;  // pixels the finger moves down in one frame
  float expected;   // the camera's pitch after, 0..360
};

TEST_F(FirstPersonTest, APitchStepThatWouldCrossALimitIsDroppedWhole) {
  // At lookSense 0.5 and 1/60 s a frame, 10 px of swipe is one degree.
  const PitchCase cases[] = {{55, 100, 55}, {55, 40, 59}, {59, 10, 59}, {-75, -60, 285},
                             {-75, -40, 281}, {0, -50, 355}, {-5, 60, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startDown << " + " << c.swipeDown);
    MakePlayer();
    camera->transform().SetLocalRotation(engine::AngleAxis(c.startDown, engine::kRight));
    input.TouchDown(kLookFinger, {900, 400});
    Step();
    // Screen y grows upwards, so a finger that moves down loses height.
    input.TouchMove(kLookFinger, {900, 400 - c.swipeDown});
    Step();
    EXPECT_NEAR(Pitch(), c.expected, 1e-2f);
    // The next case puts the same finger id down again, so it has to be lifted first.
    input.TouchUp(kLookFinger);
    world.Destroy(player);
    world.Destroy(world.scene().FindByPath("Floor"));
    Step();
  }
}

// Both fingers are inside the look region. The second moves 50 pixels left, so adding both up
// would give 10 - 5 = 5 degrees, and following the later finger would give -5.
TEST_F(FirstPersonTest, OnlyTheLowerTouchIndexLooks) {
  MakePlayer();
  input.TouchDown(kLookFinger, {900, 400});
  input.TouchDown(kLookFinger + 10, {1100, 600});
  Step();
  input.TouchMove(kLookFinger, {1000, 400});
  input.TouchMove(kLookFinger + 10, {1050, 600});
  Step();
  EXPECT_NEAR(Yaw(), 10, 1e-3f);
}

TEST_F(FirstPersonTest, TouchesOutsideTheLookRegionDoNotLook) {
  MakePlayer();
  // Left of the first third, and in the bottom quarter.
  input.TouchDown(kLookFinger, {420, 400});
  // 170 lies just under the quarter line at 720 / 4 = 180, and the finger stays under it when it
  // moves to 175. Its 100 pixels to the right would otherwise turn the view by ten degrees.
  input.TouchDown(kLookFinger + 1, {900, 170});
  Step();
  input.TouchMove(kLookFinger, {380, 400});
  input.TouchMove(kLookFinger + 1, {1000, 175});
  Step();
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
}

// The two touch regions overlap here: one finger drives the stick and the view. Its 40 pixels are
// half of the stick's 80-pixel reach, hence 0.5, and also 4 degrees of look.
TEST_F(FirstPersonTest, AStickTouchRightOfTheFirstThirdAlsoTurnsTheView) {
  MakePlayer();
  Settle();
  input.TouchDown(kStickFinger, {500, 400});
  Step();
  input.TouchMove(kStickFinger, {540, 400});
  Step();
  EXPECT_FLOAT_EQ(stick->horizontal_left(), 0.5f);
  EXPECT_NEAR(Yaw(), 4, 1e-3f);
}

TEST_F(FirstPersonTest, NothingTurnsWhilePausedButAJumpCanStillBeAskedFor) {
  MakePlayer();
  Settle();
  Bind(yf::kLookHorizontal, "JoystickX");
  Bind(yf::kLookVertical, "JoystickY");
  // Frames go on at time scale 0, so input is still read. The jump request is kept in m_Jump until
  // the player can leave the ground.
  world.SetTimeScale(0);
  input.SetAxis("JoystickX", 1);
  input.TouchDown(kLookFinger, {900, 400});
  Step();
  input.TouchMove(kLookFinger, {1000, 400});
  input.VirtualButtonDown("Jump");
  Step();
  EXPECT_NEAR(Yaw(), 0, 1e-4f);
  EXPECT_TRUE(fpc->m_Jump);
}

// --- moving ----------------------------------------------------------------------------------

TEST_F(FirstPersonTest, AnyStickInputMovesAtFullWalkingSpeedAndNoneStops) {
  // From a single pixel to well past the stick's 80-pixel reach: the push gives the direction, and
  // its size does not change the speed.
  for (const float push : {1.0f, 20.0f, 80.0f, 200.0f}) {
    SCOPED_TRACE(push);
    MakePlayer();
    Settle();
    HoldStick({push, 0});
    Step(5);
    EXPECT_NEAR(HorizontalSpeed(), fpc->m_WalkSpeed, 1e-3f);
    EXPECT_GT(cc->velocity().x, 0);
    EXPECT_TRUE(fpc->m_IsWalking);
    // The finger stays down at the point where it landed, so it is the zero reading that stops the
    // player, not the lifting of the finger.
    input.TouchMove(kStickFinger, kStickCentre);  // back to the centre: (0, 0)
    Step(3);
    EXPECT_NEAR(HorizontalSpeed(), 0, 1e-4f);
    input.TouchUp(kStickFinger);
    world.Destroy(player);
    world.Destroy(world.scene().FindByPath("Floor"));
    Step();
  }
}

TEST_F(FirstPersonTest, SidewaysInputWeighsAQuarterOfForwardInput) {
  MakePlayer();
  Settle();
  HoldStick({80, 80});
  Step(5);
  const Vec3 v = cc->velocity();
  // Equal pushes give the direction (0.25, 1). It is then brought to walking speed as a whole, so
  // the sideways part shrinks without slowing the player.
  EXPECT_NEAR(v.x / v.z, 0.25f, 1e-3f);
  EXPECT_NEAR(HorizontalSpeed(), fpc->m_WalkSpeed, 1e-3f);
}

TEST_F(FirstPersonTest, MovementFollowsTheWayTheBodyFaces) {
  MakePlayer();
  Settle();
  // A quarter turn about the up axis makes the body's forward, +z, point along the world's +x, the
  // axis in which the velocity is then checked.
  player->transform().SetLocalRotation(engine::AngleAxis(90, engine::kUp));
  HoldStick({0, 80});
  Step(5);
  EXPECT_NEAR(cc->velocity().x, fpc->m_WalkSpeed, 1e-3f);
  EXPECT_NEAR(cc->velocity().z, 0, 1e-3f);
}

// What counts is that the axes are bound, not that they are deflected: a bound axis at rest reads
// 0 and replaces the stick's value.
TEST_F(FirstPersonTest, BoundMoveAxesAtRestHoldThePlayerStillWhileTheStickIsPushed) {
  MakePlayer();
  Settle();
  Bind(yf::kMoveHorizontal, "3rdAxis");
  Bind(yf::kMoveVertical, "4thAxis");
  HoldStick({80, 80});
  const Vec3 before = Position();
  Step(20);
  EXPECT_NEAR(Position().x, before.x, 1e-4f);
  EXPECT_NEAR(Position().z, before.z, 1e-4f);
  EXPECT_FALSE(fpc->m_IsWalking);
  input.SetAxis("4thAxis", 0.3f);  // the controller moves at running speed, whatever its deflection
  Step(5);
  EXPECT_NEAR(HorizontalSpeed(), fpc->m_RunSpeed, 1e-3f);
  EXPECT_GT(cc->velocity().z, 0);
}

// The vertical axis stays at 0 and the stick supplies the sideways part, yet the speed is the
// running one: a single bound move axis is enough to put the player in that speed class.
TEST_F(FirstPersonTest, OneBoundMoveAxisTakesOverOnlyItsOwnAxis) {
  MakePlayer();
  Settle();
  Bind(yf::kMoveVertical, "4thAxis");
  HoldStick({80, 0});
  Step(5);
  EXPECT_NEAR(HorizontalSpeed(), fpc->m_RunSpeed, 1e-3f);
  EXPECT_GT(cc->velocity().x, 0) << "the stick still moves sideways";
}

// --- jumping ---------------------------------------------------------------------------------

TEST_F(FirstPersonTest, AJumpOnTheGroundRisesAndLands) {
  MakePlayer();
  Settle();
  const float ground = Position().y;
  // Settling on the floor may already have played sounds; the list compared at the end must hold
  // this jump alone.
  mixer->ClearHistory();
  input.VirtualButtonDown("Jump");
  Step();
  input.VirtualButtonUp("Jump");
  float top = ground;
  bool airborne = false;
  // Two seconds at 60 frames a second, long enough for the rise, the fall and the landing.
  for (int i = 0; i < 120; ++i) {
    Step();
    top = std::max(top, Position().y);
    airborne = airborne || fpc->m_Jumping;
  }
  EXPECT_TRUE(airborne);
  EXPECT_GT(top, ground + 1.0f);
  EXPECT_NEAR(Position().y, ground, 0.05f);
  EXPECT_FALSE(fpc->m_Jumping);
  EXPECT_EQ(mixer->history(), (std::vector<std::string>{"jump", "land"}));
}

TEST_F(FirstPersonTest, AJumpAskedForInTheAirHappensOnLanding) {
  // Feet three units above the floor, which leaves time to press and release the button before
  // landing.
  MakePlayer({0, 3, 0});
  Step();
  ASSERT_FALSE(cc->isGrounded());
  input.VirtualButtonDown("Jump");
  Step();
  input.VirtualButtonUp("Jump");
  Step();
  EXPECT_TRUE(fpc->m_Jump) << "the request waits";
  EXPECT_FALSE(fpc->m_Jumping);
  int frames = 0;
  // The limit of 200 frames turns a lost request into a failed assertion instead of an endless
  // loop.
  while (!fpc->m_Jumping && frames < 200) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(fpc->m_Jumping) << "jumped once down";
  EXPECT_FALSE(fpc->m_Jump);
  const float lowest = Position().y;
  Step(10);
  EXPECT_GT(Position().y, lowest + 0.5f);
  // The landing has to be handled before the waiting jump, so the last two sounds come in this
  // order.
  const auto played = mixer->history();
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played[played.size() - 2], "land");
  EXPECT_EQ(played.back(), "jump");
}

// --- footsteps, head bob, landing dip, field of view -----------------------------------------

TEST_F(FirstPersonTest, FootstepsNeverRepeatTheClipJustPlayed) {
  MakePlayer();
  // Walking adds about ten to the step cycle a second, so an interval of 1 brings many footsteps
  // in six seconds, enough to hear every clip.
  fpc->m_StepInterval = 1;
  Settle();
  HoldStick({0, 80});
  StepSeconds(6);
  const auto steps = Played("footstep");
  ASSERT_GE(steps.size(), 20u);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << i;
  std::vector<std::string> distinct = steps;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // All four clips turn up, so the repeats are not avoided by merely swapping between two of them.
  EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(FirstPersonTest, RunningLengthensTheStepCycle) {
  // The step cycle grows by the speed plus the input's speed class times the step factor: 1
  // walking, m_RunstepLenghten running, so running steps are longer for their speed.
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "walking");
    MakePlayer();
    fpc->m_RunstepLenghten = 0.25f;
    Settle();
    if (running) {
      Bind(yf::kMoveVertical, "4thAxis");
      input.SetAxis("4thAxis", 1);
      Step(30);
    } else {
      HoldStick({0, 80});
      Step(30);
    }
    const float speed = running ? fpc->m_RunSpeed : fpc->m_WalkSpeed;
    ASSERT_NEAR(HorizontalSpeed(), speed, 0.05f);
    // Measured once the speed is steady, so the start of the movement does not blur the rate.
    const float from = fpc->m_StepCycle;
    StepSeconds(4);
    const float factor = running ? fpc->m_RunstepLenghten : 1.0f;
    // Walking adds the speed twice a second, once for the velocity and once for the input. Running
    // adds it 1 + 0.25 times, so each step covers more ground: interval / 1.25 instead of interval
    // / 2.
    EXPECT_NEAR((fpc->m_StepCycle - from) / 4, speed + speed * factor, 0.3f);
    input.TouchUp(kStickFinger);
    world.Destroy(player);
    Step();
  }
}

TEST_F(FirstPersonTest, AFootstepFollowsALandingHalfAStepCycleLater) {
  MakePlayer();
  fpc->m_StepInterval = 50;  // without the landing, the next step would come five seconds on
  Settle();
  HoldStick({0, 80});
  StepSeconds(1);
  ASSERT_EQ(Played("footstep").size(), 1u);
  mixer->ClearHistory();
  input.VirtualButtonDown("Jump");
  Step();
  input.VirtualButtonUp("Jump");
  // Stops at the landing itself, because the wait below is counted from there.
  for (int i = 0; i < 180 && Played("land").empty(); ++i) Step();
  ASSERT_EQ(mixer->history(), (std::vector<std::string>{"jump", "land"}));
  // Half a step is 0.5 of the cycle, or 0.05 seconds at ten a second. The 0.2 seconds leave room
  // for that and are far short of the five seconds of a full interval.
  StepSeconds(0.2);  // half a step cycle at ten a second, and a physics step
  EXPECT_EQ(Played("footstep").size(), 1u);
}

TEST_F(FirstPersonTest, WithoutFootstepClipsWalkingIsSilent) {
  MakePlayer();
  fpc->m_FootstepSounds.clear();
  fpc->m_StepInterval = 0.5f;
  Settle();
  mixer->ClearHistory();
  HoldStick({0, 80});
  StepSeconds(2);
  // At an interval of 0.5, a cycle past 10 means that many footsteps fell due, so the silence
  // comes from the empty clip list and not from standing still.
  EXPECT_GT(fpc->m_StepCycle, 10) << "it walked";
  EXPECT_TRUE(mixer->history().empty());
}

TEST_F(FirstPersonTest, NoFootstepsWhileStandingOrInTheAir) {
  // Twenty units up, the player is still far from the floor after half a second of falling,
  // although the stick is held.
  MakePlayer({0, 20, 0});
  fpc->m_StepInterval = 0.2f;
  HoldStick({0, 80});
  Step(30);  // falling, stick held
  EXPECT_TRUE(Played("footstep").empty());
}

TEST_F(FirstPersonTest, TheHeadBobsWhileWalkingAndSettlesWhenStopped) {
  MakePlayer();
  Settle();
  HoldStick({0, 80});
  // Both start outside the camera's possible heights, so the first frame replaces them.
  float low = 10, high = -10;
  for (int i = 0; i < 90; ++i) {
    Step();
    low = std::min(low, camera->transform().localPosition().y);
    high = std::max(high, camera->transform().localPosition().y);
  }
  EXPECT_GT(high - low, 0.05f);
  input.TouchUp(kStickFinger);
  Step(10);
  // The bob has to return to the local height MakePlayer gave the camera; an offset left behind
  // would add up over several walks.
  EXPECT_NEAR(camera->transform().localPosition().y, 0.7f, 1e-4f);
}

TEST_F(FirstPersonTest, LandingDipsTheViewAndBringsItBack) {
  MakePlayer({0, 1, 0});
  float lowest = 10;
  // One second covers the short fall, the dip and the way back, so the last height is the resting
  // one.
  for (int i = 0; i < 60; ++i) {
    Step();
    lowest = std::min(lowest, camera->transform().localPosition().y);
  }
  EXPECT_LT(lowest, 0.7f - 0.05f);
  EXPECT_NEAR(camera->transform().localPosition().y, 0.7f, 1e-4f);
}

TEST_F(FirstPersonTest, TheViewWidensWhenRunningStartsWhileMovingAndNarrowsBack) {
  MakePlayer();
  auto* cam = camera->GetComponent<engine::Camera>();
  Settle();
  HoldStick({0, 80});
  Step(5);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
  Bind(yf::kMoveVertical, "4thAxis");  // controller input: the speed class changes
  input.SetAxis("4thAxis", 1);
  Step(3);
  // Three frames in, the view has begun to widen; the full increase is checked after two seconds.
  EXPECT_GT(cam->fieldOfView, 60);
  StepSeconds(2);
  EXPECT_NEAR(cam->fieldOfView, 60 + fpc->m_FovKick.fovIncrease, 1e-3f);
  Unbind(yf::kMoveVertical);  // back to the stick: walking
  StepSeconds(2);
  EXPECT_NEAR(cam->fieldOfView, 60, 1e-3f);
  // With no time to widen or narrow in, the whole kick comes and goes in a frame.
  fpc->m_FovKick.timeToIncrease = 0;
  fpc->m_FovKick.timeToDecrease = 0;
  Bind(yf::kMoveVertical, "4thAxis");
  Step(2);
  EXPECT_NEAR(cam->fieldOfView, 60 + fpc->m_FovKick.fovIncrease, 1e-3f);
  Unbind(yf::kMoveVertical);
  Step(2);
  EXPECT_NEAR(cam->fieldOfView, 60, 1e-3f);
}

TEST_F(FirstPersonTest, NoKickWhenTheSpeedClassChangesStandingStillOrWithTheKickOff) {
  MakePlayer();
  auto* cam = camera->GetComponent<engine::Camera>();
  Settle();
  // The binding alone changes the speed class to running while the axis rests at 0, so the player
  // does not move and no kick may start.
  Bind(yf::kMoveVertical, "4thAxis");
  StepSeconds(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60) << "standing still";
  Unbind(yf::kMoveVertical);
  // This frame sees the class go back to walking, so the binding below is a real change again,
  // this time while moving and with the kick switched off.
  Step();
  fpc->m_UseFovKick = false;
  HoldStick({0, 80});
  Bind(yf::kMoveVertical, "4thAxis");
  input.SetAxis("4thAxis", 1);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60) << "kick off";
}

// --- pushing ---------------------------------------------------------------------------------

TEST_F(FirstPersonTest, ABodyWalkedIntoIsPushedWithATenthOfThePlayersVelocity) {
  MakePlayer();
  Settle();
  // The crate's underside is at 0.5 and gravity is off below, so it hangs clear of the floor and
  // no friction eats into the push.
  engine::GameObject* crate = Box("Crate", {0, 1, 2.5f}, {1, 1, 1});
  auto* body = crate->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  body->mass = 2;
  HoldStick({0, 80});
  // The push carries the velocity of the player's move before the one that touched.
  Vec3 first{0}, pushedWith{0};
  for (int i = 0; i < 120 && first == Vec3(0); ++i) {
    // Read before the step, since the velocity afterwards may already be that of a player held
    // back by the crate.
    pushedWith = cc->velocity();
    Step();
    first = body->velocity();
  }
  ASSERT_GT(pushedWith.z, 1.0f);
  // The push is an impulse, so the mass divides it: at 5 units a second and a mass of 2, the crate
  // gets 0.1 * 5 / 2 = 0.25.
  EXPECT_NEAR(first.z, 0.1f * pushedWith.z / body->mass, 1e-3f);
  EXPECT_NEAR(first.x, 0, 1e-3f);
  EXPECT_NEAR(first.y, 0, 1e-3f);
  Step(30);
  EXPECT_GT(crate->transform().position().z, 2.6f) << "walking on keeps pushing";
}

TEST_F(FirstPersonTest, ABodyOnlyStoodOnIsNotPushed) {
  // A loose raft floating in the air, the player walking along its top.
  engine::GameObject* raft = Box("Raft", {0, -0.5f, 0}, {10, 1, 10});
  auto* body = raft->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  // No floor is laid, so the raft, whose top is at height 0, is what carries the player.
  MakePlayer({0, 0, -2}, false);
  Settle();
  ASSERT_TRUE(cc->isGrounded());
  HoldStick({0, 80});
  Step(30);
  EXPECT_GT(Position().z, -1.0f) << "the player walked";
  // With gravity off, even a small push down or along would leave the raft with a speed that shows
  // here.
  EXPECT_LT(glm::length(body->velocity()), 1e-4f);
}

TEST_F(FirstPersonTest, KinematicBodiesAndStaticCollidersAreNotPushed) {
  MakePlayer();
  Settle();
  engine::GameObject* door = Box("Door", {0, 1, 2.5f}, {2, 2, 0.5f});
  auto* body = door->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  Box("Wall", {3, 1, 0}, {0.5f, 2, 4});
  // Mostly forward with a quarter sideways: the player meets the door's near face at z = 2.25
  // while still within its width.
  HoldStick({80, 80});
  Step(60);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_NEAR(door->transform().position().z, 2.5f, 1e-4f);
}

}  // namespace

// --- the player's field-of-view setting ------------------------------------------------------

namespace {

struct FieldOfViewCase {
  const char* name;
  int stored;  // -1: nothing stored
  float expected;
};

// The fixture is already a gtest test class, so the parameter comes in through the interface;
// TestWithParam would add a second test base.
class FieldOfViewSettingTest : public FirstPersonTest, public ::testing::WithParamInterface<FieldOfViewCase> {};

TEST_P(FieldOfViewSettingTest, TheStoredFieldOfViewIsTheCamerasRestingViewKeptInsideItsRange) {
  // With -1 the key is not written at all, which differs from storing a value that is too small:
  // the latter is raised to 60.
  if (GetParam().stored >= 0) prefs->SetInt("FieldOfView", GetParam().stored);
  MakePlayer();
  EXPECT_FLOAT_EQ(camera->GetComponent<engine::Camera>()->fieldOfView, GetParam().expected);
}

// The range runs from 60 to 110: 200 comes down to 110 and 10 goes up to 60, while both ends can
// be used.
INSTANTIATE_TEST_SUITE_P(Stored, FieldOfViewSettingTest,
                         ::testing::Values(FieldOfViewCase{"NothingStoredKeepsTheLevelsCamera", -1, 60},
                                           FieldOfViewCase{"Wide", 90, 90}, FieldOfViewCase{"Widest", 110, 110},
                                           FieldOfViewCase{"TooWide", 200, 110}, FieldOfViewCase{"TooNarrow", 10, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPersonTest, TheRunningKickWidensFromTheSettingAndAChangeAppliesAtOnce) {
  prefs->SetInt("FieldOfView", 90);
  MakePlayer();
  auto* cam = camera->GetComponent<engine::Camera>();
  Settle();
  HoldStick({0, 80});
  Step(5);
  Bind(yf::kMoveVertical, "4thAxis");
  input.SetAxis("4thAxis", 1);
  StepSeconds(2);
  EXPECT_NEAR(cam->fieldOfView, 90 + fpc->m_FovKick.fovIncrease, 1e-3f);
  prefs->SetInt("FieldOfView", 100);  // changed while running: the kick stays on the new base
  fpc->ApplyFieldOfView();
  // No step lies between the change and this check, so the call itself has to move the camera,
  // from 90 plus the kick to 100 plus the kick.
  EXPECT_NEAR(cam->fieldOfView, 100 + fpc->m_FovKick.fovIncrease, 1e-3f);
  Unbind(yf::kMoveVertical);
  StepSeconds(2);
  // Narrowing ends at the new setting; a resting view remembered from the start of the kick would
  // end at 90.
  EXPECT_NEAR(cam->fieldOfView, 100, 1e-3f);
}

}  // namespace
