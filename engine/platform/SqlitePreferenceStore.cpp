// The desktop's preference store: one SQLite file, committed by a writer thread.
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// SQLite's own default page limit, restored when a test lifts its limit.
constexpr int64_t kDefaultMaxPageCount = 1073741823;
// Pause before retrying a failed commit: doubles per failure, from first to last.
constexpr std::chrono::milliseconds kFirstRetryPause{50};
constexpr std::chrono::milliseconds kLastRetryPause{2000};
// How long a background commit waits for another process's lock before it fails and is
// retried later.
constexpr std::chrono::milliseconds kBusyTimeout{2000};
// After a commit the writer stays awake this long for more: frames that hand changes over
// faster than this (a headless run plays thousands a second) then share a commit instead of
// each waking the writer, which cost the frame loop a twentieth of its time. A game drawn at
// 60 frames a second hands over at most once a frame, after the writer has gone to sleep, and
// its commits start at once as before.
constexpr std::chrono::microseconds kLinger{1000};
// How long Flush() waits for its commit: quitting and going to the background flush, and a
// phone kills an app that takes long there, so a locked file or a stalled disk must not hold
// them. What is not committed by then stays in memory and is reported.
constexpr std::chrono::milliseconds kFlushBudget{300};
// A commit that is writing, not waiting for another process's lock, is waited for longer: a
// slow card or a machine busy with other work can take a few hundred milliseconds for one
// sync, and giving up on it would report a session as lost that a moment later is on disk.
// Still inside the second a phone gives an app to go.
constexpr std::chrono::milliseconds kSlowWriteBudget{800};
// Small pages: a commit writes the pages the changed record lies on to the journal, and the
// record is about a kilobyte, so 4 KiB pages wrote four times what changed (an hour of play
// wrote 41-58 MB). Older saves are rewritten with these pages once, when they open.
constexpr int kPageSize = 2048;
// Saves bigger than this keep their pages (rewriting them would hold the start too long).
constexpr int64_t kLargestSaveToRepage = 8 * 1024 * 1024;
// A commit that failed for want of space is tried once more after the journal is emptied.
// The journal is checkpointed into the database once it holds this many pages and cut back
// after, so a small record never needs megabytes of journal on a nearly full disk. A
// checkpoint syncs three times (an hour of autoplay commits about 3,500 pages: 16 pages
// synced 680 times an hour, 32 pages 340, 64 pages 170, for 8.2, 8.0 and 7.8 MB), and the
// syncs are what bounds a power cut's loss: the commits since the last checkpoint.
constexpr int kWalCheckpointPages = 32;
// Room for a whole round of the journal (kWalCheckpointPages frames of a page and a 24-byte
// header, and a commit's pages beyond them): it is overwritten in place from its start after
// each checkpoint instead of being cut and grown again every time (64 KiB cut it 113 times an
// hour).
constexpr int64_t kJournalSizeLimitBytes = 96 * 1024;

// The one schema of the store. A file whose `prefs` is anything else (another table, a view,
// a trigger or index on it) was not written by us and is moved aside like a broken one.
// SQLite keeps the statement below in the form of kSchema.
constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

std::function<void(std::string_view)>& RecoveryStepHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}

void RecoveryStep(std::string_view step) {
  if (RecoveryStepHook()) RecoveryStepHook()(step);
}

using Rows = std::vector<std::pair<std::string, std::string>>;

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  if (error) *error = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return false;
}

// Result of opening a file as a store. `contentBad` says the file itself is at fault (not a
// database, corrupt, wrong schema): only then is it moved aside; access errors keep it.
struct OpenResult {
  sqlite3* db = nullptr;
  Rows rows;
  std::string error;
  bool contentBad = false;
};

bool IsContentError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
         primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

