#pragma once
// The audio mixer service: a fixed set of voices mixed to stereo floats. The SDL back end
// pulls samples from its device thread; the dummy driver of headless runs moves the voices on by
// exactly one frame's worth of samples at the end of each frame, so tests see repeatable output,
// and mixes that frame's samples only when something reads them.
//
// Threads: the device thread reads only the master volume (an atomic) and the voices, which
// the game thread hands over under the mixer's lock. No component code ever runs under it.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/slot_id.h"

namespace engine {

struct AudioClip;
class AudioOutput;

// A sound the mixer started. Once it ends (or is stopped or stolen) its id is stale: stopping,
// asking or changing it does nothing to whatever plays on that voice later.
using VoiceId = SlotId<struct VoiceTag>;

// What one voice plays, as tests and the state dump see it.
struct VoiceInfo {
  VoiceId voice;
  std::string clip;
  float gain = 0;  // volume after distance attenuation
  bool loop = false;
  const Component* owner = nullptr;
  long order = 0;  // start order: tells a voice's later reuse from the sound first started
};

class AudioMixer : public EngineService {
 public:
  // Mixes last, once the frame's sources and the listener have moved.
  FramePhase phase() const override { return FramePhase::Audio; }
  static constexpr int kVoiceCount = 24;
  static_assert(kVoiceCount <= int(VoiceId::kMaxSlots));
  static constexpr int kSampleRate = 44100;

  AudioMixer();
  ~AudioMixer() override;

  // Starts `clip` on a free voice (or steals the oldest one-shot); no id when the clip is unknown.
  VoiceId Play(const std::string& clip, float gain, bool loop, const Component* owner, float pitch = 1);
  void Stop(VoiceId voice);
  void StopOwner(const Component* owner);
  bool IsPlaying(VoiceId voice) const;
  bool IsOwnerPlaying(const Component* owner) const;
  void SetGain(VoiceId voice, float gain);
  // 0..1 over everything; safe to set while the device thread mixes.
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_.load(std::memory_order_relaxed); }
  // Silences everything without touching the volume: the player's mute setting, and the
  // application while it is in the background. Sound plays again only when neither holds.
  void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  void SetBackgroundMuted(bool muted) { backgroundMuted_.store(muted, std::memory_order_relaxed); }
  bool backgroundMuted() const { return backgroundMuted_.load(std::memory_order_relaxed); }
  // The gain applied to the mix now: the volume, or 0 while muted either way.
  float outputGain() const { return muted() || backgroundMuted() ? 0.0f : masterVolume(); }

  // Where sounds are heard from (spatial sources fall off with the distance to it). Without a
  // listener, spatial sources play at their own volume.
  void SetListener(Vec3 position) { listener_ = position; hasListener_ = true; }
  void ClearListener() { hasListener_ = false; }
  const Vec3* listener() const { return hasListener_ ? &listener_ : nullptr; }

  // Every voice playing now.
  std::vector<VoiceInfo> Playing() const;
  // The clips started since the last ClearHistory, the latest kHistoryLimit of them (tests
  // check what was heard).
  static constexpr size_t kHistoryLimit = 256;
  std::vector<std::string> history() const;
  void ClearHistory();

  // Mixes `frames` stereo frames (interleaved left, right) into `out`, advancing the voices.
  void Mix(float* out, int frames);

  // Headless: the samples the dummy driver pulled in the last frame, mixed on the first read
  // from the voices as they stood when the frame ended.
  const std::vector<float>& lastFrameSamples() const;

  // Follows the sources (volume, distance to the listener), then, with the dummy driver, pulls
  // the frame's samples (moving the voices on; the samples themselves are mixed when read).
  void EndFrame(World& world) override;

  // Headless runs pull one frame's samples at the end of each frame; otherwise a device
  // thread calls Mix (every member is safe to call from it).
  void UseDummyDriver() { dummy_ = true; }
  bool usesDummyDriver() const { return dummy_; }
  // A device that pulls from this mixer; closed before the mixer goes.
  void AttachOutput(std::unique_ptr<AudioOutput> output);

  const AudioClip* FindClip(const std::string& name) const;

 private:
  struct Voice;
  struct Impl;
  Voice* Find(VoiceId voice) const;  // the voice still playing the sound `voice` names; under the lock
  std::unique_ptr<Impl> impl_;
  mutable std::vector<float> lastFrame_;
  std::atomic<float> masterVolume_{1};
  std::atomic<bool> muted_{false};
  std::atomic<bool> backgroundMuted_{false};
  Vec3 listener_{0};
  bool hasListener_ = false;
  double pulledFrames_ = 0;
  bool dummy_ = false;
  std::unique_ptr<AudioOutput> output_;  // last: closed first
};

// A float gain in 0..1 for a listener at distance `d`: 1 up to `minDistance`, then falling
// linearly to 0 at `maxDistance`.
float DistanceGain(float d, float minDistance, float maxDistance);

}  // namespace engine
