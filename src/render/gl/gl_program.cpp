/*
 * Turns a pair of GLSL sources into a linked GL program, or deletes what it has made so far and
 * throws with the driver's log. Compile makes the shader of one stage, the constructor links two
 * of them and lets them go, and InfoLog fetches the text for a failure of either kind. Uniform
 * answers from a map that fills as names are asked for, so the driver looks up each name once.
 */
#include "render/gl/gl_program.h"

#include <stdexcept>
#include <vector>

#include "render/gl/gl_abandon.h"

namespace qor::render::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL's length counts the closing zero and is 0 without a log; the one zeroed char then makes an
  // empty string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

Program::Program(const std::string& vertexSource, const std::string& fragmentSource) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // An attached shader is only marked here; GL frees it along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(id_, true);
    // No destructor runs for an object whose constructor throws, so the program is deleted by
    // hand.
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error("program does not link: " + log);
  }
}

Program::~Program() {
  if (id_ != 0 && !Abandoned()) glDeleteProgram(id_);
}

GLint Program::Uniform(const char* name) {
  const auto found = uniforms_.find(name);
  if (found != uniforms_.end()) return found->second;
  const GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace qor::render::gl
