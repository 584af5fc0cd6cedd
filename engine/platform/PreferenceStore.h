// The key-value store of strings that keeps the player's progress. Reads and writes touch
// memory only; the platform's writer commits each frame's changes: on the desktop a writer
// thread into one SQLite file (SqlitePreferenceStore.cpp), in the browser the page's Web
// Storage (web/WebPreferenceStore.cpp). Each build links one of the two, which defines Open()
// and DefaultPath().
//
// Contract:
//  - HasKey / GetString / SetString are for the frame thread and never wait for the disk.
//  - EndFrame() hands the keys changed since the last hand-over to the writer thread, which
//    commits them in one transaction; hand-overs that pile up while it is busy are coalesced
//    into its next transaction (the newest value of a key wins).
//  - Flush() hands over and waits until everything handed over is committed, or until the
//    writer has tried and failed, and never longer than a fraction of a second (quit and
//    going to the background call it; a full disk or another process holding the file must
//    not hold them). UnsavedKeys() then names what is only in memory.
//  - Closing flushes, unless the last flush failed and nothing was set since, and logs the
//    keys that could not be saved.
//  - A failing commit (disk full, read-only directory) is logged once per run of failures;
//    the changes stay in memory and are retried with a growing pause while play goes on.
//    The file keeps its last committed state, and a crash loses at most the commits in flight.
//  - Open() never fails. On the desktop a file that cannot be opened or is not a healthy database is moved
//    aside next to itself with a timestamped suffix (never deleted), and play goes on with a
//    fresh file, or with memory only if even that cannot be created.
#pragma once

