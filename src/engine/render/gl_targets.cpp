/*
 * Builds two off-screen framebuffers and switches drawing to them: a depth-only one whose texture
 * is sampled later, and a multisampled colour and depth pair that is blitted to framebuffer 0. For
 * the second, Prepare has to return true before Bind, the drawing and then ResolveToScreen. Both
 * classes own their GL names and delete them in their destructors, so the GL context must still be
 * current at that point.
 */
#include "engine/render/gl_targets.h"

#include <algorithm>

namespace engine {

GlShadowMap::~GlShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool GlShadowMap::Create(int size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so drawing and reading colour are both switched off; desktop GL
  // 3.3 can otherwise report the framebuffer as incomplete.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // A size of 0 marks a failed map, while its GL names stay for the destructor to delete.
  size_ = complete ? size : 0;
  return complete;
}

void GlShadowMap::Begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The scissor box and the depth mask both limit glClear, so state left by earlier drawing could
  // keep old depths in the map.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

GlMultisampleTarget::~GlMultisampleTarget() { Release(); }

void GlMultisampleTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  GLuint buffers[] = {color_, depth_};
  // Prepare generates both renderbuffers together, so testing one covers the pair. Zeroing the
  // names afterwards makes a repeated Release harmless.
  if (color_) glDeleteRenderbuffers(2, buffers);
  framebuffer_ = color_ = depth_ = 0;
  w_ = h_ = 0;
}

bool GlMultisampleTarget::Prepare(int w, int h, int samples) {
  if (unavailable_) return false;
  if (framebuffer_ && w == w_ && h == h_) return true;
  Release();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples_ = std::min(samples, int(most));
  if (samples_ < 2 || w <= 0 || h <= 0) {
    // Too few samples rules multisampling out for good, but an empty drawable (0 × 0, say) fails
    // this call only, and a later size can still succeed.
    unavailable_ = samples_ < 2;
    return false;
  }
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Release();
    // Remembered so that later calls return at once instead of building and failing again; Release
    // leaves this flag alone.
    unavailable_ = true;
    return false;
  }
  w_ = w;
  h_ = h;
  return true;
}

void GlMultisampleTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void GlMultisampleTarget::ResolveToScreen() const {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A multisample resolve needs source and destination rectangles of equal size, hence the stored
  // w_ and h_ on both sides. Only colour is copied.
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
