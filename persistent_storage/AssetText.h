// Reads one authored data file whole, for the loaders of the assets folder (configuration,
// content, layout, sound). What stops it is worded for the loader's message, which names the
// file: a folder or a device where the file belongs, a file that cannot be read, or one so
// large that it cannot be a hand-made data file (it would only exhaust the machine).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace PersistentStorage {

// The largest data file a loader takes; the game's largest is about 130 KB.
inline constexpr std::uintmax_t kMaxAssetFileBytes = 8u << 20;

struct AssetText {
  enum class Status { Read, Missing, Refused };
  Status status = Status::Missing;
  std::string text;   // when Read
  std::string error;  // when Refused: "is a folder, not a file", ...
};

AssetText ReadAssetText(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxAssetFileBytes);

}  // namespace PersistentStorage
