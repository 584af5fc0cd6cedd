#include "engine/platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

// The pid the holder wrote, or empty when it cannot be read (the holder may be writing it).
std::string HolderPid(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return {};
  std::string_view pid(text, static_cast<size_t>(got));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
  for (const char c : pid)
    if (c < '0' || c > '9') return {};
  return std::string(pid);
}

}  // namespace

std::filesystem::path InstanceLock::LockPathOf(const std::filesystem::path& savePath) {
  return savePath.string() + ".lock";
}

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& savePath, std::string& error) {
  const std::filesystem::path lockPath = LockPathOf(savePath);
  std::error_code ec;
  if (savePath.has_parent_path()) std::filesystem::create_directories(savePath.parent_path(), ec);
  // Close-on-exec: a program this one starts must not keep the save locked after it ends.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot save progress to '" + savePath.string() + "': its lock file " + lockPath.string() +
            " cannot be created (" + std::strerror(errno) + ")";
    return nullptr;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int why = errno;
    if (why == EWOULDBLOCK) {
      const std::string pid = HolderPid(fd);
      error = "the save " + savePath.string() + " is in use by another running copy" +
              (pid.empty() ? std::string() : " (pid " + pid + ")") + "; close that one first, or choose another save";
    } else {
      error = "cannot lock " + lockPath.string() + " (" + std::strerror(why) + ")";
    }
    ::close(fd);
    return nullptr;
  }
  // Without the pid the lock holds all the same; only a second copy's message is poorer.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace engine