// Reads every row, or with `prefixes` only the keys that start with one of them; returns the
// SQLite code of the first failure, or SQLITE_OK.
int ReadRows(sqlite3* db, Rows& rows, const std::vector<std::string>& prefixes = {}) {
  sqlite3_stmt* stmt = nullptr;
  std::string sql = "SELECT key, value FROM prefs";
  // A range of the key's index per prefix: the rows of other programs are never read.
  for (size_t i = 0; i < prefixes.size(); ++i)
    sql += (i ? " OR " : " WHERE ") + std::string("(key >= ?") + std::to_string(2 * i + 1) + " AND key < ?" +
           std::to_string(2 * i + 2) + ")";
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::vector<std::string> ends;
  ends.reserve(prefixes.size());
  for (size_t i = 0; i < prefixes.size(); ++i) {
    ends.push_back(prefixes[i] + "\xff");  // no UTF-8 text has this byte
    sqlite3_bind_text(stmt, static_cast<int>(2 * i + 1), prefixes[i].data(), static_cast<int>(prefixes[i].size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(stmt, static_cast<int>(2 * i + 2), ends[i].data(), static_cast<int>(ends[i].size()),
                      SQLITE_STATIC);
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (!key || !value) continue;  // not a row this store ever wrote
    rows.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))),
                      std::string(value, static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file that does not even start like a database is judged before SQLite opens it, so that
// SQLite never gets to drop journal files next to it.
bool LooksLikeDatabase(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size == 0) return true;  // missing or empty: SQLite makes a fresh database of it
  static constexpr char kMagic[] = "SQLite format 3";  // followed by a zero byte
  char header[sizeof kMagic] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return true;  // let SQLite report the access error
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  return size >= 100 && got == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0;
}

// Empty when the file has no `prefs` yet or has exactly ours; otherwise what is foreign.
std::string ForeignSchema(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT type, name, sql FROM sqlite_master "
                         "WHERE lower(name) = 'prefs' OR lower(tbl_name) = 'prefs'",
                         -1, &stmt, nullptr) != SQLITE_OK)
    return "the schema cannot be read";
  std::string foreign;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    auto text = [&](int column) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return t ? std::string(t) : std::string();
    };
    const std::string type = text(0), name = text(1), sql = text(2);
    const bool ours = (type == "table" && name == "prefs" && sql == kSchema) ||
                      (type == "index" && name == "sqlite_autoindex_prefs_1" && sql.empty());
    if (!ours && foreign.empty()) foreign = type + " " + name + (sql.empty() ? std::string() : ": " + sql);
  }
  sqlite3_finalize(stmt);
  return foreign;
}

int64_t PragmaNumber(sqlite3* db, const char* sql) {
  int64_t value = -1;
  sqlite3_exec(
      db, sql,
      [](void* out, int, char** values, char**) {
        if (values[0]) *static_cast<int64_t*>(out) = std::atoll(values[0]);
        return 0;
      },
      &value, nullptr);
  return value;
}

// Rewrites a save made with other pages into kPageSize pages (a page size changes only
// outside WAL, by VACUUM, which is atomic under the rollback journal). Best effort: another
// connection on the file, or no room for the copy, leaves the save as it is.
void Repage(sqlite3* db) {
  const int64_t size = PragmaNumber(db, "PRAGMA page_size");
  const int64_t pages = PragmaNumber(db, "PRAGMA page_count");
  if (size == kPageSize || size <= 0 || pages <= 0 || size * pages > kLargestSaveToRepage) return;
  if (!Exec(db, "PRAGMA journal_mode=DELETE", nullptr)) return;
  const std::string pageSize = "PRAGMA page_size=" + std::to_string(kPageSize);
  Exec(db, pageSize.c_str(), nullptr);
  Exec(db, "VACUUM", nullptr);
  Exec(db, "PRAGMA journal_mode=WAL", nullptr);
}

