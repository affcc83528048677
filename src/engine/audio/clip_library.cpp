#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/snow_crunch.h"

namespace engine {
namespace {

// Crackle: sparse random pops (about `f0` per second) instead of a tone.
enum class Wave { Sine, Square, Triangle, Crackle };

// One recipe: a tone sweeping from `f0` to `f1` Hz mixed with low-passed noise, shaped by an
// attack and an exponential decay. Looping clips keep a flat envelope.
struct Recipe {
  const char* name;
  float seconds;
  Wave wave;
  float f0, f1;
  float tone;       // tone share
  float noise;      // noise share
  float cutoff;     // noise low-pass, Hz
  float attack;     // seconds
  float decay;      // decay time constant, seconds (0: none)
  float tremolo;    // Hz of amplitude wobble (0: none)
  bool loop;
  float gain;
};

constexpr float kPi = 3.14159265358979f;

// The weapons' sounds, beams, blasts, fireworks, the UI (the footsteps, jump and landing are
// snow crunches, made in snow_crunch.cpp).
constexpr Recipe kRecipes[] = {
    {"ornamentGun", 0.16f, Wave::Square, 880, 260, 0.6f, 0.3f, 3000, 0.002f, 0.05f, 0, false, 0.5f},
    {"icicleRifle", 0.24f, Wave::Sine, 2600, 1500, 0.8f, 0.25f, 6000, 0.001f, 0.07f, 30, false, 0.5f},
    {"burstGun", 0.10f, Wave::Square, 620, 200, 0.5f, 0.5f, 2500, 0.001f, 0.03f, 0, false, 0.5f},
    {"hitscanGun", 0.32f, Wave::Sine, 1800, 90, 0.7f, 0.4f, 4000, 0.001f, 0.09f, 0, false, 0.6f},
    {"freezeGun", 0.30f, Wave::Triangle, 1300, 900, 0.5f, 0.5f, 7000, 0.01f, 0.10f, 12, false, 0.5f},
    {"iceRocket", 0.60f, Wave::Sine, 180, 90, 0.3f, 0.8f, 700, 0.02f, 0.25f, 0, false, 0.7f},
    {"enemyShot", 0.16f, Wave::Square, 480, 140, 0.6f, 0.3f, 2000, 0.002f, 0.05f, 0, false, 0.5f},
    {"enemyAttack", 0.26f, Wave::Triangle, 160, 70, 0.6f, 0.5f, 900, 0.005f, 0.09f, 0, false, 0.7f},
    {"laserBeam", 1.0f, Wave::Triangle, 220, 220, 0.8f, 0.1f, 3000, 0, 0, 7, true, 0.4f},
    {"freezeBeam", 1.0f, Wave::Sine, 880, 880, 0.5f, 0.4f, 8000, 0, 0, 5, true, 0.35f},
    {"pushBeam", 1.0f, Wave::Sine, 110, 110, 0.8f, 0.2f, 400, 0, 0, 3, true, 0.5f},
    {"cutBeam", 1.0f, Wave::Square, 330, 330, 0.4f, 0.4f, 5000, 0, 0, 11, true, 0.3f},
    {"explosion", 1.30f, Wave::Sine, 60, 30, 0.3f, 1.0f, 350, 0.004f, 0.40f, 0, false, 1.0f},
    {"smallExplosion", 0.55f, Wave::Sine, 90, 45, 0.3f, 1.0f, 800, 0.003f, 0.16f, 0, false, 0.9f},
    {"freeze", 0.70f, Wave::Sine, 2000, 3200, 0.7f, 0.3f, 9000, 0.02f, 0.25f, 18, false, 0.5f},
    {"hit", 0.10f, Wave::Sine, 200, 120, 0.3f, 0.8f, 1500, 0.001f, 0.03f, 0, false, 0.6f},
    {"pickup", 0.22f, Wave::Triangle, 660, 990, 1.0f, 0, 1, 0.005f, 0.09f, 0, false, 0.5f},
    {"healthPickup", 0.34f, Wave::Sine, 440, 880, 1.0f, 0, 1, 0.01f, 0.14f, 6, false, 0.5f},
    {"rocketLaunch", 0.90f, Wave::Sine, 300, 900, 0.2f, 0.9f, 2500, 0.05f, 0.40f, 0, false, 0.6f},
    {"spinner", 1.0f, Wave::Square, 1200, 1200, 0.3f, 0.5f, 4000, 0, 0, 20, true, 0.3f},
    {"fountain", 1.0f, Wave::Sine, 2000, 2000, 0.05f, 1.0f, 6000, 0, 0, 9, true, 0.35f},
    {"fireworkBang", 1.10f, Wave::Sine, 70, 40, 0.2f, 1.0f, 1800, 0.002f, 0.30f, 25, false, 1.0f},
    {"fuseHiss", 1.0f, Wave::Sine, 3000, 3000, 0.02f, 1.0f, 9000, 0, 0, 13, true, 0.3f},
    {"whistle", 2.4f, Wave::Sine, 900, 2700, 0.9f, 0.15f, 5000, 0.08f, 1.6f, 6, false, 0.45f},
    {"crackle", 1.0f, Wave::Crackle, 90, 90, 1.0f, 0.1f, 6000, 0, 0, 0, true, 0.8f},
    {"menuClick", 0.05f, Wave::Sine, 1100, 900, 1.0f, 0.1f, 4000, 0.001f, 0.012f, 0, false, 0.5f},
    // Feedback: the player's hit and kill markers, a unit struck, deaths of props by kind.
    {"hitMarker", 0.06f, Wave::Sine, 1500, 1150, 0.9f, 0.15f, 5000, 0.001f, 0.014f, 0, false, 0.32f},
    {"killMarker", 0.30f, Wave::Triangle, 880, 1320, 1.0f, 0.05f, 6000, 0.002f, 0.09f, 0, false, 0.5f},
    {"thud", 0.14f, Wave::Sine, 140, 70, 0.6f, 0.5f, 600, 0.002f, 0.04f, 0, false, 0.7f},
    {"snowPuff", 0.50f, Wave::Sine, 120, 60, 0.15f, 1.0f, 1200, 0.004f, 0.12f, 0, false, 0.8f},
    {"paperTear", 0.35f, Wave::Sine, 300, 200, 0.05f, 1.0f, 7000, 0.003f, 0.10f, 35, false, 0.6f},
    {"iceShatter", 0.45f, Wave::Crackle, 500, 150, 0.8f, 0.3f, 9000, 0.001f, 0.12f, 0, false, 0.7f},
};

float WaveAt(Wave wave, float phase) {  // phase 0..1
  switch (wave) {
    case Wave::Square: return phase < 0.5f ? 0.6f : -0.6f;
    case Wave::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
    case Wave::Sine:
    case Wave::Crackle: break;
  }
  return std::sin(2 * kPi * phase);
}

AudioClip Synthesise(const Recipe& r, uint32_t seed) {
  AudioClip clip;
  clip.name = r.name;
  const int rate = AudioMixer::kSampleRate;
  const int n = int(r.seconds * float(rate));
  clip.samples.resize(size_t(n));
  // A one-pole low-pass over white noise from a fixed linear congruential generator.
  const float alpha = 1 - std::exp(-2 * kPi * r.cutoff / float(rate));
  float low = 0, phase = 0, pop = 0;
  uint32_t state = seed, pops = seed ^ 0x9e3779b9u;
  const float popFade = std::exp(-1.0f / (0.002f * float(rate)));  // a pop dies in about 2 ms
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(rate);
    const float u = float(i) / float(n);
    // A loop keeps its pitch, so its length holds whole cycles and joins without a click.
    const float f = r.loop ? std::round(r.f0 * r.seconds) / r.seconds : r.f0 + (r.f1 - r.f0) * u;
    phase += f / float(rate);
    const bool wrapped = phase >= 1;
    phase -= std::floor(phase);
    state = state * 1664525u + 1013904223u;
    const float white = float(state >> 8) / float(1u << 24) * 2 - 1;
    low += alpha * (white - low);
    float tone = WaveAt(r.wave, phase);
    if (r.wave == Wave::Crackle) {
      // Every cycle may fire a pop of random strength and sign; it rings down fast.
      pop *= popFade;
      if (wrapped) {
        pops = pops * 1664525u + 1013904223u;
        const float draw = float(pops >> 8) / float(1u << 24);  // 0..1
        if (draw < 0.6f) pop = (draw < 0.3f ? -1.0f : 1.0f) * (0.4f + draw);
      }
      tone = pop;
    }
    float v = r.tone * tone + r.noise * low * 2.5f;
    float env = 1;
    if (!r.loop) {
      env = r.attack > 0 && t < r.attack ? t / r.attack : 1;
      if (r.decay > 0) env *= std::exp(-std::max(0.0f, t - r.attack) / r.decay);
      env *= std::min(1.0f, (r.seconds - t) / 0.005f);  // no click at the end
    }
    if (r.tremolo > 0) {
      const float tf = r.loop ? std::round(r.tremolo * r.seconds) / r.seconds : r.tremolo;
      env *= 0.75f + 0.25f * std::sin(2 * kPi * tf * t);
    }
    clip.samples[size_t(i)] = std::clamp(v * env * r.gain, -1.0f, 1.0f);
  }
  return clip;
}

}  // namespace

float AudioClip::duration() const { return float(samples.size()) / float(AudioMixer::kSampleRate); }

const std::vector<AudioClip>& ClipLibrary() {
  static const std::vector<AudioClip> library = [] {
    std::vector<AudioClip> clips;
    uint32_t seed = 0x1234567u;
    for (const auto& r : kRecipes) clips.push_back(Synthesise(r, seed++));
    for (auto& c : SnowCrunchClips()) clips.push_back(std::move(c));
    return clips;
  }();
  return library;
}

const AudioClip* FindClipByName(const std::string& name) {
  for (const auto& c : ClipLibrary()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace engine
