// Keeps a second running copy of the program off a save, for as long as the object lives.
// Two copies on one save would each overwrite the other's progress; the second one is
// refused instead, before it reads the save.
//
// Two advisory locks, because a save has many names: one on the save file itself, which
// every name of it meets (a symlink, a hard link, "dir/../prefs.sqlite3"), and one on
// "<save>.lock" beside the file the name leads to, which also covers a save not made yet and
// holds the holder's pid for the message. The file's lock follows the file when the store
// puts a new one at the path (a broken file moved aside, a deleted save written again).
//
// The kernel drops the locks when their holder ends in any way (a crash, SIGKILL), so the
// lock of a dead process never blocks a start. Neither lock is SQLite's own (those are
// fcntl() locks; these are flock() locks, which the kernel keeps apart).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace engine {

class InstanceLock {
 public:
  // Takes the lock of the save at `savePath` (creating its folder and the lock file when
  // missing; the save itself is never created here). Null when another process holds it or
  // the lock file cannot be made; `error` then names the file, and the pid of the running
  // copy when it is known.
  static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& savePath, std::string& error);
  // "<save>.lock" beside the file `savePath` leads to.
  static std::filesystem::path LockPathOf(const std::filesystem::path& savePath);

  // Takes the lock of the file now at the save's path when it is another file than the one
  // locked (or none was there): call after anything that may have put a new file there.
  // False, with `error` set, when another process holds the new file; the old lock stays.
  bool Follow(std::string& error);

  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  InstanceLock(int lockFd, std::filesystem::path savePath) : lockFd_(lockFd), savePath_(std::move(savePath)) {}
  int lockFd_;
  std::filesystem::path savePath_;
  int saveFd_ = -1;  // the save file, locked; -1 while there is none
  dev_t saveDevice_ = 0;
  ino_t saveInode_ = 0;
};

}  // namespace engine
