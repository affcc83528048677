#include "combat/combat_types.h"

namespace yf {

void RegisterCombatTypes() {}

}  // namespace yf
