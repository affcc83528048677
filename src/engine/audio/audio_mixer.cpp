#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_output.h"

namespace engine {

struct AudioMixer::Voice {
  const AudioClip* clip = nullptr;
  double position = 0;  // in samples of the clip
  float pitch = 1;
  float gain = 0;       // target gain
  float appliedGain = 0;  // gain reached by the last mixed sample (ramps towards `gain`)
  bool loop = false;
  bool active = false;
  long order = 0;       // start order, for stealing the oldest voice
  uint32_t generation = 0;  // of the slot's latest use (VoiceId)
  ComponentHandle<Component> owner;
  const Component* ownerRaw = nullptr;
};

struct AudioMixer::Impl {
  mutable std::recursive_mutex mutex;
  Voice voices[kVoiceCount];
  long nextOrder = 0;
  // The latest kHistoryLimit clip names as a ring whose strings keep their storage, so a steady
  // game plays its sounds without allocating.
  std::vector<std::string> history = std::vector<std::string>(kHistoryLimit);
  size_t historyStart = 0, historySize = 0;
  // The dummy driver's last frame, not mixed yet: what the voices played as they stood when it
  // was pulled, the gain over the mix then, and whether anything is left to mix.
  struct Pulled {
    const AudioClip* clip = nullptr;
    double position = 0;
    float pitch = 1, gain = 0, appliedGain = 0;
    bool loop = false, active = false;
  };
  Pulled pulled[kVoiceCount];
  float pulledGain = 0;
  bool pulledPending = false;
};

namespace {

// Plays `frames` stereo frames of the voices: moves each on (ending one-shots at their clip's
// end, wrapping loops) and, when `out` is given, adds their samples to it. The dummy driver
// moves the voices on without mixing; the samples are mixed from a copy when read.
template <typename VoiceT>
void PlayVoices(VoiceT* voices, int count, float* out, int frames, float master) {
  for (int k = 0; k < count; ++k) {
    VoiceT& v = voices[k];
    if (!v.active) continue;
    const auto& s = v.clip->samples;
    const double length = double(s.size());
    // Gain changes ramp over the buffer, so following a moving source does not click.
    const float g0 = v.appliedGain, g1 = v.gain;
    if (!out && v.pitch == 1 && v.position == std::floor(v.position) && v.position < length) {
      // Whole steps from a whole sample: where the sample-by-sample walk below ends, at once.
      const double end = v.position + frames;
      if (end > length && !v.loop) v.active = false;
      else v.position = end > length ? std::fmod(end - 1, length) + 1 : end;
      v.appliedGain = g1;
      continue;
    }
    for (int i = 0; i < frames; ++i) {
      if (v.position >= length) {
        if (!v.loop || length == 0) { v.active = false; break; }
        v.position = std::fmod(v.position, length);
      }
      if (out) {
        const size_t a = size_t(v.position);
        const size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
        const float frac = float(v.position - double(a));
        const float sample = s[a] + (s[b] - s[a]) * frac;
        const float g = (g0 + (g1 - g0) * float(i + 1) / float(frames)) * master;
        out[2 * i] += sample * g;
        out[2 * i + 1] += sample * g;
      }
      v.position += v.pitch;
    }
    v.appliedGain = g1;
  }
}

}  // namespace

AudioMixer::AudioMixer() : impl_(std::make_unique<Impl>()) {}
AudioMixer::~AudioMixer() { output_.reset(); }

void AudioMixer::AttachOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

// With distances 2 and 60, a listener at 31 gets 1 - 29 / 58 = 0.5. When maxDistance is not above
// minDistance the fade becomes a step from 1 to 0, which also keeps the division from hitting
// zero.
float DistanceGain(float d, float minDistance, float maxDistance) {
  if (d <= minDistance) return 1;
  if (d >= maxDistance || maxDistance <= minDistance) return 0;
  return 1 - (d - minDistance) / (maxDistance - minDistance);
}

const AudioClip* AudioMixer::FindClip(const std::string& name) const { return FindClipByName(name); }

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  if (!voice || voice.slot() >= uint32_t(kVoiceCount)) return nullptr;
  Voice& v = impl_->voices[voice.slot()];
  return v.active && v.generation == voice.generation() ? &v : nullptr;
}

VoiceId AudioMixer::Play(const std::string& clipName, float gain, bool loop, const Component* owner, float pitch) {
  const AudioClip* clip = FindClip(clipName);
  if (!clip) return {};
  std::lock_guard lock(impl_->mutex);
  int slot = -1;
  for (int i = 0; i < kVoiceCount; ++i) {
    if (!impl_->voices[i].active) { slot = i; break; }
  }
  if (slot < 0) {  // all busy: the oldest one-shot gives way (a loop only if nothing else)
    long best = 0;
    for (int pass = 0; pass < 2 && slot < 0; ++pass) {
      for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& v = impl_->voices[i];
        if (pass == 0 && v.loop) continue;
        if (slot < 0 || v.order < best) { slot = i; best = v.order; }
      }
    }
  }
  Voice& v = impl_->voices[slot];
  const uint32_t generation = VoiceId::NextGeneration(v.generation);
  v = Voice{};
  v.generation = generation;
  v.clip = clip;
  v.pitch = pitch > 0 ? pitch : 1;
  v.gain = std::clamp(gain, 0.0f, 1.0f);
  v.appliedGain = v.gain;
  v.loop = loop;
  v.active = true;
  v.order = impl_->nextOrder++;
  v.owner = ComponentHandle<Component>(const_cast<Component*>(owner));
  v.ownerRaw = owner;
  Impl& m = *impl_;
  m.history[(m.historyStart + m.historySize) % kHistoryLimit].assign(clipName);
  if (m.historySize < kHistoryLimit) ++m.historySize;
  else m.historyStart = (m.historyStart + 1) % kHistoryLimit;
  return VoiceId::Make(uint32_t(slot), generation);
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(impl_->mutex);
  if (Voice* v = Find(voice)) v->active = false;
}

