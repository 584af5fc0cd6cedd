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
  EXPECT_FALSE(std::filesystem::exists(save)) << "the lock never makes the save itself";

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

// Every name of one save meets the same lock: a second copy started on a symlink to the save,
// on a hard link to it, on a path spelt another way, or after the lock file was deleted
// is refused while the first plays.
struct OtherName {
  const char* name;
  // Makes the other name of `save` (in `dir`) and returns it.
  std::filesystem::path (*make)(const std::filesystem::path& dir, const std::filesystem::path& save);
};

class InstanceLockOtherName : public ::testing::TestWithParam<OtherName> {};

TEST_P(InstanceLockOtherName, IsRefusedWhileTheFirstHoldsTheSave) {
  TempDir dir;
  const auto save = dir / "saves" / "prefs.sqlite3";
  std::filesystem::create_directories(save.parent_path());
  { std::FILE* f = std::fopen(save.c_str(), "w"); std::fclose(f); }  // the store has made it
  std::string error;
  auto first = InstanceLock::Acquire(save, error);
  ASSERT_NE(first, nullptr) << error;
  const std::filesystem::path other = GetParam().make(dir.Path(), save);
  auto second = InstanceLock::Acquire(other, error);
  EXPECT_EQ(second, nullptr) << GetParam().name << " played beside the first";
  EXPECT_NE(error.find("in use by another running copy"), std::string::npos) << error;

  first.reset();
  error.clear();
  EXPECT_NE(InstanceLock::Acquire(other, error), nullptr) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Names, InstanceLockOtherName,
    ::testing::Values(
        OtherName{"symlink",
                  [](const std::filesystem::path& dir, const std::filesystem::path& save) {
                    std::filesystem::create_symlink(save, dir / "link.sqlite3");
                    return dir / "link.sqlite3";
                  }},
        OtherName{"symlinked folder",
                  [](const std::filesystem::path& dir, const std::filesystem::path& save) {
                    std::filesystem::create_directory_symlink(save.parent_path(), dir / "alias");
                    return dir / "alias" / "prefs.sqlite3";
                  }},
        OtherName{"hard link",
                  [](const std::filesystem::path& dir, const std::filesystem::path& save) {
                    std::filesystem::create_hard_link(save, dir / "hard.sqlite3");
                    return dir / "hard.sqlite3";
                  }},
        OtherName{"dot dot",
                  [](const std::filesystem::path& dir, const std::filesystem::path&) {
                    std::filesystem::create_directories(dir / "x");
                    return dir / "x" / ".." / "saves" / "prefs.sqlite3";
                  }},
        OtherName{"lock file deleted",
                  [](const std::filesystem::path&, const std::filesystem::path& save) {
                    std::filesystem::remove(InstanceLock::LockPathOf(save));
                    return save;
                  }}),
    [](const auto& test) {
      std::string name = test.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// The store may put a new file at the path (a broken one moved aside, a deleted save
// written again): the lock follows it, and a copy that took the new file first wins it.
TEST(InstanceLock, FollowsANewFileAtTheSavePath) {
  TempDir dir;
  const auto save = dir / "prefs.sqlite3";
  std::string error;
  auto first = InstanceLock::Acquire(save, error);  // no file yet
  ASSERT_NE(first, nullptr) << error;
  { std::FILE* f = std::fopen(save.c_str(), "w"); std::fclose(f); }
  ASSERT_TRUE(first->Follow(error)) << error;
  std::filesystem::create_hard_link(save, dir / "hard.sqlite3");
  EXPECT_EQ(InstanceLock::Acquire(dir / "hard.sqlite3", error), nullptr);

  std::filesystem::rename(save, dir / "prefs.sqlite3.broken");
  { std::FILE* f = std::fopen(save.c_str(), "w"); std::fclose(f); }
  ASSERT_TRUE(first->Follow(error)) << error;
  std::filesystem::create_hard_link(save, dir / "hard2.sqlite3");
  EXPECT_EQ(InstanceLock::Acquire(dir / "hard2.sqlite3", error), nullptr);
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
