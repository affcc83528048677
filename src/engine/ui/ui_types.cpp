#include "engine/ui/ui_types.h"

#include "engine/ui/scene_switch.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/widgets.h"

namespace engine {

void RegisterUiTypes() {
  RectTransform::Register();
  Text::Register();
  Button::Register();
  Toggle::Register();
  Slider::Register();
  Dropdown::Register();
  Image::Register();
  Panel::Register();
  SceneSwitch::Register();
  TouchControls::Register();
}

}  // namespace engine
