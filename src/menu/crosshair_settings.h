#pragma once
// The crosshair's colour and size in the settings panel: a dropdown of the palette's colours and
// a size slider, each stored and saved the moment it changes ("CrosshairColor",
// "CrosshairSize"), with a preview crosshair over a strip of snow and of sky that follows them.
// The level's crosshair reads the stored values when the level starts.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "hud/crosshair.h"

namespace yf {

class CrosshairSettings : public engine::Component {
 public:
  static void Register();

  // Level data: the widgets. The dropdown's entries and the slider's range are set from the
  // palette and the size's limits when the panel starts, so they never disagree with the HUD.
  engine::ComponentHandle<engine::Dropdown> colorDropdown;
  engine::ComponentHandle<engine::Slider> sizeSlider;
  engine::ComponentHandle<engine::Text> sizeText;  // "1.25"
  engine::ComponentHandle<Crosshair> preview;

  void Start();

  void CrosshairColorChanged(int index);
  void CrosshairSizeChanged(float size);

 private:
  void ShowStored();
};

}  // namespace yf
