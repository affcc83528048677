#pragma once
// Anything else on a destroyable object that the freeze beam stills (a unit generator), found
// through the engine's lookup by base type.
#include "engine/core/engine.h"

namespace yf {

class Freezable : public engine::Component {
 public:
  using LookupBase = Freezable;

  virtual void Freeze(bool unfreeze) = 0;
};

}  // namespace yf
