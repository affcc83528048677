/*
 * Turns the one table of entry points into null function pointers and then fills each from the
 * current context; nothing may call them before LoadFunctions succeeds.
 */
#include "engine/render/gl_api.h"

#include <SDL.h>

namespace engine::gl {

#define YF_GL_DEFINE(ret, name, params) ret(APIENTRY* name) params = nullptr;
YF_GL_FUNCTIONS(YF_GL_DEFINE)
#undef YF_GL_DEFINE

bool LoadFunctions(std::string* error) {
  bool ok = true;
#define YF_GL_LOAD(ret, fn, params)                                                       \
  fn = reinterpret_cast<ret(APIENTRY*) params>(SDL_GL_GetProcAddress("gl" #fn));          \
  if (!fn && ok) {                                                                         \
    ok = false;                                                                            \
    if (error) *error = "the OpenGL context has no gl" #fn;                                \
  }
  // Later misses keep the first error, since ok is already false.
  YF_GL_FUNCTIONS(YF_GL_LOAD)
#undef YF_GL_LOAD
  return ok;
}

}  // namespace engine::gl
