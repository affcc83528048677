#pragma once
// The dip of the view on landing: the camera sinks by a small amount and comes back up.
namespace yf {

class LandingDip {
 public:
  float bobAmount = 0.12f;     // how far the camera sinks, world units
  float bobDuration = 0.12f;  // seconds down, and as long back up

  // Starts a dip from the top.
  void Begin() { elapsed_ = 0; offset_ = 0; }
  // One step of the dip over `dt` seconds; false once the camera is back up.
  bool Step(float dt);
  // Drops a dip that is being cut short: the camera is back at its height at once.
  void Cancel() { offset_ = 0; elapsed_ = 2 * bobDuration; }
  // How far the camera stands below its height now.
  float Offset() const { return offset_; }

 private:
  float elapsed_ = 0;
  float offset_ = 0;
};

}  // namespace yf
