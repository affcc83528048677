#pragma once
// The "Display" rows of the settings panel: waiting for the display's refresh, the scene's
// brightness and the frame-rate counter, each stored and saved the moment it changes
// ("VerticalSync", "Brightness", "ShowFrameRate") and applied at once. The stored values are
// applied when the game starts.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

// Hands the stored refresh wait and brightness (kept inside its range) to the renderer.
void ApplyStoredDisplaySettings(engine::World& world);

class DisplaySettings : public engine::Component {
 public:
  static void Register();

  // Level data: the widgets. The slider's range is set from the renderer's limits when the
  // panel starts.
  engine::ComponentHandle<engine::Toggle> verticalSyncToggle;
  engine::ComponentHandle<engine::Slider> brightnessSlider;
  engine::ComponentHandle<engine::Text> brightnessText;  // "1.00"
  engine::ComponentHandle<engine::Toggle> frameRateToggle;

  void Start();

  void VerticalSyncChanged(bool on);
  void BrightnessChanged(float brightness);
  void FrameRateChanged(bool shown);

 private:
  void ShowStored();
};

}  // namespace yf
