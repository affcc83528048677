#include "player/player_types.h"

namespace yf {

void RegisterPlayerTypes() {}

}  // namespace yf
