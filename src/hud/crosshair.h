#pragma once
// The crosshair in the middle of the screen, in the colour and at the size the player chose in
// the settings ("CrosshairColor", "CrosshairSize"), read when the level starts. The light bars
// listed in `bars` take the chosen colour; the dark outline drawn under them keeps its own, so
// the crosshair reads on white snow and on pale sky alike. The size scales this object's
// rectangle about its centre; the bars and their outline are placed by anchors inside it, so
// they grow and shrink with it.
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace yf {

class Crosshair : public engine::Component {
 public:
  static void Register();

  std::vector<engine::ComponentHandle<engine::Image>> bars;  // level data: the coloured parts

  void Start();

  // Paints the bars in palette entry `colorIndex` and scales the shape by `size`, each kept
  // inside its range; the bars keep their own transparency.
  void ApplyStyle(int colorIndex, float size);
  // Applies what the preferences store holds (the defaults with nothing stored).
  void ApplyStored();

  int shownColor() const { return shownColor_; }
  float shownSize() const { return shownSize_; }

 private:
  int shownColor_ = 0;
  float shownSize_ = 1;
};

}  // namespace yf