OpenResult TryOpen(const fs::path& path, const std::vector<std::string>& prefixes = {}) {
  OpenResult result;
  if (!LooksLikeDatabase(path)) {
    result.error = "not a database (bad header)";
    result.contentBad = true;
    return result;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  auto fail = [&](int code, std::string what) {
    result.error = std::move(what) + ": " + Describe(db, code);
    result.contentBad = IsContentError(code);
    sqlite3_close_v2(db);
    result.db = nullptr;
    return std::move(result);
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);

  // The first statement reads the header: a file that is no database fails here. A new file
  // takes its page size now (an existing one keeps its own until it is repaged below).
  const std::string pageSize = "PRAGMA page_size=" + std::to_string(kPageSize);
  if ((rc = sqlite3_exec(db, pageSize.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "page_size");
  if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "journal_mode=WAL");
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "synchronous=NORMAL");

  std::string check;
  rc = sqlite3_exec(
      db, "PRAGMA quick_check",
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (!text.empty()) text += "; ";
        text += values[0] ? values[0] : "null";
        return 0;
      },
      &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "quick_check");
  if (check != "ok") {
    ReadRows(db, result.rows);  // keep whatever can still be read
    result.error = "quick_check: " + check.substr(0, 300);
    result.contentBad = true;
    sqlite3_close_v2(db);
    return result;
  }
  if (std::string foreign = ForeignSchema(db); !foreign.empty()) {
    ReadRows(db, result.rows);  // carry over what reads as keys and values
    result.error = "not our schema: " + foreign.substr(0, 300);
    result.contentBad = true;
    sqlite3_close_v2(db);
    return result;
  }
  Repage(db);
  const std::string limits = "PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointPages) +
                             "; PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimitBytes);
  if ((rc = sqlite3_exec(db, limits.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc, "journal limits");
  if ((rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, "create table");
  if ((rc = ReadRows(db, result.rows, prefixes)) != SQLITE_OK) return fail(rc, "read prefs");
  // A real write, so that a save that cannot take one (its journal owned by another user, a
  // read-only folder or medium) is found now and not after a whole session: the schema
  // cookie's neighbour, the user version, written with the value it has.
  const std::string probe = "BEGIN IMMEDIATE; PRAGMA user_version=" +
                            std::to_string(std::max<int64_t>(0, PragmaNumber(db, "PRAGMA user_version"))) + "; COMMIT";
  // Another process holding the file only delays the writes (the writer waits and retries):
  // that is not worth a wait at start.
  sqlite3_busy_timeout(db, 50);
  rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
  const int code = sqlite3_extended_errcode(db);
  const std::string why = sqlite3_errmsg(db);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db, 2000);
  if (rc != SQLITE_OK && (code & 0xff) != SQLITE_BUSY && (code & 0xff) != SQLITE_LOCKED) {
    result.error = "cannot be written: " + why + " (code " + std::to_string(code) + ")";
    result.rows.clear();
    sqlite3_close_v2(db);
    return result;
  }
  result.db = db;
  return result;
}

std::string Timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// `path` with `tail` added to its file name, the name cut short where that would leave less
// than `reserve` bytes of a file name (SQLite adds "-journal" to a database's name): a save
// named near the limit still gets its side files. A cut name ends in a hash of the whole
// one, so two long saves of one folder that share their start keep apart.
fs::path FitName(const fs::path& path, std::string_view tail, size_t reserve) {
  const std::string name = path.filename().string();
  const size_t limit = static_cast<size_t>(NAME_MAX) - reserve;
  if (name.size() + tail.size() <= limit) return path.string() + std::string(tail);
  uint32_t hash = 2166136261u;  // FNV-1a: the same on every build, unlike std::hash
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char mark[10];
  std::snprintf(mark, sizeof mark, "~%08x", hash);
  const size_t keep = limit > tail.size() + 9 ? limit - tail.size() - 9 : 0;
  return path.parent_path() / (name.substr(0, keep) + mark + std::string(tail));
}

// Moves the database and its journal files to "<name>.broken-<time>[-n]"; returns the new
// path of the database, or nothing when it could not be moved.
std::optional<fs::path> MoveAside(const fs::path& path) {
  // Room for "-n" and the journals' suffixes, which follow the name.
  const std::string base = FitName(path, ".broken-" + Timestamp(), 4 + std::string_view("-journal").size()).string();
  fs::path aside = base;
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n)
    aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec && fs::exists(path)) return std::nullopt;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = path.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
  }
  return aside;
}

constexpr const char* kSalvagedSuffix = ".salvaged";
constexpr const char* kSalvagingSuffix = ".salvaging";

// The salvage is a database too: room for its journal.
fs::path SidePath(const fs::path& path, const char* suffix) { return FitName(path, suffix, std::string_view("-journal").size()); }

