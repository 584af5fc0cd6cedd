// The browser's preference store: every key lives in the page's Web Storage (localStorage)
// under "<path>:<key>", so progress survives reloads and closed tabs on this origin.
//
// Why Web Storage: the progress is one small JSON record; Web Storage is synchronous, so a
// commit either happened or threw (quota, storage switched off) when EndFrame() returns, and
// Open() can read the saved progress before the scene is built. IndexedDB would make both
// asynchronous, and SQLite over a persisted file system would still flush through IndexedDB
// on its own schedule. A browser has no threads for the writer without cross-origin
// isolation, which a plain static host does not give: the writer commits on the frame thread,
// a few kilobytes per changed frame.
//
// A refused write (quota, storage switched off) keeps its keys, is retried on a timer with a
// growing pause and shows in GetStats() as failing, which the game shows on screen; storage that
// cannot even be listed counts as failing from the start. Once the page says another tab took
// the save over (Module.roadmergeStorageClosed), nothing more is written.
//
// Values are UTF-8 text without NUL bytes (the record is JSON).
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

// clang-format off
EM_JS(int, roadmerge_storage_list, (const char* prefix), {
  // Keeps the matching entries for the two calls below; -1 when storage cannot be read.
  try {
    const p = UTF8ToString(prefix);
    const entries = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key !== null && key.startsWith(p)) entries.push([key.substring(p.length), localStorage.getItem(key)]);
    }
    Module.roadmergeListed = entries;
    return entries.length;
  } catch (e) {
    Module.roadmergeListed = [];
    return -1;
  }
});

EM_JS(int, roadmerge_storage_listed_size, (int index, int part), {
  return lengthBytesUTF8(Module.roadmergeListed[index][part]);
});

EM_JS(void, roadmerge_storage_listed_copy, (int index, int part, char* out, int size), {
  stringToUTF8(Module.roadmergeListed[index][part], out, size + 1);
});

EM_JS(void, roadmerge_storage_list_done, (), { delete Module.roadmergeListed; });

EM_JS(int, roadmerge_storage_closed, (), {
  // Set by the page once another tab took this save over: this tab's copy is stale.
  return Module.roadmergeStorageClosed ? 1 : 0;
});

EM_JS(int, roadmerge_storage_set, (const char* key, const char* value, char* error, int errorSize), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    stringToUTF8(String(e && e.name ? e.name + ": " + e.message : e), error, errorSize);
    return 0;
  }
});
// clang-format on

namespace engine {
namespace {

constexpr double kFirstRetryPauseMs = 50;
constexpr double kLastRetryPauseMs = 2000;

std::string Prefix(const std::filesystem::path& path) { return path.string() + ":"; }

// Commits on the frame thread; a failed commit keeps its keys and retries on a timer with a
// growing pause, like the desktop's writer thread.
class WebStorageWriter final : public PreferenceStore::Writer {
 public:
  // `readable` false: the page's storage could not even be listed, so nothing is kept until a
  // write proves otherwise.
  WebStorageWriter(std::string prefix, bool readable) : prefix_(std::move(prefix)), failing_(!readable) {}

  ~WebStorageWriter() override {
    if (timer_) emscripten_clear_timeout(timer_);
    if (!pending_.empty())
      Log::Error("Preference store " + prefix_ + " (web storage): " + std::to_string(pending_.size()) +
                 " changed keys could not be saved before closing");
  }

  void Hand(Batch&& changes, uint64_t generation) override {
    for (auto& [key, value] : changes) pending_.insert_or_assign(key, std::move(value));
    handed_ = generation;
    // While a retry is due the new changes wait for it, as they would on the desktop.
    if (!timer_) Attempt();
  }

  bool WaitFor(uint64_t generation) override {
    if (committed_ >= generation) return true;
    Attempt();
    return committed_ >= generation;
  }

