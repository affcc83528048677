#pragma once
// A small two-colour bar drawn over a scene object in the GUI pass: the bar colour fills it and
// the contrast colour grows from the left end as `status` falls from 100 to 0.
#include "engine/core/engine.h"
#include "engine/render/gui.h"

namespace yf {

class StatusBar {
 public:
  StatusBar(engine::GameObject& in_attachedObject, float in_yPos, engine::Color barColor,
            engine::Color contrastColor);

  void UpdateStatus(float newStatus) { status = newStatus; }
  float currentStatus() const { return status; }
  // Draws the bar centred over the object's projected point, yPos / 2 pixels above it. Nothing
  // is drawn for an object behind the camera, whose projection would land mirrored on screen.
  void Display() const;

 private:
  engine::Texture2x2 barTexture;
  engine::Texture2x2 barContrast;
  float thickness = 4;
  float length = 40;
  float yPos = 60;
  engine::ObjectHandle attachedObject;
  float status = 100;
};

}  // namespace yf
