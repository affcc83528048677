#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes every failed step of finding a device to stderr (eight lines on a machine with
// no sound card). SDL loads the library itself; the same library, loaded here first, is told
// to keep quiet, and the game says in one line of its own when there is no sound.
void QuietenAlsa() {
#ifdef __EMSCRIPTEN__
  return;  // a browser plays through Web Audio: no ALSA, no libraries to load
#endif
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // no ALSA here: nothing to quieten
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(IgnoreAlsaError);
  }
  // Kept loaded: SDL's copy is this one, and the handler must outlive it.
}

class SdlAudioOutput : public AudioOutput {
 public:
  ~SdlAudioOutput() override {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(AudioMixer& mixer) {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail();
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
    if (!device_) return Fail();
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  static bool Fail() {
    Log::Warning(std::string("no sound device (") + SDL_GetError() + "); the game plays silently");
    return false;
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
