#pragma once
#include <memory>

#include "engine/audio/audio_mixer.h"

namespace engine {

// Opens the SDL audio device and feeds it from `mixer` on SDL's audio thread. A machine
// without a sound device gets nullptr (the caller falls back to the dummy driver).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
};
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioMixer& mixer);

}  // namespace engine
