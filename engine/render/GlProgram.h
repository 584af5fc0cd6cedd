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
  // Build in two halves: Start hands the sources to the driver and asks for the link without
  // waiting for either, Finish waits and says whether it built (as Build does). Between them a
  // driver that compiles on its own thread or process (a browser's) works while the caller
  // goes on.
  void Start(const std::string& name, const char* vertexBody, const std::string& fragmentBody,
             const std::string& defines = "");
  bool Started() const { return !name_.empty(); }
  bool Finish(std::string& error);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint Id() const { return program_; }

  // The version line for the current context: ES 3.00 on a GLES context, 3.30 core otherwise;
  // with highp as the default precision on ES.
  static std::string VersionHeader();
  // The same for a fragment shader, with mediump as its default precision on ES.
  static std::string FragmentHeader();

 private:
  GLuint program_ = 0;
  GLuint vertex_ = 0, fragment_ = 0;  // between Start and Finish
  std::string name_;
  bool finished_ = false, ok_ = false;
};

}  // namespace engine
