#include "engine/navigation/navigation_types.h"

namespace engine {

void RegisterNavigationTypes() {}

}  // namespace engine
