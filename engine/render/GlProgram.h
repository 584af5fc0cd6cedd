// A linked GLSL program built from sources written in the common subset of GLSL 3.30 and
// GLSL ES 3.00: the version line (and the ES precision line) is chosen when it is loaded.
#pragma once

#include "engine/render/Gl.h"

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns false and leaves the compiler's log in `error`,
  // prefixed with `name`. `defines` (lines of #define) go right after the version line of
  // the fragment shader.
  bool Build(const std::string& name, const char* vertexBody, const std::string& fragmentBody, std::string& error,
             const std::string& defines = "");
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint Id() const { return program_; }

  // The version line for the current context: ES 3.00 on a GLES context, 3.30 core otherwise.
  static std::string VersionHeader();

 private:
  GLuint program_ = 0;
};

}  // namespace engine
