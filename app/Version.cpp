/*
 * Hands out the version text the build defines; compiling without it fails.
 */
#include "app/Version.h"

#ifndef ROADMERGE_VERSION
#error "ROADMERGE_VERSION comes from the build (project VERSION in CMakeLists.txt)"
#endif

namespace app {

const char* Version() { return ROADMERGE_VERSION; }

}  // namespace app
