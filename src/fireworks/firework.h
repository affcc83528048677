#pragma once
// A firework the player sets off by shooting it: a rocket pushed upwards that bursts after a
// random delay, a spinner that whirls faster and faster and then slows down until it bursts, an
// exploder that bursts shortly after ignition, or a fountain that burns for ten seconds. A
// burning firework ignites a touching firework of its own tag. What the burst does to its
// surroundings is up to the explosion template (a blast area, for example).
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace yf {

class Firework : public engine::Component {
 public:
  // The kind: the first flag set, in this order, decides what ignition does; none set, and
  // the firework cannot be ignited. The motion of a burning firework reads the rocket and
  // spinner flags on their own.
  bool isRocket = false;
  float detonationTimeMin = 3;  // a rocket's delay from ignition to its burst, seconds
  float detonationTimeMax = 4;
  bool isSpinner = false;
  bool isExploder = false;
  bool isFountain = false;
  int health = 5;                    // same-tag knocks a burning rocket takes; 0 left: it bursts
  engine::TemplateRef explosion;     // created where the firework bursts
  engine::TemplateRef launchEffect;  // created at the launch point when a rocket is lit

  void Start();
  void Update();
  void OnCollisionEnter(engine::GameObject& other);
  void OnTriggerEnter(engine::GameObject& other);

  void IgniteFuse();
  void Launch();              // a rocket's engines and push, 0.1 s after ignition
  void SpinnerSpeedCurve();   // a spinner's turn rate, every 0.1 s while it burns
  void Detonate();

  // Read-only views of the run-time state, for other fireworks and tests.
  bool isLaunchStarted() const { return launchStarted; }
  float currentSpinnerRotationSpeed() const { return spinnerRotationSpeed; }
  bool isSlowingDown() const { return slowDown; }
  const std::vector<engine::ObjectHandle>& engineObjects() const { return engines; }
  engine::GameObject* launchPoint() const { return launchEffectPoint.Get(); }

 private:
  void BurnWithSound();  // spinner and fountain: sound, burning, engines on
  void SetEngines(bool on);
  void SetVelocity(engine::Vec3 velocity);

  bool launchStarted = false;  // burning; only the firework itself writes it
  engine::ObjectHandle launchEffectPoint;
  std::vector<engine::ObjectHandle> engines;  // flame and spark effects, shown while burning
  engine::ComponentHandle<engine::AudioSource> audioSource;  // looked up at the start step
  float spinnerRotationSpeed = -10;  // degrees per frame
  bool slowDown = false;             // past the fastest turn
  // Burst already: a second detonation due in the same frame (two fuses, or a knock and the
  // fuse together) must not create the explosion again.
  bool detonated = false;
};

}  // namespace yf
