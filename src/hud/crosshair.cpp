/*
 * Copies the stored crosshair colour and size onto the bars and this object's scale, at start and
 * whenever ApplyStored is called again.
 */
#include "hud/crosshair.h"

#include "settings/crosshair_style.h"

namespace yf {

void Crosshair::Register() {
  engine::Reflect<Crosshair>("Crosshair")
      .Field("bars", &Crosshair::bars)
      .Operation("ApplyStored", &Crosshair::ApplyStored);
}

void Crosshair::Start() { ApplyStored(); }

void Crosshair::ApplyStored() { ApplyStyle(StoredCrosshairColor(world()), StoredCrosshairSize(world())); }

void Crosshair::ApplyStyle(int colorIndex, float size) {
  // The clamped index is what makes the palette lookup below stay in range.
  shownColor_ = ClampedCrosshairColor(colorIndex);
  shownSize_ = ClampedCrosshairSize(size);
  const engine::Color chosen = kCrosshairPalette[size_t(shownColor_)].color;
  for (const auto& handle : bars) {
    if (engine::Image* bar = handle.Get()) bar->color = engine::Color(engine::Vec3(chosen), bar->color.w);
  }
  engine::Transform& t = transform();
  const engine::Vec3 s = t.localScale();
  // Set outright, not multiplied, so repeated calls don't compound.
  t.SetLocalScale({shownSize_, shownSize_, s.z});
}

}  // namespace yf
