// The program's version, as the build's project version sets it (CMakeLists.txt) and
// CHANGELOG.md describes it.
#pragma once

namespace app {

const char* Version();

}  // namespace app
