/*
 * Offers the graphics quality as a dropdown whose index is the stored value, and hands the choice
 * to the renderer. The value is clamped both when written and when read, so the cast to the
 * renderer's type and the dropdown receive 0 or 1.
 */
#include "menu/graphics_settings.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "settings/game_settings.h"

namespace yf {
namespace {

// In the order of the stored values: 0 low, 1 high.
const char* const kQualityNames[] = {"Low", "High"};

// A stored 7 reads as 1 and a stored -3 as 0.
int StoredQuality(const engine::World& world) { return std::clamp(Stored(world, kGraphicsQualitySetting), 0, 1); }

}  // namespace

void ApplyStoredGraphicsSettings(engine::World& world) {
  if (auto* renderer = world.Service<engine::Renderer>()) {
    renderer->SetQuality(engine::GraphicsQuality(StoredQuality(world)));
  }
}

void GraphicsSettings::Register() {
  engine::Reflect<GraphicsSettings>("GraphicsSettings")
      .Field("qualityDropdown", &GraphicsSettings::qualityDropdown)
      .Operation("GraphicsQualityChanged", &GraphicsSettings::GraphicsQualityChanged);
}

void GraphicsSettings::Start() {
  if (engine::Dropdown* d = qualityDropdown.Get()) {
    // The entries must exist before one of them is selected.
    d->SetOptions({std::begin(kQualityNames), std::end(kQualityNames)});
    // Quietly: showing the stored state is not the player changing it.
    d->SetValueWithoutNotify(StoredQuality(world()));
  }
}

void GraphicsSettings::GraphicsQualityChanged(int index) {
  Store(world(), kGraphicsQualitySetting, std::clamp(index, 0, 1));
  // Reads the setting back from storage, so it has to follow Store.
  ApplyStoredGraphicsSettings(world());
  if (engine::Dropdown* d = qualityDropdown.Get()) d->SetValueWithoutNotify(StoredQuality(world()));
}

}  // namespace yf
