/*
 * Registers the marker type by name alone, with no fields.
 */
#include "engine/ui/touch_controls.h"

#include "engine/core/reflect.h"

namespace engine {

void TouchControls::Register() { Reflect<TouchControls>("TouchControls"); }

}  // namespace engine
