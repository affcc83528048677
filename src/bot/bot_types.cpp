/*
 * Passes the registration on to AttractMode, the one component registered here.
 */
#include "bot/bot_types.h"

#include "bot/attract_mode.h"

namespace yf {

void RegisterBotTypes() { AttractMode::Register(); }

}  // namespace yf
