/*
 * Schedules its object's removal once, at start, destroyTime seconds ahead.
 */
#include "combat/destroy_by_time.h"

namespace yf {

void DestroyByTime::Start() { world().Destroy(&gameObject(), destroyTime); }

}  // namespace yf
