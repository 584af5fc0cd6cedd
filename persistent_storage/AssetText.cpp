#include "persistent_storage/AssetText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace PersistentStorage {

AssetText ReadAssetText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  namespace fs = std::filesystem;
  AssetText result;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return result;
  result.status = AssetText::Status::Refused;
  if (ec) {
    result.error = "cannot be read (" + ec.message() + ")";
    return result;
  }
  // A stream on a folder opens and then fails inside the library with a message of its own
  // that names no file; a device or a pipe could be read for ever.
  if (fs::is_directory(status)) {
    result.error = "is a folder, not a file";
    return result;
  }
  if (!fs::is_regular_file(status)) {
    result.error = "is not a regular file";
    return result;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    result.error = "cannot be read (" + ec.message() + ")";
    return result;
  }
  if (size > maxBytes) {
    result.error = "is " + std::to_string(size) + " bytes; a data file may hold " + std::to_string(maxBytes) + " at most";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return result;
  }
  result.text.resize(static_cast<size_t>(size));
  in.read(result.text.data(), static_cast<std::streamsize>(size));
  if (in.bad()) {
    result.error = "cannot be read";
    return result;
  }
  result.text.resize(static_cast<size_t>(in.gcount()));
  result.status = AssetText::Status::Read;
  return result;
}

}  // namespace PersistentStorage
