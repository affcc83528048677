#include "engine/audio/snow_crunch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio_mixer.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Crunch {
  const char* name;
  float seconds;
  int grains;          // crackles in the clip
  float lowCut;        // the crackles' band, Hz
  float highCut;
  float heelShare;     // share of the crackles in the first (heel) burst; 1: a single burst
  float thumpHz;       // the snow giving way
  float thumpGain;
  float gain;
};

constexpr Crunch kCrunches[] = {
    {"footstep1", 0.24f, 110, 900, 5200, 0.55f, 85, 0.35f, 0.8f},
    {"footstep2", 0.26f, 130, 800, 4600, 0.60f, 78, 0.35f, 0.8f},
    {"footstep3", 0.22f, 100, 1100, 6000, 0.50f, 92, 0.30f, 0.8f},
    {"footstep4", 0.27f, 140, 700, 4200, 0.58f, 72, 0.40f, 0.8f},
    {"jump", 0.22f, 90, 1200, 6500, 1.0f, 110, 0.25f, 0.7f},
    {"land", 0.38f, 260, 600, 4000, 0.75f, 58, 0.6f, 0.95f},
};

struct Lcg {
  uint32_t state;
  float Next() {  // 0..1
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
};

AudioClip Make(const Crunch& c, uint32_t seed) {
  const int rate = AudioMixer::kSampleRate;
  const int n = int(c.seconds * float(rate));
  std::vector<float> grains(size_t(n), 0.0f);
  Lcg rng{seed};
  // Each crackle: a click that dies in a few milliseconds, at a time drawn within its burst
  // (heel in the first 40 % of the clip, toe from 35 % to 85 %), denser at the burst's start.
  for (int g = 0; g < c.grains; ++g) {
    const bool heel = rng.Next() < c.heelShare;
    const float u = rng.Next();
    const float start = heel ? 0.0f : 0.35f, span = heel ? (c.heelShare >= 1 ? 0.8f : 0.4f) : 0.5f;
    const float at = (start + span * u * u) * c.seconds;
    const float amp = (0.3f + 0.7f * rng.Next()) * (heel ? 1.0f : 0.8f) * (rng.Next() < 0.5f ? -1.0f : 1.0f);
    const float life = 0.0008f + 0.003f * rng.Next();
    const int i0 = int(at * float(rate));
    const int len = int(life * 5 * float(rate));
    for (int k = 0; k < len && i0 + k < n; ++k) {
      const float t = float(k) / float(rate);
      grains[size_t(i0 + k)] += amp * std::exp(-t / life) * (rng.Next() * 2 - 1);
    }
  }
  // Band-pass the crackles (the difference of two one-pole low-passes) and add the thump.
  const float aHigh = 1 - std::exp(-2 * kPi * c.highCut / float(rate));
  const float aLow = 1 - std::exp(-2 * kPi * c.lowCut / float(rate));
  float lowA = 0, lowB = 0, phase = 0;
  AudioClip clip;
  clip.name = c.name;
  clip.samples.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(rate);
    lowA += aHigh * (grains[size_t(i)] - lowA);
    lowB += aLow * (grains[size_t(i)] - lowB);
    const float crackle = (lowA - lowB) * 2.2f;
    phase += c.thumpHz * (1 - 0.4f * t / c.seconds) / float(rate);
    const float thumpEnv = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.05f);
    const float thump = std::sin(2 * kPi * phase) * thumpEnv * c.thumpGain;
    const float fadeOut = std::min(1.0f, (c.seconds - t) / 0.01f);  // no click at the end
    clip.samples[size_t(i)] = std::clamp((crackle + thump) * c.gain * fadeOut, -1.0f, 1.0f);
  }
  return clip;
}

}  // namespace

std::vector<AudioClip> SnowCrunchClips() {
  std::vector<AudioClip> clips;
  uint32_t seed = 0x5a0f1a4eu;
  for (const auto& c : kCrunches) clips.push_back(Make(c, seed += 7919));
  return clips;
}

}  // namespace engine
