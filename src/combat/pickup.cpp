#include "combat/pickup.h"

namespace yf {

void Pickup::Start() {
  if (randomItems.empty()) return;  // refused by the level loader; nothing to carry
  selectedItem = randomItems[size_t(random().Range(0, int(randomItems.size())))];
}

}  // namespace yf
