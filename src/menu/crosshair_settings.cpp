/*
 * Lets the player pick the crosshair's colour and size, and redraws the widgets and the preview
 * from what is stored. Start fills in the choices, then ShowStored selects among them; each change
 * is clamped, stored and passed through ShowStored again, so the widgets end up on the value
 * actually kept.
 */
#include "menu/crosshair_settings.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/widget_text.h"
#include "settings/crosshair_style.h"

namespace yf {

void CrosshairSettings::Register() {
  engine::Reflect<CrosshairSettings>("CrosshairSettings")
      .Field("colorDropdown", &CrosshairSettings::colorDropdown)
      .Field("sizeSlider", &CrosshairSettings::sizeSlider)
      .Field("sizeText", &CrosshairSettings::sizeText)
      .Field("preview", &CrosshairSettings::preview)
      .Operation("CrosshairColorChanged", &CrosshairSettings::CrosshairColorChanged)
      .Operation("CrosshairSizeChanged", &CrosshairSettings::CrosshairSizeChanged);
}

void CrosshairSettings::Start() {
  if (engine::Dropdown* d = colorDropdown.Get()) {
    std::vector<std::string> names;
    // Entries follow the palette's order, which makes the dropdown's index the colour index that
    // is stored.
    for (const CrosshairColor& c : kCrosshairPalette) names.emplace_back(c.name);
    d->SetOptions(std::move(names));
  }
  if (engine::Slider* s = sizeSlider.Get()) {
    // The range has to be in place before ShowStored puts the slider on the stored size.
    s->minValue = kSmallestCrosshair;
    s->maxValue = kLargestCrosshair;
    s->wholeNumbers = false;
  }
  ShowStored();
}

void CrosshairSettings::ShowStored() {
  const int color = StoredCrosshairColor(world());
  const float size = StoredCrosshairSize(world());
  // Quietly: showing the stored state is not the player changing it.
  if (engine::Dropdown* d = colorDropdown.Get()) d->SetValueWithoutNotify(color);
  if (engine::Slider* s = sizeSlider.Get()) s->SetValueWithoutNotify(size);
  SetText(sizeText, engine::TwoDecimals(size));
  if (Crosshair* c = preview.Get()) c->ApplyStyle(color, size);
}

void CrosshairSettings::CrosshairColorChanged(int index) {
  Store(world(), kCrosshairColorSetting, ClampedCrosshairColor(index));
  ShowStored();
}

void CrosshairSettings::CrosshairSizeChanged(float size) {
  // NaN would pass through the rounding, so a size that is not finite changes nothing.
  if (!std::isfinite(size)) return;
  // Kept in hundredths, so a dragged slider stores 1.25, not 1.2499871.
  Store(world(), kCrosshairSizeSetting, ClampedCrosshairSize(std::round(size * 100) / 100));
  // Moves the slider to the rounded size as well: dragged to 1.236, it settles on 1.24 if the
  // limits allow that.
  ShowStored();
}

}  // namespace yf
