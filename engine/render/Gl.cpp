#include "engine/render/Gl.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// A WebGL2 context is OpenGL ES 3.0 by definition; its GL_VERSION text ("OpenGL ES 3.0
// (WebGL 2.0 ...)") names it too, but nothing else is ever handed out there.
int GlVersion() { return 30; }
bool GlIsDesktop() { return false; }
#else
int GlVersion() { return epoxy_gl_version(); }
bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
#endif

GLuint NewLinearTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace engine
