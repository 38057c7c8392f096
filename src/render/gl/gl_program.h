#pragma once
// A linked GLSL program and its uniform locations, looked up once by name.

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace qor::render::gl {

class Program {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log on failure.
  Program(const std::string& vertexSource, const std::string& fragmentSource);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GLuint Id() const { return id_; }
  // -1 for a uniform the program does not use (setting it then does nothing).
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace qor::render::gl
