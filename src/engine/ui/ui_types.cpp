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
  // The GUI pass lays these out (UiSystem::DrawGui), finding them through the world's index of
  // enabled components instead of walking every object.
  for (ComponentType* t : {&TypeOf<Text>(), &TypeOf<Button>(), &TypeOf<Toggle>(), &TypeOf<Slider>(),
                           &TypeOf<Dropdown>(), &TypeOf<Image>(), &TypeOf<Panel>()}) {
    t->indexed = true;
  }
}

}  // namespace engine
