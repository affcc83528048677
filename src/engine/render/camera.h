#pragma once
// The camera component: where the scene is seen from, and how world points map to the screen.
#include "engine/core/engine.h"

namespace engine {

class Camera : public Component {
 public:
  static void Register();

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 400;
  bool isMain = true;
  Color backgroundColor{0.72f, 0.80f, 0.90f, 1};
  // The colour straight overhead. With alpha above 0 the background is a sky fading from
  // `backgroundColor` at the horizon to this colour; with alpha 0 it is flat.
  Color skyColor{0, 0, 0, 0};

  // The first enabled main camera of the running scene (nullptr when there is none). Cameras
  // are known as they are enabled and disabled; the scene is searched only when several main
  // cameras are enabled at once, to find the first in its order.
  static Camera* Main(World& world);
  void OnEnable();
  void OnDisable();

  // x, y in pixels of the current screen with y counted upwards from the bottom edge;
  // z is the depth along the view direction, negative for a point behind the camera.
  Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
  Vec3 WorldToScreenPoint(Vec3 worldPoint, Vec2 screenSize) const;

  // View space is left-handed like the world: +x right, +y up, +z into the screen.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
};

// A left-handed perspective: view +z maps to clip w, depth -1..1 from near to far (GL's).
Mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearClip, float farClip);

// Width and height of the screen in pixels: the Screen service's, else 1280 × 720.
Vec2 ScreenSize(const World& world);

}  // namespace engine