  PreferenceStore::Stats GetStats() const override {
    return PreferenceStore::Stats{handed_, committed_, transactions_, failures_, failing_};
  }

  void SetHook(PreferenceStore::CommitHook hook) override { hook_ = std::move(hook); }
  // Web Storage has no page limit to lower; the quota is the browser's.
  void SetMaxPageCount(int64_t) override {}

 private:
  static void Retry(void* self) {
    auto* writer = static_cast<WebStorageWriter*>(self);
    writer->timer_ = 0;
    writer->Attempt();
  }

  void Attempt() {
    if (timer_) {
      emscripten_clear_timeout(timer_);
      timer_ = 0;
    }
    if (pending_.empty()) return;
    if (roadmerge_storage_closed()) {
      // Another tab plays this save now and has read it; what this tab still holds is older.
      Log::Info("Preference store " + prefix_ + " (web storage): another tab took the save over; " +
                std::to_string(pending_.size()) + " changed keys of this tab are not written");
      pending_.clear();
      return;
    }
    const uint64_t generation = handed_;
    std::string error;
    bool ok = true;
    if (hook_ && !hook_()) {
      ok = false;
      error = "the storage refused the write (injected)";
    }
    // Keys written before a failure stay written; only the rest are kept for the retry.
    for (auto it = pending_.begin(); ok && it != pending_.end();) {
      const std::string key = prefix_ + it->first;
      char message[256] = {};
      if (roadmerge_storage_set(key.c_str(), it->second.c_str(), message, sizeof message)) {
        it = pending_.erase(it);
      } else {
        ok = false;
        error = "write \"" + it->first.substr(0, 80) + "\": " + message;
      }
    }
    if (ok) {
      committed_ = generation;
      ++transactions_;
      retryPauseMs_ = kFirstRetryPauseMs;
      if (failing_) {
        failing_ = false;
        Log::Info("Preference store " + prefix_ + " (web storage): saving works again");
      }
      return;
    }
    ++failures_;
    if (!failing_) {
      failing_ = true;
      Log::Error("Preference store " + prefix_ + " (web storage): saving failed, keeping the changes in memory and "
                 "retrying: " + error);
    }
    timer_ = emscripten_set_timeout(&WebStorageWriter::Retry, retryPauseMs_, this);
    retryPauseMs_ = std::min(retryPauseMs_ * 2, kLastRetryPauseMs);
  }

  std::string prefix_;
  Batch pending_;
  uint64_t handed_ = 0;
  uint64_t committed_ = 0;
  uint64_t transactions_ = 0;
  uint64_t failures_ = 0;
  bool failing_ = false;
  long timer_ = 0;
  double retryPauseMs_ = kFirstRetryPauseMs;
  PreferenceStore::CommitHook hook_;
};

std::string Listed(int index, int part) {
  const int size = roadmerge_storage_listed_size(index, part);
  std::string text(static_cast<size_t>(size), '\0');
  roadmerge_storage_listed_copy(index, part, text.data(), size);
  return text;
}

}  // namespace

// The page's storage holds this store's keys only (under its prefix): every one is read.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& path,
                                                       const std::vector<std::string>&) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->path_ = path;
  store->fileAsked_ = true;
  const std::string prefix = Prefix(path);
  const int count = roadmerge_storage_list(prefix.c_str());
  if (count < 0) {
    // Storage switched off for this page: play goes on, and every commit fails (logged and
    // retried) until the browser allows it again.
    Log::Error("Preference store " + prefix + " (web storage): the page's storage cannot be read; "
               "progress is not loaded and may not be saved");
  }
  for (int i = 0; i < count; ++i) store->values_.insert_or_assign(Listed(i, 0), Listed(i, 1));
  roadmerge_storage_list_done();
  store->writer_ = std::make_unique<WebStorageWriter>(prefix, count >= 0);
  return store;
}

std::filesystem::path PreferenceStore::DefaultPath() { return "roadmerge/prefs"; }

}  // namespace engine
