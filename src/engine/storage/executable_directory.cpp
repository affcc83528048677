/*
 * Asks SDL for the executable's folder, frees SDL's string and trims trailing slashes, keeping a
 * lone "/".
 */
#include "engine/storage/executable_directory.h"

#include <SDL.h>

namespace engine {

std::string ExecutableDirectory() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace engine
