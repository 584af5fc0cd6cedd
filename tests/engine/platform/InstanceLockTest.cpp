/*
 * Checks that one holder at a time can lock a save file, and that a refusal explains itself in the
 * error text. The lock lives in a separate file beside the save and ends with the returned object
 * or with the process that holds it. The tests take the lock twice in one process, then from a
 * forked child, then where the lock file cannot be created.
 */
#include "engine/platform/InstanceLock.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace engine {
namespace {

using testing::TempDir;

TEST(InstanceLock, ASecondHolderIsRefusedWithTheFileAndThePidOfTheFirst) {
  TempDir dir;
  const auto save = dir / "sub" / "prefs.sqlite3";
  std::string error;
  auto first = InstanceLock::Acquire(save, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_TRUE(std::filesystem::exists(InstanceLock::LockPathOf(save)));
  EXPECT_FALSE(std::filesystem::exists(save)) << "the lock never touches the save itself";

  // Same process, same path: the refusal must not depend on the holder being another process, so
  // the pid named is our own.
  auto second = InstanceLock::Acquire(save, error);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(error.find(save.string()), std::string::npos) << error;
  EXPECT_NE(error.find("(pid " + std::to_string(::getpid()) + ")"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;

  first.reset();
  error.clear();
  EXPECT_NE(InstanceLock::Acquire(save, error), nullptr) << error;
}

// The kernel drops the lock of a process that dies, however it dies: a stale lock file
// never blocks the next start.
TEST(InstanceLock, TheLockOfAKilledHolderIsFreeAgain) {
  TempDir dir;
  const auto save = dir / "prefs.sqlite3";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto lock = InstanceLock::Acquire(save, error);
    const char ok = lock ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    for (;;) pause();
  }
  // With our write end closed, a child that dies before reporting gives end of file here instead
  // of a read that blocks.
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 'y');

  std::string error;
  EXPECT_EQ(InstanceLock::Acquire(save, error), nullptr);
  EXPECT_NE(error.find("(pid " + std::to_string(child) + ")"), std::string::npos) << error;

  kill(child, SIGKILL);
  // kill only sends the signal; waiting makes sure that the child is gone, and its lock with it,
  // before the next try.
  waitpid(child, nullptr, 0);
  error.clear();
  EXPECT_NE(InstanceLock::Acquire(save, error), nullptr) << error;
}

TEST(InstanceLock, AFolderThatCannotHoldTheLockFileIsSaid) {
  TempDir dir;
  std::filesystem::create_directories(dir / "prefs.sqlite3.lock");  // a folder where the file goes
  std::string error;
  EXPECT_EQ(InstanceLock::Acquire(dir / "prefs.sqlite3", error), nullptr);
  EXPECT_NE(error.find("cannot save progress"), std::string::npos) << error;
  EXPECT_NE(error.find("prefs.sqlite3.lock"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
