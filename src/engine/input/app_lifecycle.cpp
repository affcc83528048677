/*
 * Updates the background state and counts before raising OnEvent, so subscribers read the new
 * values; a repeated background or foreground report raises nothing.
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
  OnEvent.Raise(event);
}

}  // namespace engine
