#pragma once
// The touch movement stick: it has no fixed place. A finger that touches the left half of the
// screen becomes its centre, and how far the finger then moves from there, along each axis,
// gives two values from -1 to 1. The first-person controller reads them as its movement input.
#include "engine/core/engine.h"

namespace yf {

class InstantJoystick : public engine::Component {
 public:
  static void Register();

  // The stick's reach in screen pixels: a finger this far from the centre, along an axis,
  // gives full deflection on that axis.
  float joystickRange = 80;
  // The image that marks the stick (an object with a RectTransform); shown only while held.
  engine::ObjectHandle leftJoystickImage;
  // The stick centre in screen pixels (z is 0).
  engine::Vec3 leftJoystickPosition{0, 0, 0};
  // The stick was held in the previous frame.
  bool lastLeftTouchState = false;

  float vertical_left() const { return vertical_left_; }      // positive: finger above the centre
  float horizontal_left() const { return horizontal_left_; }  // positive: finger right of the centre
  // A right-hand stick is not part of the game; these always read 0.
  float vertical_right() const { return vertical_right_; }
  float horizontal_right() const { return horizontal_right_; }

  // One tenth of the screen width (integer division), taken once when the component joins the
  // game; the stick region is every x up to five times this.
  float screenSectionSize() const { return screenSectionSize_; }

  void OnEnable();
  void Start();
  void Update();

 private:
  float ScaleAxis(float inputDelta) const;
  float Range() const;  // joystickRange on this screen
  void ShowImage(bool shown);

  float vertical_left_ = 0;
  float horizontal_left_ = 0;
  float vertical_right_ = 0;
  float horizontal_right_ = 0;
  float screenSectionSize_ = 0;
  bool sectionsTaken_ = false;
};

}  // namespace yf
