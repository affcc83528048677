/*
 * Stores the refresh wait, brightness and frame-rate choice, and passes the first two to the
 * renderer. ApplyStoredDisplaySettings takes its values from storage, not from the caller, so an
 * operation has to store first and apply second. ShowStored then brings the widgets into line with
 * what was kept.
 */
#include "menu/display_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/ui/widget_text.h"
#include "settings/game_settings.h"

namespace yf {
namespace {

float StoredBrightness(const engine::World& world) {
  const float b = Stored(world, kBrightnessSetting);
  // The finite check comes first because clamping leaves NaN as NaN; such a value falls back to a
  // brightness of 1.
  return std::isfinite(b) ? std::clamp(b, engine::kLowestBrightness, engine::kHighestBrightness) : 1.0f;
}

}  // namespace

void ApplyStoredDisplaySettings(engine::World& world) {
  // Without a renderer nothing is applied, and the stored values stay as they are.
  if (auto* renderer = world.Service<engine::Renderer>()) {
    renderer->SetVerticalSync(Stored(world, kVerticalSyncSetting) != 0);
    renderer->SetBrightness(StoredBrightness(world));
  }
}

void DisplaySettings::Register() {
  engine::Reflect<DisplaySettings>("DisplaySettings")
      .Field("verticalSyncToggle", &DisplaySettings::verticalSyncToggle)
      .Field("brightnessSlider", &DisplaySettings::brightnessSlider)
      .Field("brightnessText", &DisplaySettings::brightnessText)
      .Field("frameRateToggle", &DisplaySettings::frameRateToggle)
      .Operation("VerticalSyncChanged", &DisplaySettings::VerticalSyncChanged)
      .Operation("BrightnessChanged", &DisplaySettings::BrightnessChanged)
      .Operation("FrameRateChanged", &DisplaySettings::FrameRateChanged);
}

void DisplaySettings::Start() {
  // The range is set before ShowStored, which places the slider within it.
  if (engine::Slider* s = brightnessSlider.Get()) {
    s->minValue = engine::kLowestBrightness;
    s->maxValue = engine::kHighestBrightness;
    s->wholeNumbers = false;
  }
  ShowStored();
}

void DisplaySettings::ShowStored() {
  // Quietly: showing the stored state is not the player changing it.
  if (engine::Toggle* t = verticalSyncToggle.Get()) t->SetIsOnWithoutNotify(Stored(world(), kVerticalSyncSetting) != 0);
  if (engine::Toggle* t = frameRateToggle.Get()) t->SetIsOnWithoutNotify(Stored(world(), kShowFrameRateSetting) != 0);
  const float brightness = StoredBrightness(world());
  if (engine::Slider* s = brightnessSlider.Get()) s->SetValueWithoutNotify(brightness);
  SetText(brightnessText, engine::TwoDecimals(brightness));
}

void DisplaySettings::VerticalSyncChanged(bool on) {
  Store(world(), kVerticalSyncSetting, on ? 1 : 0);
  ApplyStoredDisplaySettings(world());
  ShowStored();
}

void DisplaySettings::BrightnessChanged(float brightness) {
  // Rejected before the rounding, so NaN or infinity never reaches the stored setting.
  if (!std::isfinite(brightness)) return;
  // Kept in hundredths, as the panel shows it.
  const float b = std::clamp(std::round(brightness * 100) / 100, engine::kLowestBrightness, engine::kHighestBrightness);
  Store(world(), kBrightnessSetting, b);
  ApplyStoredDisplaySettings(world());
  // Puts slider and text on the kept value: a drag to 1.236 settles on 1.24 if that is within the
  // limits.
  ShowStored();
}

// Nothing goes to the renderer here: the counter's setting is stored and shown, and is not part of
// ApplyStoredDisplaySettings.
void DisplaySettings::FrameRateChanged(bool shown) {
  Store(world(), kShowFrameRateSetting, shown ? 1 : 0);
  ShowStored();
}

}  // namespace yf
