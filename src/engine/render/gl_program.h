#pragma once
// Render-folder internal: a linked shader program from assets/shaders.
#include <string>

#include "engine/render/gl_api.h"

namespace engine {

// Compiles `dir/name.vert` and `dir/name.frag` with the version line in front, then `defines`
// (lines such as "#define SHADOWS\n", for a variant of one body); 0 on failure, with the
// compiler's log in `error`.
GLuint LoadProgram(const std::string& dir, const std::string& name, std::string* error,
                   const std::string& defines = "");

}  // namespace engine
