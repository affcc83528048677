#pragma once
// A particle effect of a known kind: particles are emitted, move, fade and die on the scene
// clock (they stand still while the game is paused).
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  Color color{1, 1, 1, 1};
  float size = 0.1f;
  float age = 0;
  float lifetime = 1;
};

// A light an effect casts on what is near it for now (a burst's flash, a campfire's glow).
struct EffectLight {
  Vec3 position{0};
  Color color{0, 0, 0, 1};  // at full strength, before the fall-off with distance
  float radius = 0;         // nothing is lit beyond it
};

class ParticleEffect : public Component {
 public:
  static void Register();

  // "explosion", "fire", "sparks", "snowPuff", "snowfall", "burst" (a firework's coloured
  // stars), "fountain" (sparks sprayed upwards),
  // "glow" (still, faint dots that swell and fade: a halo), "embers" (small glowing bits rising
  // from a fire), "smoke" (grey puffs that rise and spread), "confetti", "shards".
  std::string kind = "explosion";
  float lifetime = 1;     // how long each particle lives, seconds
  float rate = 0;         // particles per second emitted continuously (0: the kind's rate)
  int burst = -1;         // particles emitted at start (-1: the kind's burst)
  float duration = 0;     // seconds of continuous emission (0: for ever)
  float size = 0;         // particle size (0: the kind's size)
  float speed = 0;        // initial speed (0: the kind's)
  float radius = 0;       // emission area radius (0: the kind's; snowfall covers a wide area)
  Color color{0, 0, 0, 0};  // alpha 0: the kind's colour
  bool playOnStart = true;

  void Start();
  void Update();
  void Play();
  void Stop();  // no further emission; living particles finish their lives
  // Emitting, or particles still alive.
  bool isPlaying() const { return playing_ || !particles_.empty(); }
  // Its kind gives light (fire, sparks, a firework's stars): drawn added to what lies behind,
  // each particle streaked along its flight. Smoke, snow, paper and ice are blended over it.
  bool glows() const;
  // How much a particle swells over its life, as a share of its size.
  float growth() const;
  // The light it casts this frame: a burst's or an explosion's flash for a moment after Play,
  // flames' flickering glow while they burn. False when it casts none now.
  bool Light(EffectLight& out) const;

  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitCarry_ = 0;
  float emitTime_ = 0;
  float sincePlay_ = -1;  // seconds since the last Play on the scene clock; -1 before any
};

}  // namespace engine
