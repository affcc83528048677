#pragma once
// Render-folder internal: off-screen targets of the GL renderer, in calls that desktop GL 3.3
// and OpenGL ES 3.0 share: the sun's depth map and a multisampled copy of the screen.
#include "engine/render/gl_api.h"

namespace engine {

// A square depth texture sampled with comparison (a `sampler2DShadow`), filtered linearly so one
// tap blends four comparisons.
class GlShadowMap {
 public:
  ~GlShadowMap();
  bool Create(int size);
  int size() const { return size_; }
  GLuint texture() const { return texture_; }
  // Draws into the map from here on: all of it, depth only, cleared to "nothing in the way".
  void Begin();

 private:
  GLuint texture_ = 0, framebuffer_ = 0;
  int size_ = 0;
};

// The scene drawn with several samples a pixel, then resolved into the window's framebuffer.
class GlMultisampleTarget {
 public:
  ~GlMultisampleTarget();
  // Makes (or keeps) the buffers for a drawable of w × h; false where the context has no
  // multisampling to offer. `samples` is the most asked for.
  bool Prepare(int w, int h, int samples);
  void Bind() const;
  // Resolves into the window's framebuffer and leaves that bound.
  void ResolveToScreen() const;
  void Release();

 private:
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0, samples_ = 0;
  bool unavailable_ = false;
};

}  // namespace engine
