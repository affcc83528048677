#include "engine/render/gl_program.h"

#include <string_view>

#include "engine/core/file_read.h"

namespace engine {
namespace {

// The shader bodies are written in the common part of GLSL 3.30 and GLSL ES 3.00; only the
// version line and ES's default precisions differ.
const char* Preamble() {
  // The context being drawn in says which language it takes.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::string_view(version).starts_with("OpenGL ES")) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

bool ReadFile(const std::string& path, std::string& out) { return ReadFileLimited(path, kMaxShaderFileBytes, out).ok(); }

GLuint Compile(GLenum kind, const std::string& source, const std::string& label, std::string* error) {
  const std::string full = std::string(Preamble()) + source;  // `source` starts with the defines
  const char* text = full.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = label + ": " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LoadProgram(const std::string& dir, const std::string& name, std::string* error, const std::string& defines) {
  std::string vs, fs;
  const std::string base = dir + "/" + name;
  if (!ReadFile(base + ".vert", vs) || !ReadFile(base + ".frag", fs)) {
    if (error) *error = "cannot read the shader " + base + ".vert/.frag";
    return 0;
  }
  GLuint v = Compile(GL_VERTEX_SHADER, defines + vs, base + ".vert", error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, defines + fs, base + ".frag", error);
  if (!f) { glDeleteShader(v); return 0; }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = base + ": " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine
