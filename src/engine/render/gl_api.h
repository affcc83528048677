/*
 * Turns one macro list of OpenGL signatures into function pointers in engine::gl, then maps the
 * ordinary gl names onto them, so a call written as glClear goes through engine::gl::Clear.
 * LoadFunctions has to succeed with a context current before the first such call, since until then
 * the pointers have not been looked up. A new entry point needs two edits that must agree: a row
 * in the list, which declares the pointer, and a define at the end, which routes the gl name to
 * it.
 */
#pragma once
// Render-folder internal: the OpenGL entry points the renderer uses, looked up through SDL once
// a context is current, so one build draws on a desktop 3.3 core context and on an OpenGL ES 3.0
// one (whose library may export none of them). Every function below is in both.
#ifdef __EMSCRIPTEN__
// In a web browser the context is WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#ifndef APIENTRY
// The pointer declarations below spell the calling convention APIENTRY, while the ES header names
// its own GL_APIENTRY; the guard keeps a definition that already exists.
#define APIENTRY GL_APIENTRY
#endif
#else
#include <GL/glcorearb.h>
#endif

#include <string>

// X(return type, name, parameter list)
#define YF_GL_FUNCTIONS(X) \
  X(void, ActiveTexture, (GLenum texture)) \
  X(void, AttachShader, (GLuint program, GLuint shader)) \
  X(void, BindBuffer, (GLenum target, GLuint buffer)) \
  X(void, BindFramebuffer, (GLenum target, GLuint framebuffer)) \
  X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer)) \
  X(void, BindTexture, (GLenum target, GLuint texture)) \
  X(void, BindVertexArray, (GLuint array)) \
  X(void, BlendFunc, (GLenum sfactor, GLenum dfactor)) \
  X(void, BlendFuncSeparate, (GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha)) \
  X(void, BlitFramebuffer, (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask, GLenum filter)) \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage)) \
  X(GLenum, CheckFramebufferStatus, (GLenum target)) \
  X(void, Clear, (GLbitfield mask)) \
  X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a)) \
  X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a)) \
  X(void, CompileShader, (GLuint shader)) \
  X(GLuint, CreateProgram, (void)) \
  X(GLuint, CreateShader, (GLenum type)) \
  X(void, CullFace, (GLenum mode)) \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers)) \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers)) \
  X(void, DeleteProgram, (GLuint program)) \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers)) \
  X(void, DeleteShader, (GLuint shader)) \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures)) \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays)) \
  X(void, DepthFunc, (GLenum func)) \
  X(void, DepthMask, (GLboolean flag)) \
  X(void, Disable, (GLenum cap)) \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count)) \
  X(void, DrawBuffers, (GLsizei n, const GLenum* buffers)) \
  X(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)) \
  X(void, Enable, (GLenum cap)) \
  X(void, EnableVertexAttribArray, (GLuint index)) \
  X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbtarget, GLuint renderbuffer)) \
  X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level)) \
  X(void, FrontFace, (GLenum mode)) \
  X(void, GenBuffers, (GLsizei n, GLuint* buffers)) \
  X(void, GenerateMipmap, (GLenum target)) \
  X(void, GenFramebuffers, (GLsizei n, GLuint* framebuffers)) \
  X(void, GenRenderbuffers, (GLsizei n, GLuint* renderbuffers)) \
  X(void, GenTextures, (GLsizei n, GLuint* textures)) \
  X(void, GenVertexArrays, (GLsizei n, GLuint* arrays)) \
  X(GLenum, GetError, (void)) \
  X(void, GetIntegerv, (GLenum name, GLint* data)) \
  X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei* length, GLchar* log)) \
  X(void, GetProgramiv, (GLuint program, GLenum name, GLint* value)) \
  X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei* length, GLchar* log)) \
  X(void, GetShaderiv, (GLuint shader, GLenum name, GLint* value)) \
  X(const GLubyte*, GetString, (GLenum name)) \
  X(GLint, GetUniformLocation, (GLuint program, const GLchar* name)) \
  X(void, LinkProgram, (GLuint program)) \
  X(void, PixelStorei, (GLenum name, GLint value)) \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units)) \
  X(void, ReadBuffer, (GLenum mode)) \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out)) \
  X(void, RenderbufferStorageMultisample, (GLenum target, GLsizei samples, GLenum format, GLsizei w, GLsizei h)) \
  X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h)) \
  X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* length)) \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei w, GLsizei h, GLint border, GLenum format, GLenum type, const void* pixels)) \
  X(void, TexParameteri, (GLenum target, GLenum name, GLint value)) \
  X(void, Uniform1f, (GLint location, GLfloat v)) \
  X(void, Uniform1i, (GLint location, GLint v)) \
  X(void, Uniform2f, (GLint location, GLfloat a, GLfloat b)) \
  X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* v)) \
  X(void, Uniform4f, (GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d)) \
  X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* v)) \
  X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v)) \
  X(void, UseProgram, (GLuint program)) \
  X(void, VertexAttribDivisor, (GLuint index, GLuint divisor)) \
  X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer)) \
  X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))

