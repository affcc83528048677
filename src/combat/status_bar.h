#pragma once
// A two-colour bar drawn over a scene object in the GUI pass: the bar colour fills it and the
// contrast colour grows from the left end as `status` falls from 100 to 0.
//
// It is sized to be read in a fight: never smaller on screen than `length` × `thickness`
// reference pixels (scaled with the HUD, docs/rendering.md), growing as the object comes close
// until it spans `worldLength` units over it, up to twice that size; it sits on a dark backing
// that frames it, so it reads against snow, sky and the object alike.
#include "engine/core/engine.h"
#include "engine/render/gui.h"

namespace yf {

class StatusBar {
 public:
  StatusBar(engine::GameObject& in_attachedObject, float in_yPos, engine::Color barColor,
            engine::Color contrastColor);

  void UpdateStatus(float newStatus) { status = newStatus; }
  float currentStatus() const { return status; }
  // Draws the backing, the bar and its contrast part centred over the object's projected point,
  // yPos / 2 reference pixels above it, but never lower than the bottom strip. Nothing is drawn
  // for an object behind the camera, whose projection would land mirrored on screen.
  void Display() const;

  // The readable size's rule: the bar's smallest size in reference pixels, the width in world
  // units it spans over a close object, how much larger than the smallest it may grow, and the
  // backing's frame around it in reference pixels.
  static constexpr float kLength = 80;
  static constexpr float kThickness = 10;
  static constexpr float kWorldLength = 1.4f;
  static constexpr float kMostGrowth = 2;
  static constexpr float kFrame = 2;
  // The strip along the bottom edge that a floating bar never sinks into: the player's own
  // health bar lives there, and a brute striking from close by must not seem to be it.
  static constexpr float kBottomStrip = 80;

 private:
  engine::Texture2x2 barTexture;
  engine::Texture2x2 barContrast;
  engine::Texture2x2 backing;
  float thickness = kThickness;
  float length = kLength;
  float yPos = 60;
  engine::ObjectHandle attachedObject;
  float status = 100;
};

}  // namespace yf