// Makes a rename or a new file in `dir` survive a power cut.
void SyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `rows` into a fresh database beside `path` and, once it is complete and on disk,
// names it "<path>.salvaged": a file by that name is always whole.
bool WriteSalvage(const fs::path& path, const Rows& rows, std::string& error) {
  const fs::path building = SidePath(path, kSalvagingSuffix);
  std::error_code ec;
  fs::remove(building, ec);
  fs::remove(building.string() + "-journal", ec);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  ok = ok && Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", &error) && Exec(db, kSchema, &error) &&
       Exec(db, "BEGIN", &error);
  sqlite3_stmt* insert = nullptr;
  if (ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert, nullptr) !=
                SQLITE_OK) {
    error = "prepare: " + Describe(db, sqlite3_errcode(db));
    ok = false;
  }
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    const auto& [key, value] = rows[i];
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      error = "write: " + Describe(db, sqlite3_errcode(db));
      ok = false;
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && Exec(db, "COMMIT", &error);
  if (!ok && error.empty()) error = db ? sqlite3_errmsg(db) : "cannot create the file";
  sqlite3_close_v2(db);
  if (ok) {
    fs::rename(building, SidePath(path, kSalvagedSuffix), ec);
    if (ec) {
      error = "rename: " + ec.message();
      ok = false;
    }
  }
  if (!ok) {
    fs::remove(building, ec);
    fs::remove(building.string() + "-journal", ec);
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

// A recovery stopped part-way leaves a whole "<path>.salvaged": it replaces whatever is at
// `path` now (the broken file, kept aside once more, or nothing).
void FinishInterruptedRecovery(const fs::path& path) {
  std::error_code ec;
  const fs::path salvaged = SidePath(path, kSalvagedSuffix);
  fs::remove(SidePath(path, kSalvagingSuffix), ec);  // never whole: the broken file is still in place
  if (!fs::exists(salvaged, ec)) return;
  if (fs::exists(path, ec) && !MoveAside(path)) {
    Log::Error("Preference store " + path.string() + ": an interrupted recovery cannot be finished (the file cannot be "
               "moved aside); the salvaged keys stay in " + salvaged.string());
    return;
  }
  fs::rename(salvaged, path, ec);
  if (ec) {
    Log::Error("Preference store " + path.string() + ": cannot put the salvaged keys in place (" + ec.message() + ")");
    return;
  }
  SyncFolder(path.parent_path());
  Log::Error("Preference store " + path.string() + ": finished a recovery that was interrupted; the salvaged keys "
             "are back in place");
}

// Owns the connection once the store is open; commits batches on its own thread.
class SqliteWriter final : public PreferenceStore::Writer {
 public:
  // `rows` are what the file holds now: written again into a new file should this one go.
  SqliteWriter(sqlite3* db, fs::path path, const Rows& rows, std::vector<std::string> prefixes)
      : db_(db), path_(std::move(path)), prefixes_(std::move(prefixes)) {
    for (const auto& [key, value] : rows) onDisk_.insert_or_assign(key, value);
    Attach();
    identity_ = IdentityOf(path_);
    thread_ = std::thread([this] { Run(); });
  }

  ~SqliteWriter() override { Close(); }

  void Close() override {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      // The last attempt is bounded like a flush: closing must not wait out a lock.
      SetDeadline(Clock::now() + budgets_.flush);
    }
    wake_.notify_all();
    thread_.join();
    Detach();
  }

  void Hand(Batch&& changes, uint64_t generation) override {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      for (auto& [key, value] : changes) pending_.insert_or_assign(key, std::move(value));
      handed_ = generation;
      wake = !lingering_;
    }
    // A writer that lingers after a commit wakes by itself within kLinger and takes this
    // with it: waking a thread costs the frame more than the hand-over does.
    if (wake) wake_.notify_one();
  }

  bool WaitFor(uint64_t generation) override {
    std::unique_lock lock(mutex_);
    // Everything is committed, but into the file that is still at the path? A save deleted
    // or replaced while the game ran is written again before the flush says it is saved.
    if (committed_ >= generation && !rewrite_ && IdentityOf(path_) != identity_) MarkFileLost();
    if (committed_ >= generation && !rewrite_) return true;
    generation = std::max(generation, handed_);
    const uint64_t attemptsBefore = attempts_;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + budgets_.flush;
    SetDeadline(deadline);
    flushRequested_ = true;
    wake_.notify_one();
    const auto settled = [&] {
      return (committed_ >= generation && !rewrite_) ||
             (attempts_ > attemptsBefore && lastAttemptCovered_ >= generation && !lastAttemptOk_);
    };
    // The busy wait gives up at the deadline; the grace covers the statement it was in.
    if (!done_.wait_until(lock, deadline + budgets_.flush / 4, settled) && committing_ &&
        !lockWaitSeen_.load(std::memory_order_relaxed))
      done_.wait_until(lock, start + budgets_.slowWrite, settled);
    SetDeadline(Clock::time_point{});
    return committed_ >= generation && !rewrite_;
  }

  PreferenceStore::Stats GetStats() const override {
    std::lock_guard lock(mutex_);
    return PreferenceStore::Stats{handed_, committed_, transactions_, failures_, failing_ || rewrite_};
  }

  void SetFlushBudgets(PreferenceStore::FlushBudgets budgets) override {
    std::lock_guard lock(mutex_);
    budgets_ = budgets;
  }

  void SetNewFileHook(PreferenceStore::NewFileHook hook) override {
    std::lock_guard lock(mutex_);
    newFileHook_ = std::move(hook);
  }

  void SetHook(PreferenceStore::CommitHook hook) override {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
  }

  void SetMaxPageCount(int64_t pages) override {
    std::lock_guard lock(mutex_);
    maxPages_ = pages > 0 ? pages : kDefaultMaxPageCount;
  }

 private:
  // SQLite's busy handler: waits in short steps while another process holds the file, up to
  // the busy timeout, or up to the deadline of a flush that is waiting.
  static int OnBusy(void* self, int count) {
    auto* writer = static_cast<SqliteWriter*>(self);
    const Clock::time_point now = Clock::now();
    if (count == 0) writer->busySince_ = now;
    writer->lockWaitSeen_.store(true, std::memory_order_relaxed);
    const Clock::rep deadline = writer->deadline_.load(std::memory_order_relaxed);
    if (deadline != 0 && now.time_since_epoch().count() >= deadline) return 0;
    if (now - writer->busySince_ >= kBusyTimeout) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
  }

  void SetDeadline(Clock::time_point at) { deadline_.store(at.time_since_epoch().count(), std::memory_order_relaxed); }

  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    bool operator==(const Identity&) const = default;
  };
  static Identity IdentityOf(const fs::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return {};
    return Identity{st.st_dev, st.st_ino, true};
  }

  // The file at the path is not the one written (deleted, or replaced by another): nothing
  // is known to be on disk until everything is written into a file there again.
  void MarkFileLost() {
    if (!rewrite_)
      Log::Error("Preference store " + path_.string() + ": the file was deleted or replaced while the game ran; "
                 "writing the progress into a new one");
    rewrite_ = true;
    committed_ = 0;
  }

  void Attach() {
    sqlite3_busy_handler(db_, &SqliteWriter::OnBusy, this);
    sqlite3_prepare_v3(db_,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  }
  void Detach() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  // Writer thread: closes the lost file and opens (makes) the one at the path now; false with
  // `error` set when that cannot be done or another running copy holds the new file.
  bool Reopen(const PreferenceStore::NewFileHook& hook, std::string& error, Identity& made) {
    if (db_) Detach();
    OpenResult opened = TryOpen(path_, prefixes_);
    if (!opened.db) {
      error = "a new file cannot be made (" + opened.error + ")";
      return false;
    }
    db_ = opened.db;
    Attach();
    if (hook && !hook(error)) {
      Detach();
      return false;
    }
    made = IdentityOf(path_);
    // What a file put there by hand holds is kept, and ours goes over it.
    for (auto& [key, value] : opened.rows) onDisk_.try_emplace(std::move(key), std::move(value));
    return true;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (pending_.empty() && !rewrite_) {
        if (stop_) return;
        if (Clock::now() < lingerUntil_) {
          lingering_ = true;
          wake_.wait_until(lock, lingerUntil_);
          lingering_ = false;
        } else {
          wake_.wait(lock);
        }
        continue;
      }
      // Closing right after a failed attempt that covered everything: trying again at once
      // would only wait out the same lock or the same full disk.
      if (stop_ && !lastAttemptOk_ && lastAttemptCovered_ >= handed_) return;
      if (!flushRequested_ && !stop_ && Clock::now() < retryAt_) {
        wake_.wait_until(lock, retryAt_);
        continue;
      }
      Batch batch;
      batch.swap(pending_);
      const uint64_t generation = handed_;
      flushRequested_ = false;
      PreferenceStore::CommitHook hook = hook_;
      PreferenceStore::NewFileHook newFileHook = newFileHook_;
      std::optional<int64_t> maxPages = std::exchange(maxPages_, std::nullopt);
      committing_ = true;
      lockWaitSeen_.store(false, std::memory_order_relaxed);
      bool rewrite = rewrite_;
      lock.unlock();

      std::string error;
      bool ok = true;
      if (!rewrite && IdentityOf(path_) != identity_) {
        lock.lock();
        MarkFileLost();
        lock.unlock();
        rewrite = true;
      }
      Identity made;
      if (rewrite) {
        ok = Reopen(newFileHook, error, made);
        // The new file gets everything, the newest text of each key winning.
        if (ok)
          for (const auto& [key, value] : onDisk_) batch.try_emplace(key, value);
      }
      if (maxPages) {
        const std::string sql = "PRAGMA max_page_count=" + std::to_string(*maxPages);
        Exec(db_, sql.c_str(), nullptr);
      }
      if (hook && !hook()) {
        ok = false;
        error = "the disk refused the write (injected)";
      }
      if (ok && !db_) {
        ok = false;
        error = "no file is open";
      }
      if (ok) {
        const int rc = Commit(batch, error);
        ok = rc == SQLITE_OK;
        if (!ok && IsOutOfSpace(rc)) {
          // Free what the store can: the journal is emptied into the database and cut to
          // nothing, then the same changes are tried once more.
          Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr);
          std::string again;
          if (Commit(batch, again) == SQLITE_OK) ok = true;
        }
      }

      lock.lock();
      if (rewrite && db_) identity_ = made;
      committing_ = false;
      ++attempts_;
      lastAttemptCovered_ = generation;
      lastAttemptOk_ = ok;
      if (ok) {
        committed_ = generation;
        if (rewrite) {
          rewrite_ = false;
          Log::Info("Preference store " + path_.string() + ": the progress is in the new file");
        }
        for (auto& [key, value] : batch) onDisk_.insert_or_assign(key, std::move(value));
        ++transactions_;
        retryPause_ = kFirstRetryPause;
        if (failing_) {
          failing_ = false;
          Log::Info("Preference store " + path_.string() + ": saving works again");
        }
      } else {
        ++failures_;
        // Keep the failed changes unless a newer value of the same key arrived meanwhile.
        for (auto& [key, value] : batch) pending_.try_emplace(key, std::move(value));
        retryAt_ = Clock::now() + retryPause_;
        retryPause_ = std::min(retryPause_ * 2, kLastRetryPause);
        if (!failing_) {
          failing_ = true;
          Log::Error("Preference store " + path_.string() + ": saving failed, keeping the changes in memory and "
                     "retrying: " + error);
        }
        if (stop_) {
          done_.notify_all();
          return;  // closing: the store reports what is lost
        }
      }
      lingerUntil_ = Clock::now() + kLinger;
      done_.notify_all();
    }
  }

  static bool IsOutOfSpace(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
  }

  // SQLITE_OK, or the code of the failure (described in `error`).
  int Commit(const Batch& batch, std::string& error) {
    if (!upsert_) {
      error = "prepare: " + Describe(db_, sqlite3_errcode(db_));
      return SQLITE_ERROR;
    }
    if (!Exec(db_, "BEGIN IMMEDIATE", &error)) return sqlite3_extended_errcode(db_);
    for (const auto& [key, value] : batch) {
      sqlite3_reset(upsert_);
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      const int rc = sqlite3_step(upsert_);
      if (rc != SQLITE_DONE) {
        error = "write \"" + key.substr(0, 80) + "\": " + Describe(db_, rc);
        sqlite3_reset(upsert_);
        Exec(db_, "ROLLBACK", nullptr);
        return rc;
      }
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (!Exec(db_, "COMMIT", &error)) {
      const int rc = sqlite3_extended_errcode(db_);
      Exec(db_, "ROLLBACK", nullptr);
      return rc;
    }
    return SQLITE_OK;
  }

  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
  fs::path path_;
  std::vector<std::string> prefixes_;
  std::thread thread_;
  Clock::time_point busySince_{};        // writer thread only
  std::atomic<Clock::rep> deadline_{0};  // of the flush waiting now (0: none)
  std::atomic<bool> lockWaitSeen_{false};  // the attempt under way met another process's lock

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work, a flush request or stop
  std::condition_variable done_;  // an attempt finished
  Batch pending_;
  uint64_t handed_ = 0;
  uint64_t committed_ = 0;
  uint64_t attempts_ = 0;
  uint64_t lastAttemptCovered_ = 0;
  bool lastAttemptOk_ = true;
  uint64_t transactions_ = 0;
  uint64_t failures_ = 0;
  bool flushRequested_ = false;
  bool committing_ = false;  // an attempt is under way on the writer thread
  bool lingering_ = false;   // the writer waits out kLinger after a commit: no need to wake it
  Clock::time_point lingerUntil_{};
  bool stop_ = false;
  bool failing_ = false;
  Clock::time_point retryAt_{};
  std::chrono::milliseconds retryPause_ = kFirstRetryPause;
  PreferenceStore::FlushBudgets budgets_{kFlushBudget, kSlowWriteBudget};  // guarded by mutex_
  PreferenceStore::CommitHook hook_;
  PreferenceStore::NewFileHook newFileHook_;
  std::optional<int64_t> maxPages_;
  bool rewrite_ = false;    // the file went: everything is to be written into a new one
  Identity identity_;       // of the file written (writer thread, and WaitFor under the mutex)
  PreferenceStore::Map onDisk_;  // every key's text as the file holds it (writer thread)
};

}  // namespace

