#pragma once
// A line through world points (a beam), drawn as a flat band facing the camera.
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class LineRenderer : public Component {
 public:
  static void Register();

  std::vector<Vec3> positions;  // world space
  float width = 0.1f;
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};  // added light: beams glow
  bool isVisible = true;

  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  // Grows the list when `index` lies past its end; a negative index is ignored.
  void SetPosition(int index, Vec3 point);
  void SetVisible(bool shown) { isVisible = shown; }
  bool visible() const { return isVisible; }
};

}  // namespace engine
