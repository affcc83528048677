#pragma once
// A collectable carrying one item name (a weapon's name or "Health"), chosen when it starts.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace yf {

class Pickup : public engine::Component {
 public:
  std::vector<std::string> randomItems;  // candidates; the level data gives at least one
  std::string selectedItem;              // read by the player when it collects the pickup

  void Start();
};

}  // namespace yf
