#pragma once
#include <memory>

#include "engine/ui/ui_system.h"

namespace engine {

class Window;

// Paints the widgets with Dear ImGui into the open window, in the game's winter look, and turns
// presses (mouse, touch through SDL's mouse emulation, controller navigation) into the widgets'
// own Click / SetIsOn / SetValue calls, after the frame's painting.
std::unique_ptr<WidgetPainter> CreateImGuiPainter(Window& window);

}  // namespace engine
