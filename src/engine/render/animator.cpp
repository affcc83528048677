#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Animator::Register() {
  Reflect<Animator>("Animator")
      .Field("pauseWalkBool", &Animator::pauseWalkBool)
      .Field("attackBool", &Animator::attackBool)
      .Field("walkBob", &Animator::walkBob)
      .Field("bobHeight", &Animator::bobHeight)
      .Field("bobFrequency", &Animator::bobFrequency)
      .Field("swayWidth", &Animator::swayWidth)
      .Field("bobFade", &Animator::bobFade)
      .Field("lungeDistance", &Animator::lungeDistance)
      .Field("lungeSpeed", &Animator::lungeSpeed)
      .Operation("SetBool", &Animator::SetBoolByText);
}

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [n, v] : bools_) {
    if (n == name) { v = value; return; }
  }
  bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [n, v] : bools_) {
    if (n == name) return v;
  }
  return false;
}

void Animator::SetBoolByText(std::string nameAndValue) {
  if (!nameAndValue.empty() && nameAndValue[0] == '!') SetBool(nameAndValue.substr(1), false);
  else SetBool(nameAndValue, true);
}

void Animator::Start() {
  for (const std::string* name : {&pauseWalkBool, &attackBool}) {
    // A state already set to true before Start is kept.
    if (!GetBool(*name)) SetBool(*name, false);
  }
}

void Animator::Update() {
  // Animations follow the scaled clock: a paused game freezes them where they are.
  const float dt = time().deltaTime;
  const bool walking = walkBob && !GetBool(pauseWalkBool);
  // The motion eases in and out where it is given a fade (a gun does not jump when its bearer
  // stops), else it comes and goes at once; it keeps its rhythm while it fades.
  const float weight = walking ? 1.0f : 0.0f;
  const float fade = bobFade > 0 ? bobFade * dt : 1.0f;
  walkWeight_ = walkWeight_ < weight ? std::min(weight, walkWeight_ + fade) : std::max(weight, walkWeight_ - fade);
  if (walkWeight_ > 0) phase_ += double(dt) * bobFrequency;
  const float target = GetBool(attackBool) ? 1.0f : 0.0f;
  const float step = lungeSpeed * dt;
  lunge_ = lunge_ < target ? std::min(target, lunge_ + step) : std::max(target, lunge_ - step);
  const double angle = phase_ * 3.14159265358979;
  const float bob = walkWeight_ * bobHeight * float(std::abs(std::sin(angle)));
  const float sway = walkWeight_ * swayWidth * float(std::sin(angle * 0.5));
  offset_ = Vec3(sway, bob, lunge_ * lungeDistance);
}

}  // namespace engine
