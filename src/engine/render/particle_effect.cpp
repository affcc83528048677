#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/validation.h"

namespace engine {
namespace {

// What each kind looks like unless the level data says otherwise.
struct KindLook {
  const char* name;
  int burst;
  float rate;
  float size;
  float speed;
  float radius;
  float gravity;   // added to the vertical velocity per second
  float minSpeed;  // slowest start, as a share of the speed (1: every particle alike)
  float drag;      // velocity lost per second, as a rate (0: none)
  Color color;
  bool glows;      // gives light: drawn additively, with a streak along its flight
  float growth = 0.5f;      // how much a particle swells over its life (0.5: by half)
  float lightRadius = 0;    // the light it casts on what is near (0: none)
  float lightPower = 0;
  float flashSeconds = 0;   // a flash fading over this long after each Play; 0: a steady glow
};

constexpr KindLook kKinds[] = {
    {"explosion", 60, 0, 0.45f, 7.0f, 0.3f, -2.0f, 0.4f, 0, {1.0f, 0.55f, 0.15f, 1}, true, 0.5f, 9.0f, 1.2f, 0.3f},
    // Flames: licking up, narrowing and gone quickly; they light the snow around them, flickering.
    {"fire", 0, 40, 0.35f, 1.6f, 0.3f, 2.5f, 0.4f, 0, {1.0f, 0.45f, 0.10f, 1}, true, -0.4f, 4.5f, 1.0f, 0},
    // Embers: small glowing bits rising slowly from a fire and drifting off.
    {"embers", 0, 12, 0.05f, 1.4f, 0.3f, 0.6f, 0.3f, 0.8f, {1.0f, 0.50f, 0.12f, 1}, true, -0.4f},
    // Smoke: soft grey puffs that rise, slow down and spread.
    {"smoke", 0, 8, 0.45f, 0.7f, 0.15f, 0.5f, 0.5f, 0.7f, {0.30f, 0.30f, 0.33f, 0.45f}, false, 3.0f},
    {"sparks", 30, 0, 0.08f, 9.0f, 0.1f, -9.8f, 0.4f, 0, {1.0f, 0.90f, 0.50f, 1}, true},
    {"snowPuff", 25, 0, 0.30f, 2.5f, 0.4f, -1.0f, 0.4f, 0, {0.95f, 0.97f, 1.0f, 1}, false},
    {"snowfall", 0, 120, 0.09f, 1.2f, 40.0f, 0.0f, 0.4f, 0, {1.0f, 1.0f, 1.0f, 1}, false},
    // A firework's burst: a shell of stars thrown out alike, braking in the air and sagging.
    // Its flash lights the snow under it for a moment.
    {"burst", 160, 0, 0.16f, 8.0f, 0.1f, -2.5f, 0.85f, 1.3f, {1.0f, 0.25f, 0.3f, 1}, true, 0.5f, 30.0f, 1.4f, 0.45f},
    // A firework fountain: sparks sprayed upwards that arc back down.
    {"fountain", 0, 160, 0.07f, 6.0f, 0.05f, -9.8f, 0.6f, 0, {1.0f, 0.85f, 0.4f, 1}, true},
    // A soft glow: faint dots that stay where they are born, swelling and fading (a pickup's halo).
    {"glow", 0, 5, 0.7f, 0.0f, 0.02f, 0.0f, 1.0f, 0, {1.0f, 1.0f, 0.9f, 0.3f}, false},
    // Torn wrapping paper and ribbon: thrown up, braked hard by the air, fluttering down; each
    // scrap takes a colour of the festive palette unless the level gives one.
    {"confetti", 70, 0, 0.11f, 6.0f, 0.3f, -2.2f, 0.3f, 2.6f, {0, 0, 0, 0}, false},
    // Ice shards: fast, heavy pieces that fly out and drop at once.
    {"shards", 45, 0, 0.16f, 7.5f, 0.3f, -14.0f, 0.5f, 0.4f, {0.38f, 0.70f, 1.0f, 1}, false},
};

constexpr Color kConfettiPalette[] = {
    {0.90f, 0.12f, 0.15f, 1}, {0.10f, 0.62f, 0.25f, 1}, {1.0f, 0.80f, 0.20f, 1}, {0.98f, 0.98f, 1.0f, 1}};

const KindLook& LookOf(const std::string& kind) {
  for (const auto& k : kKinds) {
    if (kind == k.name) return k;
  }
  return kKinds[0];
}

constexpr size_t kMaxParticles = 4000;

// Visual randomness has its own generator, so effects never shift the game's random draws.
Random& EffectRandom() {
  static Random r(0x5eed);
  return r;
}

}  // namespace

void ParticleEffect::Register() {
  Reflect<ParticleEffect>("ParticleEffect")
      .Field("kind", &ParticleEffect::kind)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("rate", &ParticleEffect::rate)
      .Field("burst", &ParticleEffect::burst)
      .Field("duration", &ParticleEffect::duration)
      .Field("size", &ParticleEffect::size)
      .Field("speed", &ParticleEffect::speed)
      .Field("radius", &ParticleEffect::radius)
      .Field("color", &ParticleEffect::color)
      .Field("playOnStart", &ParticleEffect::playOnStart)
      .Operation("Play", &ParticleEffect::Play)
      .Operation("Stop", &ParticleEffect::Stop)
      .Validate([](const ParticleEffect& e, ValidationContext& ctx) {
        CheckLength(ctx, "size", e.size);
        CheckLength(ctx, "radius", e.radius);
      });
}

void ParticleEffect::Start() {
  if (playOnStart) Play();
}

void ParticleEffect::Play() {
  playing_ = true;
  sincePlay_ = 0;
  emitTime_ = 0;
  emitCarry_ = 0;
  const KindLook& look = LookOf(kind);
  const int count = burst >= 0 ? burst : look.burst;
  const float perSecond = rate > 0 ? rate : look.rate;
  // Room for as many as can live at once (the burst and what the rate makes in a lifetime), so
  // the frames of a running effect never grow the list.
  const float live = float(std::max(count, 0)) + std::max(perSecond, 0.0f) * std::max(lifetime, 0.0f) + 2;
  particles_.reserve(particles_.size() + (live < float(kMaxParticles) ? size_t(live) : kMaxParticles));
  Emit(count);
  // A burst alone (no continuous rate) is done emitting at once.
  if (perSecond <= 0) playing_ = false;
}

void ParticleEffect::Stop() { playing_ = false; }

bool ParticleEffect::glows() const { return LookOf(kind).glows; }

float ParticleEffect::growth() const { return LookOf(kind).growth; }

bool ParticleEffect::Light(EffectLight& out) const {
  const KindLook& look = LookOf(kind);
  if (look.lightRadius <= 0 || sincePlay_ < 0) return false;
  float strength;
  if (look.flashSeconds > 0) {
    // Bright at once, then fading fast: a flash, not a lamp.
    if (sincePlay_ >= look.flashSeconds) return false;
    const float left = 1 - sincePlay_ / look.flashSeconds;
    strength = left * left;
  } else {
    if (!playing_) return false;
    // Two unrelated waves and a faster one: a flame's light never repeats a beat.
    const float t = sincePlay_;
    strength = 0.8f + 0.1f * std::sin(t * 11.0f) + 0.06f * std::sin(t * 23.0f + 1.3f) + 0.04f * std::sin(t * 41.0f + 2.1f);
  }
  // Smaller particles than the kind's give less light, by their area: a pickup's tiny glints
  // of fire light nothing, a campfire's big flames all they can.
  const float share = size > 0 ? size / look.size : 1.0f;
  const float area = std::min(1.0f, share * share);
  if (area < 0.1f) return false;
  strength *= area;
  const Color tint = color.w > 0 ? color : look.color;
  // A touch whiter than the particles: a light's colour is paler than what glows.
  const Vec3 c = (Vec3(tint) * 0.95f + Vec3(0.05f)) * (look.lightPower * strength);
  // A steady fire's light sits in its flames, a little over where they start.
  out.position = transform().position() + Vec3(0, look.flashSeconds > 0 ? 0.0f : 0.4f, 0);
  out.color = Color(c, 1);
  out.radius = look.lightRadius;
  return true;
}

void ParticleEffect::Emit(int count) {
  const KindLook& look = LookOf(kind);
  Random& r = EffectRandom();
  const float baseSpeed = speed > 0 ? speed : look.speed;
  const float area = radius > 0 ? radius : look.radius;
  const float baseSize = size > 0 ? size : look.size;
  const Color tint = color.w > 0 ? color : look.color;
  const Vec3 origin = transform().position();
  const bool falling = kind == "snowfall";
  const bool thrownUp = kind == "fire" || kind == "fountain" || kind == "confetti" || kind == "embers" || kind == "smoke";
  for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
    Particle p;
    const Vec3 dir = SafeNormalize(Vec3(r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f)));
    if (falling) {
      // A wide, flat sheet of flakes above the emitter, drifting down.
      p.position = origin + Vec3(r.Range(-area, area), r.Range(0.f, 6.f), r.Range(-area, area));
      p.velocity = Vec3(r.Range(-0.3f, 0.3f), -baseSpeed * r.Range(0.7f, 1.3f), r.Range(-0.3f, 0.3f));
    } else {
      p.position = origin + dir * area * r.Value();
      p.velocity = dir * baseSpeed * r.Range(look.minSpeed, 1.0f);
      if (thrownUp) p.velocity.y = std::abs(p.velocity.y) + baseSpeed * 0.5f;
    }
    p.size = baseSize * r.Range(0.7f, 1.3f);
    p.color = tint.w > 0 ? tint : kConfettiPalette[size_t(r.Range(0, 4))];
    p.lifetime = std::max(0.05f, lifetime * r.Range(0.7f, 1.0f));
    particles_.push_back(p);
  }
}

void ParticleEffect::Update() {
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  if (sincePlay_ >= 0) sincePlay_ += dt;
  const KindLook& look = LookOf(kind);
  const float keep = look.drag > 0 ? std::exp(-look.drag * dt) : 1.0f;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity *= keep;
    p.velocity.y += look.gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  emitTime_ += dt;
  if (duration > 0 && emitTime_ > duration) { playing_ = false; return; }
  const float perSecond = rate > 0 ? rate : look.rate;
  emitCarry_ += perSecond * dt;
  const int n = int(emitCarry_);
  emitCarry_ -= float(n);
  Emit(n);
}

}  // namespace engine