void PreferenceStore::SetRecoveryStepHookForTesting(std::function<void(std::string_view step)> hook) {
  RecoveryStepHook() = std::move(hook);
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& path, const std::vector<std::string>& keyPrefixes) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->path_ = path;
  store->fileAsked_ = true;
  const std::string name = path.string();

  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    Log::Error("Preference store " + name + ": cannot create its directory (" + ec.message() +
               "); progress is kept in memory only");
    return store;
  }

  FinishInterruptedRecovery(path);
  OpenResult opened = TryOpen(path, keyPrefixes);
  Rows unsaved;  // salvaged keys that could not be written into the fresh file ahead
  if (!opened.db && opened.contentBad) {
    // The salvaged keys are made durable in a file of their own before the broken file is
    // moved, so that whatever stops the program from here on, the next start finds either
    // the broken file (and salvages it again) or the salvaged one.
    const fs::path salvaged = SidePath(path, kSalvagedSuffix);
    std::string salvageError;
    const bool salvageWritten = !opened.rows.empty() && WriteSalvage(path, opened.rows, salvageError);
    if (!opened.rows.empty() && !salvageWritten)
      Log::Error("Preference store " + name + ": cannot write the readable keys ahead (" + salvageError +
                 "); they are carried over in memory");
    if (!salvageWritten) unsaved = std::move(opened.rows);
    RecoveryStep("salvage written");
    const auto aside = MoveAside(path);
    if (!aside) {
      fs::remove(salvaged, ec);
      Log::Error("Preference store " + name + " is unusable (" + opened.error +
                 ") and cannot be moved aside; progress is kept in memory only");
      for (auto& [key, value] : opened.rows) store->values_.insert_or_assign(std::move(key), std::move(value));
      for (auto& [key, value] : unsaved) store->values_.insert_or_assign(std::move(key), std::move(value));
      return store;
    }
    RecoveryStep("moved aside");
    if (salvageWritten) fs::rename(salvaged, path, ec);
    Log::Error("Preference store " + name + " is unusable (" + opened.error + "); moved it to " + aside->string() +
               " and started a fresh store" +
               (opened.rows.empty() && unsaved.empty()
                    ? std::string()
                    : " with the " + std::to_string(opened.rows.size() + unsaved.size()) + " readable keys"));
    opened = TryOpen(path, keyPrefixes);
  }
  if (!opened.db) {
    Log::Error("Preference store " + name + " cannot be opened (" + opened.error +
               "); progress is kept in memory only");
    for (auto& [key, value] : unsaved) store->values_.insert_or_assign(std::move(key), std::move(value));
    return store;
  }

  for (const auto& [key, value] : opened.rows) store->values_.insert_or_assign(key, value);
  for (auto& [key, value] : unsaved) {
    store->changed_.insert(key);
    store->values_.insert_or_assign(std::move(key), std::move(value));
  }
  store->writer_ = std::make_unique<SqliteWriter>(opened.db, path, opened.rows, keyPrefixes);
  if (!store->changed_.empty()) store->Flush();
  return store;
}

fs::path PreferenceStore::DefaultPath() {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::current_path();
  }
  return base / "roadmerge" / "prefs.sqlite3";
}

}  // namespace engine
