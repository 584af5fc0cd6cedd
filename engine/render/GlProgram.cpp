#include "engine/render/GlProgram.h"

#include <vector>

namespace engine {

namespace {

GLuint Compile(GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// The compiler's log of a shader that did not compile, or empty.
std::string CompileLog(GLuint shader) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return {};
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, buffer.data());
  return buffer[0] ? std::string(buffer.data()) : std::string("(no log)");
}

}  // namespace

GlProgram::~GlProgram() {
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  if (program_) glDeleteProgram(program_);
}

std::string GlProgram::VersionHeader() {
  // ES (a phone, the browser) needs its default precision.
  if (!GlIsDesktop()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

std::string GlProgram::FragmentHeader() {
  // Colours, fog and distances near an edge need no more than mediump, which a phone's GPU
  // runs at twice the rate; what carries pixel or world coordinates says highp itself
  // (ShaderSources). The desktop's GLSL reads the qualifiers and ignores them.
  if (!GlIsDesktop()) return "#version 300 es\nprecision mediump float;\nprecision highp int;\n";
  return VersionHeader();
}

bool GlProgram::Build(const std::string& name, const char* vertexBody, const std::string& fragmentBody,
                      std::string& error, const std::string& defines) {
  Start(name, vertexBody, fragmentBody, defines);
  return Finish(error);
}

void GlProgram::Start(const std::string& name, const char* vertexBody, const std::string& fragmentBody,
                      const std::string& defines) {
  name_ = name;
  vertex_ = Compile(GL_VERTEX_SHADER, VersionHeader() + vertexBody);
  fragment_ = Compile(GL_FRAGMENT_SHADER, FragmentHeader() + defines + fragmentBody);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex_);
  glAttachShader(program_, fragment_);
  glLinkProgram(program_);
}

bool GlProgram::Finish(std::string& error) {
  if (finished_) return ok_;
  finished_ = true;
  // A shader that did not compile says why; the link's log would only say that it failed.
  std::string log = CompileLog(vertex_);
  if (!log.empty()) error = name_ + " vertex shader: " + log;
  if (log.empty() && !(log = CompileLog(fragment_)).empty()) error = name_ + " fragment shader: " + log;
  glDeleteShader(vertex_);
  glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
  if (log.empty()) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return ok_ = true;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program_, length, nullptr, buffer.data());
    error = name_ + " link: " + buffer.data();
  }
  glDeleteProgram(program_);
  program_ = 0;
  return false;
}

}  // namespace engine