// Matches by address, so it ends one-shots and loops alike; a null owner matches the voices
// started without one.
void AudioMixer::StopOwner(const Component* owner) {
  std::lock_guard lock(impl_->mutex);
  for (auto& v : impl_->voices) {
    if (v.active && v.ownerRaw == owner) v.active = false;
  }
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(impl_->mutex);
  return Find(voice) != nullptr;
}

bool AudioMixer::IsOwnerPlaying(const Component* owner) const {
  std::lock_guard lock(impl_->mutex);
  for (const auto& v : impl_->voices) {
    if (v.active && v.ownerRaw == owner) return true;
  }
  return false;
}

void AudioMixer::SetGain(VoiceId voice, float gain) {
  std::lock_guard lock(impl_->mutex);
  if (Voice* v = Find(voice)) v->gain = std::clamp(gain, 0.0f, 1.0f);
}

std::vector<VoiceInfo> AudioMixer::Playing() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<VoiceInfo> out;
  for (int i = 0; i < kVoiceCount; ++i) {
    const Voice& v = impl_->voices[i];
    if (v.active) out.push_back({VoiceId::Make(uint32_t(i), v.generation), v.clip->name, v.gain, v.loop, v.ownerRaw, v.order});
  }
  return out;
}

std::vector<std::string> AudioMixer::history() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> out;
  out.reserve(impl_->historySize);
  for (size_t i = 0; i < impl_->historySize; ++i) out.push_back(impl_->history[(impl_->historyStart + i) % kHistoryLimit]);
  return out;
}

void AudioMixer::SetMasterVolume(float volume) {
  // NaN and infinities become full volume, since clamp would let a NaN through into every sample.
  masterVolume_.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f, std::memory_order_relaxed);
}

void AudioMixer::ClearHistory() {
  std::lock_guard lock(impl_->mutex);
  impl_->historyStart = impl_->historySize = 0;
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  std::lock_guard lock(impl_->mutex);
  PlayVoices(impl_->voices, kVoiceCount, out, frames, outputGain());
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

const std::vector<float>& AudioMixer::lastFrameSamples() const {
  std::lock_guard lock(impl_->mutex);
  Impl& m = *impl_;
  if (m.pulledPending) {
    m.pulledPending = false;
    const int frames = int(lastFrame_.size() / 2);
    std::fill(lastFrame_.begin(), lastFrame_.end(), 0.0f);
    PlayVoices(m.pulled, kVoiceCount, lastFrame_.data(), frames, m.pulledGain);
    for (float& x : lastFrame_) x = std::clamp(x, -1.0f, 1.0f);
  }
  return lastFrame_;
}

void AudioMixer::EndFrame(World& world) {
  // What the sources want is asked outside the lock; only the results are handed over under it.
  struct Follow {
    VoiceId voice;
    ComponentHandle<Component> owner;
    float gain = 0;
    bool gone = false;
  };
  Follow follow[kVoiceCount];
  int count = 0;
  {
    std::lock_guard lock(impl_->mutex);
    for (int i = 0; i < kVoiceCount; ++i) {
      const Voice& v = impl_->voices[i];
      if (v.active && v.ownerRaw) follow[count++] = {VoiceId::Make(uint32_t(i), v.generation), v.owner, v.gain, false};
    }
  }
  for (int k = 0; k < count; ++k) {
    Follow& f = follow[k];
    Component* c = f.owner.Get();
    if (!c) f.gone = true;  // its object is gone
    else if (const auto* source = c->As<AudioSource>()) f.gain = source->HeardGain(listener());
  }
  {
    std::lock_guard lock(impl_->mutex);
    for (int k = 0; k < count; ++k) {
      const Follow& f = follow[k];
      Voice* v = Find(f.voice);
      if (!v) continue;  // ended or reused meanwhile
      if (f.gone) v->active = false;
      else v->gain = f.gain;
    }
  }
  if (!dummy_) return;
  // The dummy driver: as many samples as the real frame lasted, carried over exactly.
  pulledFrames_ += double(world.time().unscaledDeltaTime) * kSampleRate;
  const int frames = int(pulledFrames_);
  pulledFrames_ -= frames;
  std::lock_guard lock(impl_->mutex);
  Impl& m = *impl_;
  lastFrame_.resize(size_t(frames) * 2);
  m.pulledPending = frames > 0;
  if (!m.pulledPending) return;
  // Nothing may read this frame's samples: keep what they are mixed from, and move on.
  for (int i = 0; i < kVoiceCount; ++i) {
    const Voice& v = m.voices[i];
    m.pulled[i].active = v.active;
    if (v.active) m.pulled[i] = {v.clip, v.position, v.pitch, v.gain, v.appliedGain, v.loop, true};
  }
  m.pulledGain = outputGain();
  PlayVoices(m.voices, kVoiceCount, nullptr, frames, 0.0f);
}

}  // namespace engine
