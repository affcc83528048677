#pragma once
// A sound emitter on an object. Clips are named and synthesised at start (see docs/audio.md),
// so the game ships no sound files.
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSource : public Component {
 public:
  static void Register();

  std::string clip;  // clip name
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
  bool playOnStart = false;
  bool spatial = true;     // 3D: fades with the distance to the listener
  float minDistance = 2;   // full volume up to here
  float maxDistance = 60;  // silent from here

  void Start();
  void OnDisable();

  // Plays `clip` from its start on this source's own voice (restarting it if playing).
  void Play();
  // Plays a clip once on a voice of its own; does not change `clip` or stop what plays.
  void PlayOneShot(std::string clipName);
  void Stop();  // the source's own voice and its one-shots
  bool isPlaying() const;
  void SetClip(std::string name) { clip = std::move(name); }
  void SetVolume(float v) { volume = v; }

  // The volume heard at the listener: `volume`, faded by distance for a spatial source. The
  // listener is the mixer's (none: no fading); the mixer follows its sources once per frame.
  float HeardGain() const;
  float HeardGain(const Vec3* listener) const;

 private:
  VoiceId voice_;  // the sound Play started (stale once it ended)
};

}  // namespace engine
