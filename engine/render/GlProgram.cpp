/*
 * Turns a vertex and a fragment body into a linked GL program. Build puts the header for the
 * current context in front of each body, compiles both, then links them; the first step that fails
 * ends it with the driver's log in the error text. A GL context must be current for all of this,
 * and for the destructor.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace engine {

namespace {

// Returns 0 on failure, with the shader already deleted and the driver's text in `log`, so the
// caller has nothing to free.
GLuint Compile(GLenum type, const std::string& source, std::string& log) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log still reads as a valid empty string.
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

std::string GlProgram::VersionHeader() {
  // ES (a phone, the browser) needs its default precision.
  if (!GlIsDesktop()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

bool GlProgram::Build(const std::string& name, const char* vertexBody, const std::string& fragmentBody,
                      std::string& error, const std::string& defines) {
  const std::string header = VersionHeader();
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody, log);
  if (!vs) {
    error = name + " vertex shader: " + log;
    return false;
  }
  // GLSL wants #version before anything else, so the defines follow the header.
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + defines + fragmentBody, log);
  if (!fs) {
    glDeleteShader(vs);
    error = name + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program_, length, nullptr, buffer.data());
    error = name + " link: " + buffer.data();
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

}  // namespace engine
