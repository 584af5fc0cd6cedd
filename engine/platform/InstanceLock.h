// Keeps a second running copy of the program off a save: an advisory lock on "<save>.lock",
// held for as long as the object lives. Two copies on one save would each overwrite the
// other's progress; the second one is refused instead, before it reads the save.
//
// The kernel drops the lock when its holder ends in any way (a crash, SIGKILL), so the lock
// of a dead process never blocks a start. The file holds the holder's pid, for the message.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class InstanceLock {
 public:
  // Takes the lock of the save at `savePath` (creating its folder and the lock file when
  // missing). Null when another process holds it or the lock file cannot be made; `error`
  // then names the file, and the pid of the running copy when it is known.
  static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& savePath, std::string& error);
  static std::filesystem::path LockPathOf(const std::filesystem::path& savePath);

  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
