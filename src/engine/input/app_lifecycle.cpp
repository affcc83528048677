/*
 * Drops repeated background and foreground reports, counts what gets through and passes it to the
 * listeners, which already see the updated state.
 */
#include "engine/input/app_lifecycle.h"

namespace engine {

void AppLifecycle::Report(LifecycleEvent event) {
  if (event == LifecycleEvent::EnteredBackground) {
    if (inBackground_) return;
    inBackground_ = true;
    ++backgroundCount_;
  } else if (event == LifecycleEvent::EnteredForeground) {
    if (!inBackground_) return;
    inBackground_ = false;
  } else if (event == LifecycleEvent::LowMemory) {
    ++lowMemoryCount_;
  }
  // Adding to listeners_ during the loop could invalidate its iterators, so the loop walks a copy.
  const auto listeners = listeners_;  // a listener may add another
  for (const auto& l : listeners) l(event);
}

}  // namespace engine
