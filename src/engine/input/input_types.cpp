#include "engine/input/input_types.h"

namespace engine {

void RegisterInputTypes() {}

}  // namespace engine