#include <cstdint>
#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class PreferenceStore {
 public:
  // Opens (creating the directory and the file when missing) the store at `path`; in the
  // browser `path` names the store's share of the page's storage. With `keyPrefixes` only
  // the keys that start with one of them are read (the rows of anything else sharing the
  // file stay on disk, untouched); empty reads every key.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path,
                                               const std::vector<std::string>& keyPrefixes = {});
  // A store that lives in memory only (tests, and the fallback when no file can be used).
  static std::unique_ptr<PreferenceStore> InMemory();
  // $XDG_DATA_HOME/roadmerge/prefs.sqlite3, or ~/.local/share/roadmerge/prefs.sqlite3 (the
  // browser's is the name "roadmerge/prefs").
  static std::filesystem::path DefaultPath();

  // Flushes and stops the writer thread.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(std::string_view key) const;
  // The stored text, or `fallback` when the key is absent.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // The stored text without a copy; null when the key is absent. Valid until the next SetString.
  const std::string* Find(std::string_view key) const;
  // How soon a change must reach the disk. Most changes (a purchase, a merge, a kill) go at
  // the end of their frame. A change that may wait (money from a hit, every few frames) rides
  // along with the next one that may not, or goes by itself once it has waited
  // kLongestWaitSeconds: a crash then costs at most that much of it, and a long fight does
  // not commit on every frame.
  enum class Urgency { Now, CanWait };
  static constexpr float kLongestWaitSeconds = 1.f;

  // Setting the text a key already holds changes nothing and commits nothing.
  void SetString(std::string_view key, std::string value, Urgency urgency = Urgency::Now);

  // Keeps a copy of `key`'s text under `copyKey`, for a text found damaged at the next start.
  // The copy goes along with a hand-over of `key` when it is missing or once `refreshSeconds`
  // of EndFrame(frameSeconds)'s time have passed since it was last written, and Flush() makes
  // it equal to the text. So in play it costs no commit of its own and rewrites no second page
  // with every commit, and after a clean end or in the background it holds the newest text.
  // Asking again for a key that has a copy changes nothing.
  void KeepCopy(std::string_view key, std::string_view copyKey, float refreshSeconds);
  bool KeepsCopy(std::string_view key) const;

  // Hands every change made since the last hand-over to the writer, waiting ones too. Returns
  // the generation handed over (it grows by one per hand-over that carried changes), or 0
  // when nothing had changed.
  uint64_t EndFrame();
  // The end of a frame of `frameSeconds`: hands over as EndFrame() does when a change may
  // not wait or a waiting one has waited long enough, else keeps the waiting ones (0).
  uint64_t EndFrame(float frameSeconds);
  // Hands over and waits (see the contract above). True when everything is committed.
  bool Flush();
  // The keys whose newest text is not known to be committed, sorted (empty for a store in
  // memory only, which has nothing to commit).
  std::vector<std::string> UnsavedKeys() const;

  // Backed by a file (false for InMemory and for the memory-only fallback).
  bool IsPersistent() const { return writer_ != nullptr; }
  // False while the player's changes live only in memory: the last commit attempt failed
  // (and is being retried), or a file was asked for and the store fell back to memory. A
  // store made InMemory() keeps what it is meant to keep. The game shows a notice while false.
  bool IsKeepingProgress() const;
  const std::filesystem::path& Path() const { return path_; }

  struct Stats {
    uint64_t handedGeneration = 0;     // last generation handed to the writer
    uint64_t committedGeneration = 0;  // every generation up to this one is on disk
    uint64_t transactions = 0;         // transactions committed
    uint64_t failedTransactions = 0;   // transactions that failed and were kept for retry
    bool failing = false;              // the last attempt failed; its changes wait for a retry
  };
  Stats GetStats() const;

  // Test hooks. The hook runs on the writer thread before every transaction; returning false
  // fails that transaction as a refusing disk would. It may block to hold the writer busy.
  using CommitHook = std::function<bool()>;
  void SetCommitHookForTesting(CommitHook hook);
  // Runs on the writer thread when the store has put a new file at its path (the save was
  // deleted or replaced while the game ran), before anything is written into it; false
  // (with the reason) refuses the file, as when another running copy holds it: the changes
  // then stay in memory and are retried (desktop only).
  using NewFileHook = std::function<bool(std::string& error)>;
  void SetNewFileHook(NewFileHook hook);
  // How long Flush() waits: `flush` for its commit, `slowWrite` (from the flush's start) for a
  // commit that is writing rather than waiting for another process's lock. The defaults are
  // the quit's (300 ms and 800 ms); tests set their own, so that none sleeps against them
  // (desktop only).
  struct FlushBudgets {
    std::chrono::milliseconds flush{300};
    std::chrono::milliseconds slowWrite{800};
  };
  void SetFlushBudgetsForTesting(FlushBudgets budgets);
  // Applies PRAGMA max_page_count before the next transaction: a real "database or disk is
  // full" once the file would outgrow it. 0 restores the default limit (desktop only).
  void SetMaxPageCountForTesting(int64_t pages);
  // Runs `hook` at each step of recovering a broken file ("salvage written", "moved aside"),
  // so that a test can stop the process there (desktop only; empty to remove).
  static void SetRecoveryStepHookForTesting(std::function<void(std::string_view step)> hook);

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  // The platform's part: commits what EndFrame() hands over, keeps what failed and retries it.
  class Writer {
   public:
    using Batch = Map;
    virtual ~Writer() = default;
    // Takes the changes of `generation` (the newest value of a key wins over a pending one).
    virtual void Hand(Batch&& changes, uint64_t generation) = 0;
    // Until everything up to `generation` is committed or an attempt covering it failed.
    virtual bool WaitFor(uint64_t generation) = 0;
    virtual Stats GetStats() const = 0;
    virtual void SetHook(CommitHook hook) = 0;
    virtual void SetMaxPageCount(int64_t pages) = 0;
    virtual void SetNewFileHook(NewFileHook) {}
    virtual void SetFlushBudgets(FlushBudgets) {}
    // Makes the last attempt and ends the writing: what the stats say afterwards is final.
    virtual void Close() {}
  };

 private:

  PreferenceStore() = default;

  Map values_;
  std::unordered_set<std::string, KeyHash, std::equal_to<>> changed_;  // set since the last hand-over
  std::unordered_set<std::string, KeyHash, std::equal_to<>> waiting_;  // set since, and all of them may wait
  float waitedSeconds_ = 0.f;  // by the oldest of waiting_
  double clockSeconds_ = 0.0;  // the frames' time counted by EndFrame(frameSeconds)
  struct Copy {
    std::string key;
    std::string copyKey;
    float refreshSeconds = 0.f;
    double writtenAt = 0.0;  // clockSeconds_ when the copy was last made equal to the text
  };
  std::vector<Copy> copies_;
  // Sets the copies due: those of keys handed over now that are missing or older than their
  // refresh time, or with `all` every one that differs from its text.
  void RefreshCopies(bool all);
  std::unordered_map<std::string, uint64_t, KeyHash, std::equal_to<>> handedIn_;  // generation of each key's newest text
  uint64_t handedGeneration_ = 0;
  bool lastFlushFailed_ = false;  // and nothing was handed over since
  std::unique_ptr<Writer> writer_;           // null when memory-only
  std::filesystem::path path_;
  bool fileAsked_ = false;  // made by Open(): memory-only then means progress is not kept
};

}  // namespace engine
