#pragma once
// Where the sun's shadow map lies: an orthographic view along the sun that holds the part of the
// camera's view nearer than `distance`, sized by that part's bounding sphere (so its size does
// not change as the camera turns) and moved in whole texels (so shadow edges do not crawl as
// the camera walks). Back-end independent, so tests can check it without a GPU.
#include "engine/core/math.h"

namespace engine {

struct ShadowFit {
  Mat4 lightViewProjection{1};  // world to the map's clip space (-1..1 on each axis)
  Mat4 textureMatrix{1};        // world to the map's texture coordinates and depth (0..1)
  float texel = 0;              // one texel of the map in world metres
};

// `inverseViewProjection` of the camera whose near and far planes lie at `nearClip` and
// `farClip` along its view; `sunTravel` the direction the light travels; `mapSize` texels.
ShadowFit FitShadowMap(const Mat4& inverseViewProjection, float nearClip, float farClip, float distance,
                       Vec3 sunTravel, int mapSize);

}  // namespace engine
