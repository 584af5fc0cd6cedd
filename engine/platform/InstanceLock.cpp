#include "engine/platform/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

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

// 0 when locked, else the errno of the refusal.
int TryLock(int fd) {
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

std::string InUse(const fs::path& savePath, const std::string& pid, const char* how) {
  return "the save " + savePath.string() + " is in use by another running copy" + how +
         (pid.empty() ? std::string() : " (pid " + pid + ")") + "; close that one first, or choose another save";
}

}  // namespace

fs::path InstanceLock::LockPathOf(const fs::path& savePath) {
  std::error_code ec;
  fs::path target = fs::weakly_canonical(savePath, ec);
  if (ec || target.empty()) target = savePath;
  return target.string() + ".lock";
}

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const fs::path& savePath, std::string& error) {
  std::error_code ec;
  if (savePath.has_parent_path()) fs::create_directories(savePath.parent_path(), ec);
  const fs::path lockPath = LockPathOf(savePath);
  // Close-on-exec: a program this one starts must not keep the save locked after it ends.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot save progress to '" + savePath.string() + "': its lock file " + lockPath.string() +
            " cannot be created (" + std::strerror(errno) + ")";
    return nullptr;
  }
  if (const int why = TryLock(fd); why != 0) {
    error = why == EWOULDBLOCK ? InUse(savePath, HolderPid(fd), "")
                               : "cannot lock " + lockPath.string() + " (" + std::strerror(why) + ")";
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<InstanceLock> lock(new InstanceLock(fd, savePath));
  if (!lock->Follow(error)) return nullptr;
  // Without the pid the lock holds all the same; only a second copy's message is poorer.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return lock;
}

bool InstanceLock::Follow(std::string& error) {
  struct stat now{};
  if (::stat(savePath_.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return true;  // no file to lock yet
  if (saveFd_ >= 0 && now.st_dev == saveDevice_ && now.st_ino == saveInode_) return true;
  // Read-only and non-blocking: the lock needs no write access, and a name that leads to a
  // pipe must not hang the start (only regular files are locked).
  const int fd = ::open(savePath_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;  // the store reports what it cannot open
  struct stat opened{};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return true;
  }
  if (const int why = TryLock(fd); why != 0) {
    error = why == EWOULDBLOCK ? InUse(savePath_, {}, "")
                               : "cannot lock " + savePath_.string() + " (" + std::strerror(why) + ")";
    ::close(fd);
    return false;
  }
  if (saveFd_ >= 0) ::close(saveFd_);
  saveFd_ = fd;
  saveDevice_ = opened.st_dev;
  saveInode_ = opened.st_ino;
  return true;
}

InstanceLock::~InstanceLock() {
  if (saveFd_ >= 0) ::close(saveFd_);
  ::close(lockFd_);
}

}  // namespace engine
