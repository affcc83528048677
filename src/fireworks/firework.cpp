#include "fireworks/firework.h"

#include "combat/object_groups.h"
#include "combat/shot.h"
#include "combat/spawn.h"
#include "engine/physics/rigidbody.h"
#include "fireworks/named_children.h"

namespace yf {

void Firework::Start() {
  launchStarted = false;
  audioSource = GetComponent<engine::AudioSource>();
  for (engine::GameObject* child : gameObject().children()) {
    if (NameContains(*child, "Engine")) {
      engines.emplace_back(child);
      child->SetActive(false);
    } else if (NameContains(*child, "LaunchPoint")) {
      launchEffectPoint = child;
    }
  }
}

void Firework::IgniteFuse() {
  if (launchStarted) return;
  if (isRocket) {
    launchStarted = true;
    if (launchEffect && launchEffectPoint) {
      Spawn(scene(), launchEffect, launchEffectPoint->transform().position(),
            launchEffect.Get()->transform().rotation());
    }
    if (audioSource) audioSource->Play();
    Invoke("Detonate", engine::GameRandom().Range(detonationTimeMin, detonationTimeMax));
    Invoke("Launch", 0.1f);
  } else if (isSpinner) {
    BurnWithSound();
    Invoke("SpinnerSpeedCurve", 0.1f);
  } else if (isExploder) {
    // Never counts as burning: each further light adds a detonation, the first one ends it.
    Invoke("Detonate", 0.4f);
  } else if (isFountain) {
    BurnWithSound();
    Invoke("Detonate", 10);
  }
}

void Firework::BurnWithSound() {
  // Lit by a launcher before its start step, it finds its sound at once, so a spinner or a
  // fountain out of a salvo is heard like one lit where it stands.
  if (!started()) audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->Play();
  launchStarted = true;
  SetEngines(true);
}

void Firework::Launch() {
  SetEngines(true);
  SetVelocity(transform().up() * engine::GameRandom().Range(18.0f, 24.0f));
}

void Firework::Update() {
  // A paused game holds its fireworks still: nothing turns while the clock stands.
  if (time().deltaTime <= 0 || !launchStarted) return;
  if (isRocket) SetVelocity(transform().up() * engine::GameRandom().Range(22.0f, 28.0f));
  if (isSpinner) {
    transform().SetRotation(transform().rotation() * engine::AngleAxis(spinnerRotationSpeed, engine::kUp));
    SetVelocity(transform().forward() * -10.0f);  // it slides backwards while it whirls
  }
}

void Firework::SpinnerSpeedCurve() {
  spinnerRotationSpeed += slowDown ? 1.0f : -2.0f;
  if (spinnerRotationSpeed <= -40) {
    spinnerRotationSpeed += 1;
    slowDown = true;
  } else if (spinnerRotationSpeed >= 0) {
    SetEngines(false);
    Detonate();
  }
  Invoke("SpinnerSpeedCurve", 0.1f);  // a detonation removes the object, and the call with it
}

void Firework::Detonate() {
  if (detonated) return;
  detonated = true;
  Spawn(scene(), explosion, transform().position(), transform().rotation());
  DestroyOwnObject(*this);
}

void Firework::OnCollisionEnter(engine::GameObject& other) {
  if (other.GetComponent<Shot>() && !launchStarted) IgniteFuse();
  if (other.tag != gameObject().tag) return;
  // Fireworks of one tag set each other off, and a burning rocket wears down against them.
  if (const Firework* burning = other.GetComponent<Firework>(); burning && burning->launchStarted) {
    IgniteFuse();
  }
  if (isRocket && launchStarted) {
    --health;
    if (health == 0) Detonate();
  }
}

void Firework::OnTriggerEnter(engine::GameObject& other) {
  if (other.GetComponent<Shot>() && !launchStarted) IgniteFuse();
}

void Firework::SetEngines(bool on) { SetActiveAll(engines, on); }

void Firework::SetVelocity(engine::Vec3 velocity) {
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
}

}  // namespace yf
