#pragma once
#include <memory>

#include "engine/render/renderer.h"

namespace engine {

// The renderer of headless runs: builds the frame's draw list like the GL renderer and counts
// it in the statistics, without a GPU.
std::unique_ptr<Renderer> CreateNullRenderer();

}  // namespace engine
