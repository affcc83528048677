#pragma once
// Render-folder internal: the OpenGL entry points the renderer uses, looked up through SDL once
// a context is current, so one build draws on a desktop 3.3 core context and on an OpenGL ES 3.0
// one (whose library may export none of them). Every function below is in both.
#ifdef __EMSCRIPTEN__
// In a web browser the context is WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#ifndef APIENTRY
#define APIENTRY GL_APIENTRY
#endif
#else
#include <GL/glcorearb.h>
#endif

#include <string>

// X(return type, name, parameter list)
#define YF_GL_FUNCTIONS(X)                                                                            \
  X(void, AttachShader, (GLuint program, GLuint shader))                                              \
  X(void, BindBuffer, (GLenum target, GLuint buffer))                                                 \
  X(void, BindVertexArray, (GLuint array))                                                            \
  X(void, BlendFunc, (GLenum sfactor, GLenum dfactor))                                                \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))               \
  X(void, Clear, (GLbitfield mask))                                                                   \
  X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                   \
  X(void, CompileShader, (GLuint shader))                                                             \
  X(GLuint, CreateProgram, (void))                                                                    \
  X(GLuint, CreateShader, (GLenum type))                                                              \
  X(void, CullFace, (GLenum mode))                                                                    \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                          \
  X(void, DeleteProgram, (GLuint program))                                                            \
  X(void, DeleteShader, (GLuint shader))                                                              \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                      \
  X(void, DepthFunc, (GLenum func))                                                                   \
  X(void, DepthMask, (GLboolean flag))                                                                \
  X(void, Disable, (GLenum cap))                                                                      \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                      \
  X(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void* indices,       \
                                  GLsizei instances))                                                 \
  X(void, Enable, (GLenum cap))                                                                       \
  X(void, EnableVertexAttribArray, (GLuint index))                                                    \
  X(void, FrontFace, (GLenum mode))                                                                   \
  X(void, GenBuffers, (GLsizei n, GLuint* buffers))                                                   \
  X(void, GenVertexArrays, (GLsizei n, GLuint* arrays))                                               \
  X(GLenum, GetError, (void))                                                                         \
  X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei* length, GLchar* log))            \
  X(void, GetProgramiv, (GLuint program, GLenum name, GLint* value))                                  \
  X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei* length, GLchar* log))              \
  X(void, GetShaderiv, (GLuint shader, GLenum name, GLint* value))                                    \
  X(const GLubyte*, GetString, (GLenum name))                                                         \
  X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                  \
  X(void, LinkProgram, (GLuint program))                                                              \
  X(void, PixelStorei, (GLenum name, GLint value))                                                    \
  X(void, ReadBuffer, (GLenum mode))                                                                  \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out)) \
  X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                          \
  X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* length)) \
  X(void, Uniform1f, (GLint location, GLfloat v))                                                     \
  X(void, Uniform1i, (GLint location, GLint v))                                                       \
  X(void, Uniform2f, (GLint location, GLfloat a, GLfloat b))                                          \
  X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* v))                              \
  X(void, Uniform4f, (GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d))                    \
  X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* v))                              \
  X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v))   \
  X(void, UseProgram, (GLuint program))                                                               \
  X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                        \
  X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized,          \
                                GLsizei stride, const void* pointer))                                 \
  X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))

namespace engine::gl {

#define YF_GL_DECLARE(ret, name, params) extern ret(APIENTRY* name) params;
YF_GL_FUNCTIONS(YF_GL_DECLARE)
#undef YF_GL_DECLARE

// Looks every entry point up in the current context. False, naming the first one missing, when
// the context lacks one; the renderer then does not start.
bool LoadFunctions(std::string* error);

}  // namespace engine::gl

// The renderer's code calls the usual names.
#define glAttachShader engine::gl::AttachShader
#define glBindBuffer engine::gl::BindBuffer
#define glBindVertexArray engine::gl::BindVertexArray
#define glBlendFunc engine::gl::BlendFunc
#define glBufferData engine::gl::BufferData
#define glClear engine::gl::Clear
#define glClearColor engine::gl::ClearColor
#define glCompileShader engine::gl::CompileShader
#define glCreateProgram engine::gl::CreateProgram
#define glCreateShader engine::gl::CreateShader
#define glCullFace engine::gl::CullFace
#define glDeleteBuffers engine::gl::DeleteBuffers
#define glDeleteProgram engine::gl::DeleteProgram
#define glDeleteShader engine::gl::DeleteShader
#define glDeleteVertexArrays engine::gl::DeleteVertexArrays
#define glDepthFunc engine::gl::DepthFunc
#define glDepthMask engine::gl::DepthMask
#define glDisable engine::gl::Disable
#define glDrawArrays engine::gl::DrawArrays
#define glDrawElementsInstanced engine::gl::DrawElementsInstanced
#define glEnable engine::gl::Enable
#define glEnableVertexAttribArray engine::gl::EnableVertexAttribArray
#define glFrontFace engine::gl::FrontFace
#define glGenBuffers engine::gl::GenBuffers
#define glGenVertexArrays engine::gl::GenVertexArrays
#define glGetError engine::gl::GetError
#define glGetProgramInfoLog engine::gl::GetProgramInfoLog
#define glGetProgramiv engine::gl::GetProgramiv
#define glGetShaderInfoLog engine::gl::GetShaderInfoLog
#define glGetShaderiv engine::gl::GetShaderiv
#define glGetString engine::gl::GetString
#define glGetUniformLocation engine::gl::GetUniformLocation
#define glLinkProgram engine::gl::LinkProgram
#define glPixelStorei engine::gl::PixelStorei
#define glReadBuffer engine::gl::ReadBuffer
#define glReadPixels engine::gl::ReadPixels
#define glScissor engine::gl::Scissor
#define glShaderSource engine::gl::ShaderSource
#define glUniform1f engine::gl::Uniform1f
#define glUniform1i engine::gl::Uniform1i
#define glUniform2f engine::gl::Uniform2f
#define glUniform3fv engine::gl::Uniform3fv
#define glUniform4f engine::gl::Uniform4f
#define glUniform4fv engine::gl::Uniform4fv
#define glUniformMatrix4fv engine::gl::UniformMatrix4fv
#define glUseProgram engine::gl::UseProgram
#define glVertexAttribDivisor engine::gl::VertexAttribDivisor
#define glVertexAttribPointer engine::gl::VertexAttribPointer
#define glViewport engine::gl::Viewport