namespace engine::gl {

// One row becomes one pointer: X(void, Clear, (GLbitfield mask)) expands to extern void(APIENTRY*
// Clear)(GLbitfield mask). The calling convention is part of the pointer's type because on 32-bit
// Windows a mismatch with the driver's function would upset the stack. Being extern, the pointers
// can be declared in many sources but need exactly one definition.
#define YF_GL_DECLARE(ret, name, params) extern ret(APIENTRY* name) params;
// No semicolon follows, because each expanded row ends with its own.
YF_GL_FUNCTIONS(YF_GL_DECLARE)
#undef YF_GL_DECLARE

// Looks every entry point up in the current context. False, naming the first one missing, when
// the context lacks one; the renderer then does not start.
bool LoadFunctions(std::string* error);

}  // namespace engine::gl

// The renderer's code calls the usual names.
#define glActiveTexture engine::gl::ActiveTexture
// These macros replace the bare name wherever it appears after them, so they must stay below the
// GL include: prototypes read later would be rewritten too. The full qualification lets them work
// outside namespace engine.
#define glAttachShader engine::gl::AttachShader
#define glBindBuffer engine::gl::BindBuffer
#define glBindFramebuffer engine::gl::BindFramebuffer
#define glBindRenderbuffer engine::gl::BindRenderbuffer
#define glBindTexture engine::gl::BindTexture
#define glBindVertexArray engine::gl::BindVertexArray
#define glBlendFunc engine::gl::BlendFunc
// Sets the same blend state as glBlendFunc, so whichever of the two ran last decides the factors.
#define glBlendFuncSeparate engine::gl::BlendFuncSeparate
// When the source is multisampled, ES 3.0 accepts only identical source and destination
// rectangles, so a resolve cannot also scale or flip.
#define glBlitFramebuffer engine::gl::BlitFramebuffer
#define glBufferData engine::gl::BufferData
#define glCheckFramebufferStatus engine::gl::CheckFramebufferStatus
// Obeys the scissor rectangle and the colour and depth masks: with depth writes off, the depth
// buffer keeps its old contents.
#define glClear engine::gl::Clear
#define glClearColor engine::gl::ClearColor
#define glColorMask engine::gl::ColorMask
#define glCompileShader engine::gl::CompileShader
#define glCreateProgram engine::gl::CreateProgram
#define glCreateShader engine::gl::CreateShader
#define glCullFace engine::gl::CullFace
#define glDeleteBuffers engine::gl::DeleteBuffers
#define glDeleteFramebuffers engine::gl::DeleteFramebuffers
#define glDeleteProgram engine::gl::DeleteProgram
#define glDeleteRenderbuffers engine::gl::DeleteRenderbuffers
#define glDeleteShader engine::gl::DeleteShader
#define glDeleteTextures engine::gl::DeleteTextures
#define glDeleteVertexArrays engine::gl::DeleteVertexArrays
#define glDepthFunc engine::gl::DepthFunc
#define glDepthMask engine::gl::DepthMask
#define glDisable engine::gl::Disable
#define glDrawArrays engine::gl::DrawArrays
#define glDrawBuffers engine::gl::DrawBuffers
// The only indexed draw in the list, so a single object is drawn with an instance count of 1. The
// count is indices per instance: 36 indices and 100 instances give 1200 triangles.
#define glDrawElementsInstanced engine::gl::DrawElementsInstanced
#define glEnable engine::gl::Enable
#define glEnableVertexAttribArray engine::gl::EnableVertexAttribArray
#define glFramebufferRenderbuffer engine::gl::FramebufferRenderbuffer
#define glFramebufferTexture2D engine::gl::FramebufferTexture2D
#define glFrontFace engine::gl::FrontFace
#define glGenBuffers engine::gl::GenBuffers
#define glGenerateMipmap engine::gl::GenerateMipmap
#define glGenFramebuffers engine::gl::GenFramebuffers
#define glGenRenderbuffers engine::gl::GenRenderbuffers
#define glGenTextures engine::gl::GenTextures
#define glGenVertexArrays engine::gl::GenVertexArrays
// Returns one recorded error and clears it, so a caller that wants a clear state repeats it until
// GL_NO_ERROR.
#define glGetError engine::gl::GetError
#define glGetIntegerv engine::gl::GetIntegerv
#define glGetProgramInfoLog engine::gl::GetProgramInfoLog
#define glGetProgramiv engine::gl::GetProgramiv
#define glGetShaderInfoLog engine::gl::GetShaderInfoLog
#define glGetShaderiv engine::gl::GetShaderiv
#define glGetString engine::gl::GetString
// Gives -1 for a uniform the linker dropped as unused; the glUniform calls silently ignore that
// location.
#define glGetUniformLocation engine::gl::GetUniformLocation
#define glLinkProgram engine::gl::LinkProgram
// Rows are taken as 4-byte aligned by default: an RGB image 3 pixels wide has 9 bytes a row but is
// read as 12 unless the unpack alignment is set to 1.
#define glPixelStorei engine::gl::PixelStorei
#define glPolygonOffset engine::gl::PolygonOffset
#define glReadBuffer engine::gl::ReadBuffer
#define glReadPixels engine::gl::ReadPixels
#define glRenderbufferStorageMultisample engine::gl::RenderbufferStorageMultisample
// Counts y from the bottom edge, like Camera::WorldToScreenPoint: a strip 10 pixels high at the
// top of a 720-pixel screen starts at y = 710.
#define glScissor engine::gl::Scissor
#define glShaderSource engine::gl::ShaderSource
#define glTexImage2D engine::gl::TexImage2D
#define glTexParameteri engine::gl::TexParameteri
#define glUniform1f engine::gl::Uniform1f
// Samplers are set through this one, with the texture unit's index (0, 1, ...) rather than the
// GL_TEXTURE0 constant that glActiveTexture takes.
#define glUniform1i engine::gl::Uniform1i
#define glUniform2f engine::gl::Uniform2f
#define glUniform3fv engine::gl::Uniform3fv
#define glUniform4f engine::gl::Uniform4f
#define glUniform4fv engine::gl::Uniform4fv
// glm matrices are stored by column, as GL expects, so they go in with transpose off.
#define glUniformMatrix4fv engine::gl::UniformMatrix4fv
#define glUseProgram engine::gl::UseProgram
// A divisor of 1 advances the attribute once per instance, 0 once per vertex. A 4x4 matrix
// attribute fills four locations, and each needs its own divisor.
#define glVertexAttribDivisor engine::gl::VertexAttribDivisor
// Remembers the buffer bound to GL_ARRAY_BUFFER at the time of the call, so that buffer must be
// bound first; the pointer argument is then a byte offset into it.
#define glVertexAttribPointer engine::gl::VertexAttribPointer
#define glViewport engine::gl::Viewport
