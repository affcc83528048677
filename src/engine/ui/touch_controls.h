#pragma once
// Marks an object, and everything under it, as on-screen touch controls (the stick image, the
// jump, fire, weapon and pause buttons). They are painted only while the player's last input
// came from a touch (Input::inputMode()); with a controller or the keyboard and mouse they are
// not painted and cannot be tapped or clicked, but stay laid out, so a button bound to a
// virtual button (Esc's "Pause") still clicks. The objects' own shown state is not touched.
#include "engine/core/component.h"

namespace engine {

class TouchControls : public Component {
 public:
  static void Register();
};

}  // namespace engine
