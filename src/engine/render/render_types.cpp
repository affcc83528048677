/*
 * Makes the engine's render components known in one call, by running the static Register of each
 * in turn; nothing here keeps state.
 */
#include "engine/render/render_types.h"

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/view_model.h"

namespace engine {

void RegisterRenderTypes() {
  Camera::Register();
  LineRenderer::Register();
  Animator::Register();
  MeshRenderer::Register();
  ParticleEffect::Register();
  ViewModel::Register();
}

}  // namespace engine
