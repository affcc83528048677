#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>

namespace engine {
namespace {

class SdlAudioOutput : public AudioOutput {
 public:
  ~SdlAudioOutput() override {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* user, Uint8* stream, int len) {
      static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
    };
    want.userdata = &mixer;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioMixer& mixer) {
  auto out = std::make_unique<SdlAudioOutput>();
  if (!out->Open(mixer)) return nullptr;
  return out;
}

}  // namespace engine
