#include "engine/render/render_types.h"

namespace engine {

void RegisterRenderTypes() {}

}  // namespace engine
