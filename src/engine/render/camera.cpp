#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/screen.h"

namespace engine {

void Camera::Register() {
  Reflect<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("isMain", &Camera::isMain)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("skyColor", &Camera::skyColor);
}

Vec2 ScreenSize(const World& world) {
  if (const auto* screen = world.Service<Screen>()) {
    if (screen->width() > 0 && screen->height() > 0) return {float(screen->width()), float(screen->height())};
  }
  return {1280, 720};
}

namespace {

// A world's enabled cameras, in the order they were enabled.
struct EnabledCameras {
  std::vector<Camera*> list;
};

bool IsMainNow(const Camera& c) {
  const GameObject& o = c.gameObject();
  return c.isMain && c.isActiveAndEnabled() && o.activeInHierarchy() && !o.isDestroying();
}

}  // namespace

void Camera::OnEnable() { world().Local<EnabledCameras>().list.push_back(this); }

void Camera::OnDisable() { std::erase(world().Local<EnabledCameras>().list, this); }

Camera* Camera::Main(World& world) {
  Camera* found = nullptr;
  int count = 0;
  const auto* enabled = world.FindLocal<EnabledCameras>();
  if (!enabled) return nullptr;
  for (Camera* c : enabled->list) {
    if (IsMainNow(*c)) found = c, ++count;
  }
  if (count <= 1) return found;
  for (const auto& object : world.scene().objects()) {
    if (!object->activeInHierarchy() || object->isDestroying()) continue;
    for (const auto& c : object->components()) {
      if (!c->Is<Camera>() || !c->isActiveAndEnabled()) continue;
      auto* camera = static_cast<Camera*>(c.get());
      if (camera->isMain) return camera;
    }
  }
  return nullptr;
}

Mat4 Camera::ViewMatrix() const {
  // The inverse of the camera's placement without scale: scale on a camera's parent must not
  // distort the view. A rotation and a move undo as the opposite rotation after the opposite
  // move, without a general inverse.
  const Quat inverse = glm::conjugate(glm::normalize(transform().rotation()));
  Mat4 view = glm::mat4_cast(inverse);
  view[3] = Vec4(inverse * -transform().position(), 1);
  return view;
}

Mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
  const float n = nearClip, fa = farClip;
  // Left-handed: view +z maps to clip w; depth -1..1 from near to far (GL convention).
  Mat4 p(0);
  p[0][0] = f / aspect;
  p[1][1] = f;
  p[2][2] = (fa + n) / (fa - n);
  p[2][3] = 1;
  p[3][2] = -2 * fa * n / (fa - n);
  return p;
}

Mat4 Camera::ProjectionMatrix(float aspect) const { return PerspectiveMatrix(fieldOfView, aspect, nearClip, farClip); }

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
  return WorldToScreenPoint(worldPoint, ScreenSize(world()));
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint, Vec2 screenSize) const {
  // Into the camera's frame, as ViewMatrix does, by the rotation alone (a health bar asks this
  // of every unit every frame).
  const Vec3 v = glm::conjugate(glm::normalize(transform().rotation())) * (worldPoint - transform().position());
  const float depth = v.z;
  const float f = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
  const float aspect = screenSize.x / screenSize.y;
  // A point on the camera plane has no projection; keep it finite, far off the screen.
  const float w = std::abs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
  const float ndcX = v.x * f / aspect / w;
  const float ndcY = v.y * f / w;
  return {(ndcX + 1) * 0.5f * screenSize.x, (ndcY + 1) * 0.5f * screenSize.y, depth};
}

}  // namespace engine
