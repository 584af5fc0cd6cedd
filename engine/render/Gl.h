// The OpenGL entry points the renderer draws with: libepoxy's loader on the desktop (OpenGL
// 3.3 core or OpenGL ES 3.0), the browser's WebGL2 through its OpenGL ES 3.0 header there.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The context's version as major * 10 + minor (33 for OpenGL 3.3, 30 for OpenGL ES 3.0).
int GlVersion();
// Desktop OpenGL (GLSL 3.30) rather than OpenGL ES (GLSL ES 3.00).
bool GlIsDesktop();
// A new 2D texture, bound, that filters linearly and clamps at its edges: text's, which is
// drawn scaled and must not bleed in from the opposite edge.
GLuint NewLinearTexture();

}  // namespace engine
