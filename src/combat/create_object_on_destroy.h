#pragma once
// Removes its object after a delay and leaves a copy of `createObject` in its place whenever the
// object goes away, unless its Destroyable killed it. Freezing stops the timer for good.
#include "engine/core/engine.h"

namespace yf {

class CreateObjectOnDestroy : public engine::Component {
 public:
  engine::TemplateRef createObject;  // what stands in the object's place afterwards
  float destroyTime = 3;             // seconds from the start step to self-removal
  bool noSpawn = false;              // set by the Destroyable when the object is killed
  bool frozen = false;               // set by the Destroyable when the object freezes

  void Start();
  void Update();
  void OnDestroy();

 private:
  double nextDestroyTime = 0;
};

}  // namespace yf
