/*
 * Gives the audio mixer the main camera's position as its listener, or clears the listener when
 * there is no main camera.
 */
#include "engine/presentation/camera_listener.h"

#include "engine/audio/audio_mixer.h"
#include "engine/render/camera.h"

namespace engine {

void CameraListener::Follow(World& world) {
  auto* mixer = world.Service<AudioMixer>();
  if (!mixer) return;
  if (const Camera* camera = Camera::Main(world)) {
    mixer->SetListener(camera->transform().position());
  } else {
    mixer->ClearListener();
  }
}

}  // namespace engine
