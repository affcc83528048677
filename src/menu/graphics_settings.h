#pragma once
// The "Graphics" group of the settings panel: the quality of the look (low: blob shadows; high:
// the sun's shadow map and multisampling), stored and saved the moment it changes
// ("GraphicsQuality") and handed to the renderer at once. The stored quality is applied when
// the game starts.
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

// Hands the stored quality (kept inside its range) to the renderer.
void ApplyStoredGraphicsSettings(engine::World& world);

class GraphicsSettings : public engine::Component {
 public:
  static void Register();

  // Level data: a dropdown whose entries are set from the quality names when the panel starts.
  engine::ComponentHandle<engine::Dropdown> qualityDropdown;

  void Start();
  void GraphicsQualityChanged(int index);
};

}  // namespace yf
