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

}  // namespace engine
