#pragma once
// A red edge around the screen when the player is hurt: each fall of the player's health lights
// the images of this object's children at `peakAlpha`, fading out over `flashSeconds` of game
// time (a paused game keeps the edge as it is).
#include "engine/core/engine.h"

namespace yf {

class HurtFlash : public engine::Component {
 public:
  static void Register();

  engine::ObjectHandle player;  // the object tagged "Player" when left empty
  float flashSeconds = 0.45f;
  float peakAlpha = 0.55f;

  void Start();
  void Update();

  float alpha() const { return shownAlpha; }

 private:
  void Show(float a);

  float lastHealth = 0;
  double flashEnds = -1;
  float shownAlpha = -1;
};

}  // namespace yf
