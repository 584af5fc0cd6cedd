// How parameterised suites show screen sizes in test lists and failure messages ("540x960"),
// instead of the raw bytes GoogleTest prints for a type it does not know.
#pragma once

#include "engine/core/Math.h"

#include <ostream>

namespace glm {

inline void PrintTo(const vec2& size, std::ostream* os) { *os << size.x << "x" << size.y; }
inline void PrintTo(const ivec2& size, std::ostream* os) { *os << size.x << "x" << size.y; }

}  // namespace glm
