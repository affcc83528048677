/*
 * Makes the audio component type known to the engine's reflection.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"

namespace engine {

void RegisterAudioTypes() { AudioSource::Register(); }

}  // namespace engine
