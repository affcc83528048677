#pragma once
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine {

// The OpenGL renderer of the open window: lit instanced meshes, beams, particles and the GUI
// pass's rectangles; presents the frame at the end of it (after the widgets were painted).
// nullptr with `error` set when its shaders do not build.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window, std::string* error);

}  // namespace engine
