// Writes 8-bit RGBA pixels (rows top first) to a PNG file, with stb's writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
 public:
  // Alpha is written as it is; false with a message when the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string& error);
};

}  // namespace engine
