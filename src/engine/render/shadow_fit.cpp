#include "engine/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

ShadowFit FitShadowMap(const Mat4& inverseViewProjection, float nearClip, float farClip, float distance,
                       Vec3 sunTravel, int mapSize) {
  // The eight corners of the view between the near plane and `distance`.
  Vec3 corners[8];
  const float t = std::clamp((distance - nearClip) / std::max(farClip - nearClip, 1e-3f), 0.0f, 1.0f);
  int n = 0;
  for (float y : {-1.0f, 1.0f}) {
    for (float x : {-1.0f, 1.0f}) {
      const Vec4 a = inverseViewProjection * Vec4(x, y, -1, 1), b = inverseViewProjection * Vec4(x, y, 1, 1);
      const Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
      corners[n++] = nearPoint;
      corners[n++] = nearPoint + (farPoint - nearPoint) * t;
    }
  }
  Vec3 centre(0);
  for (const Vec3& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);  // whole metres: the map's size stays put as the view turns

  // The sun's axes: f along the light, r and u across it.
  const Vec3 f = SafeNormalize(sunTravel);
  const Vec3 helper = std::abs(f.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Vec3 r = SafeNormalize(glm::cross(helper, f));
  const Vec3 u = glm::cross(f, r);
  const float texel = 2 * radius / float(std::max(mapSize, 1));
  // The centre across the light in whole texels.
  const float cx = std::floor(glm::dot(centre, r) / texel) * texel;
  const float cy = std::floor(glm::dot(centre, u) / texel) * texel;
  const float cz = glm::dot(centre, f);
  // Depth reaches far towards the sun, so what stands out of view still casts into it.
  const float zNear = cz - radius - 80, zFar = cz + radius;

  Mat4 m(1);  // rows: r, u, f scaled to -1..1 (GLM matrices are column-major)
  for (int i = 0; i < 3; ++i) {
    m[i][0] = r[i] / radius;
    m[i][1] = u[i] / radius;
    m[i][2] = 2 * f[i] / (zFar - zNear);
  }
  m[3][0] = -cx / radius;
  m[3][1] = -cy / radius;
  m[3][2] = -(zFar + zNear) / (zFar - zNear);
  ShadowFit fit;
  fit.lightViewProjection = m;
  Mat4 bias(0.5f);
  bias[3] = Vec4(0.5f, 0.5f, 0.5f, 1);
  fit.textureMatrix = bias * m;
  fit.texel = texel;
  return fit;
}

}  // namespace engine
