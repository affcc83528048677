#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mixer.h"

namespace engine {

void AudioSource::Register() {
  Reflect<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnStart", &AudioSource::playOnStart)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Operation("Play", &AudioSource::Play)
      .Operation("PlayOneShot", &AudioSource::PlayOneShot)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("SetClip", &AudioSource::SetClip);
}

void AudioSource::Start() {
  if (playOnStart) Play();
}

// A source that goes away (deactivated or destroyed) falls silent with it.
void AudioSource::OnDisable() { Stop(); }

float AudioSource::HeardGain() const {
  if (!spatial) return volume;
  const auto* mixer = world().Service<AudioMixer>();
  return HeardGain(mixer ? mixer->listener() : nullptr);
}

// The mixer calls this each frame for a source's active voices, so changes to volume or position
// reach sounds already playing.
float AudioSource::HeardGain(const Vec3* listener) const {
  if (!spatial || !listener) return volume;
  return volume * DistanceGain(Distance(*listener, transform().position()), minDistance, maxDistance);
}

void AudioSource::Play() {
  auto* mixer = world().Service<AudioMixer>();
  if (!mixer) return;
  mixer->Stop(voice_);  // its own sound only: a voice taken since by another sound is left alone
  voice_ = mixer->Play(clip, HeardGain(), loop, this, pitch);
}

void AudioSource::PlayOneShot(std::string clipName) {
  if (auto* mixer = world().Service<AudioMixer>()) mixer->Play(clipName, HeardGain(), false, this, pitch);
}

void AudioSource::Stop() {
  if (auto* mixer = world().Service<AudioMixer>()) mixer->StopOwner(this);
  voice_ = {};
}

bool AudioSource::isPlaying() const {
  // The source's own voice, not its one-shots (a stolen voice no longer counts).
  auto* mixer = world().Service<AudioMixer>();
  return mixer && mixer->IsPlaying(voice_);
}

}  // namespace engine
