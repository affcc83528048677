/*
 * Moves and turns one enemy unit each frame, choosing between guarding, rising, wandering and
 * hunting by flags that its methods share. Start fills the component handles, rolls whether the
 * unit is a seeker and sets the attack check repeating; Update then runs velocity, steering and
 * the central part in that order while a target exists. A unit with a navigation agent is moved by
 * the destinations that steering sets, while a flyer is turned by steering and pushed along its
 * forward axis by the velocity step. Hits, waking and thawing act mainly by changing the flags,
 * which the next frame reads.
 */
#include "enemies/ai_unit.h"

#include <algorithm>

#include "combat/object_groups.h"
#include "enemies/helper.h"
#include "enemies/unit_outline.h"
#include "enemies/wander.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "player/custom_player.h"

namespace yf {
namespace {

constexpr float kFirstCheckMin = 2, kFirstCheckMax = 4;  // seconds to the first attack check
constexpr float kRiseHeight = 4;        // a woken flyer climbs until this height
constexpr float kRiseSpeed = 1;         // units per second
constexpr float kWanderReached = 15;    // a wander goal this near is replaced
constexpr float kWanderBounds = 220;    // a flyer outside ±this in x or z picks a new goal
constexpr float kFlyerNotices = 5;      // a wandering flyer hunts a target this near
constexpr float kHoverAboveTarget = 4;  // hunting flyers keep this far above the player

bool OutsideArena(engine::Vec3 p) {
  return p.x < -kWanderBounds || p.x > kWanderBounds || p.z < -kWanderBounds || p.z > kWanderBounds;
}

}  // namespace

void AIUnit::Start() {
  OutlineUnit(gameObject());
  if (gaurdMode) SetActiveAll(activateObjects, false);
  // With the default of 90, rolls 91 to 99 pass, so about 9 units in 100 become seekers; at 99 or
  // more none does.
  seekMode = engine::GameRandom().Range(0, 100) > gaurdProbability;
  agent = GetComponent<engine::NavAgent>();
  body = GetComponent<engine::Rigidbody>();
  audio = GetComponent<engine::AudioSource>();
  target = world().FindWithTag("Player");
  if (engine::GameObject* t = target.Get()) {
    targetPlayer = t->GetComponent<CustomPlayer>();
    targetBody = t->GetComponent<engine::Rigidbody>();
    targetAgent = t->GetComponent<engine::NavAgent>();
  }
  InvokeRepeating("HandleFiring", engine::GameRandom().Range(kFirstCheckMin, kFirstCheckMax), rateOfFire);
  // A guard stays put here, because RandomMove returns at once while gaurdMode is set.
  if (!seekMode) RandomMove();
}

void AIUnit::Update() {
  if (frozen) return;
  // The three steps read the target's position without testing the handle, so they must stay
  // behind this check.
  if (target) {
    HandleVelocity();
    HandleSteering();
    HandleCentralRotator();
  } else {
    StandStill();
  }
  if (gaurdMode) {
    if (engine::Rigidbody* b = body.Get()) b->Sleep();
  }
}

void AIUnit::StandStill() {
  if (engine::NavAgent* a = agent.Get()) {
    // Its own position as destination ends the walk; otherwise the agent would keep heading for
    // the last goal it was given.
    a->SetDestination(transform().position());
  } else if (engine::Rigidbody* b = body.Get()) {
    b->SetVelocity(engine::Vec3(0));
  }
  SetPauseWalk(true);
}

void AIUnit::RandomMove() {
  if (gaurdMode) return;
  randomLocation = RandomWanderGoal(transform().position().y, bool(agent));
  randomMove = true;
}

float AIUnit::SpeedLaw() const {
  // The running game clock, not the frame delta: a flyer is at full speed a few seconds into
  // the game and stays there.
  const float current = body ? glm::length(body->velocity()) : 0.0f;
  const float clock = float(time().gameTime);
  // With acceleration 2 and speed 4, a flyer at rest gets 2 at one second on the clock and the
  // full 4 from two seconds on. speed must not be negative, since clamp needs its lower bound no
  // higher than its upper.
  return std::clamp(current + acceleration * clock, -speed, speed);
}

void AIUnit::HandleVelocity() {
  if (agent || gaurdMode) return;
  engine::Rigidbody* b = body.Get();
  if (!b) return;
  const engine::Vec3 position = transform().position();
  // Rising comes before wandering and hunting, so a woken flyer does neither until it has reached
  // the height and stopped.
  if (riseMode) {
    if (position.y < kRiseHeight) {
      b->SetVelocity(transform().up() * kRiseSpeed);
    } else {
      riseMode = false;
      b->SetVelocity(engine::Vec3(0));
    }
    return;
  }
  const float d = DistanceToTarget();
  if (randomMove) {
    const float s = SpeedLaw();
    if (OutsideArena(position) || engine::Distance(position, randomLocation) < kWanderReached) RandomMove();
    // Tested after the new goal is picked, because RandomMove sets randomMove again and would undo
    // the notice.
    if (d < kFlyerNotices) randomMove = false;
    b->SetVelocity(transform().forward() * s);
    return;
  }
  if (d < standoffDistance) {
    b->SetVelocity(engine::Vec3(0));
    SetPauseWalk(true);
    return;
  }
  // A non-seeker this far away gets no new velocity, so its body keeps the one it had.
  if (!seekMode && d >= nonSeekDistance) return;
  b->SetVelocity(transform().forward() * SpeedLaw());
}

void AIUnit::HandleSteering() {
  if (gaurdMode) return;
  const engine::Vec3 position = transform().position();
  const engine::Vec3 targetPosition = target->transform().position();
  const engine::Vec3 meeting =
      Helper::FirstOrderIntercept(position, MyVelocity(), GetMySpeed(), targetPosition, TargetVelocity());
  const float d = engine::Distance(position, targetPosition);

  if (engine::NavAgent* a = agent.Get()) {
    if (randomMove) {
      if (engine::Distance(position, randomLocation) < kWanderReached) {
        RandomMove();
      } else {
        a->SetDestination(randomLocation);
        SetPauseWalk(false);
      }
      // A walker gives up wandering at nonSeekDistance (20 by default), much farther out than a
      // flyer, and heads for the player from the next frame.
      if (d < nonSeekDistance) randomMove = false;
    } else if (d > standoffDistance) {
      a->SetDestination(meeting);
      SetPauseWalk(false);
    } else if (seekMode || d < nonSeekDistance) {
      a->SetDestination(position);
      SetPauseWalk(true);
    }
    return;
  }

  engine::Vec3 goal = randomMove ? randomLocation : meeting;
  if (!randomMove && (seekMode || d < nonSeekDistance)) {
    // The meeting point gives only x and z; the height comes from the player, so a player at y 1
    // puts the goal at y 5.
    goal = targetPlayer ? engine::Vec3(meeting.x, targetPosition.y + kHoverAboveTarget, meeting.z) : targetPosition;
  }
  direction = engine::SafeNormalize(goal - position);
  lookRotation = engine::LookRotation(direction, engine::kUp);
  // Turns by a share of the remaining angle: at 0.02 s and rotationSpeed 2 that is 4 % per frame,
  // so the turn slows as it nears the goal.
  transform().SetRotation(engine::Slerp(transform().rotation(), lookRotation, time().deltaTime * rotationSpeed));
}

void AIUnit::HandleCentralRotator() {
  if (gaurdMode) return;
  engine::GameObject* part = centralRotator.Get();
  if (!part) return;
  if (!seekMode && DistanceToTarget() >= nonSeekDistance) return;
  engine::Transform& t = part->transform();
  // Aims at where the target is now, not at the meeting point, and measures from the part itself,
  // which may sit away from the unit's centre.
  direction = engine::SafeNormalize(target->transform().position() - t.position());
  lookRotation = engine::LookRotation(direction, engine::kUp);
  t.SetRotation(engine::Slerp(t.rotation(), lookRotation, time().deltaTime * rotationSpeed));
}

engine::Vec3 AIUnit::MyVelocity() const {
  if (engine::Rigidbody* b = body.Get()) return b->velocity();
  if (engine::NavAgent* a = agent.Get()) return a->velocity();
  return engine::Vec3(0);
}

float AIUnit::GetMySpeed() const {
  if (engine::NavAgent* a = agent.Get()) return a->speed;
  return speed;
}

engine::Vec3 AIUnit::TargetVelocity() const {
  if (!target) return engine::Vec3(0);
  if (engine::Rigidbody* b = targetBody.Get()) return b->velocity();
  if (engine::NavAgent* a = targetAgent.Get()) return a->velocity();
  return engine::Vec3(0);
}

float AIUnit::DistanceToTarget() const {
  return engine::Distance(transform().position(), target->transform().position());
}

void AIUnit::SetPauseWalk(bool paused) {
  if (engine::Animator* a = animator.Get()) a->SetBool("PauseWalk", paused);
}

void AIUnit::TookHit(bool byPlayer) {
  if (gaurdMode) {
    WakeUp();
  } else if (byPlayer) {
    ClearRandomMove();
  }
}

void AIUnit::WakeUp() {
  // Looked up afresh, so waking does not depend on Start having filled the handles.
  if (engine::Rigidbody* b = GetComponent<engine::Rigidbody>()) {
    b->WakeUp();
    b->SetUseGravity(false);
  }
  SetActiveAll(activateObjects, true);
  riseMode = true;
  gaurdMode = false;
  if (auto* a = GetComponent<engine::AudioSource>()) a->Play();
}

void AIUnit::Freeze(bool unfreeze) {
  if (!unfreeze) {
    frozen = true;
    // The agent walks by itself between frames, so skipping Update alone would not stop it.
    if (engine::NavAgent* a = agent.Get()) a->SetDestination(transform().position());
    return;
  }
  frozen = false;
  RandomMove();
}

}  // namespace yf
