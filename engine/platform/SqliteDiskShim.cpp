/*
 * Registers a VFS in front of SQLite's default one and passes calls on to it, adding work of its
 * own only at opens, writes and syncs. Install() finds the real VFS and registers the wrapper;
 * Open() then places the real file behind a File and gives it a wrapped method table, so later
 * calls on that file arrive here first. Write() and Sync() ask Refuse() before forwarding and
 * count only after the real call succeeds. The counters and the fault plan are process-wide
 * atomics, shared by the connections on whatever threads they run.
 */
#include "engine/platform/SqliteDiskShim.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace engine::sqlite_disk_shim {
namespace {

std::atomic<uint64_t> writes{0}, bytesWritten{0}, syncs{0}, journalBytes{0}, journalSyncs{0};
std::atomic<int> fault{static_cast<int>(Fault::None)};
std::atomic<uint64_t> faultAt{0}, faultSeen{0}, failed{0};
std::atomic<bool> faultSticky{true};

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

// The shim's file: its methods, then the real file SQLite's own VFS fills in behind it.
struct File {
  // Must stay the first member: SQLite holds only a sqlite3_file*, and Real() and IsJournal() cast
  // that pointer straight back to File.
  sqlite3_file base;
  sqlite3_file* real;
  bool journal;  // the write-ahead journal
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
bool IsJournal(sqlite3_file* f) { return reinterpret_cast<File*>(f)->journal; }

// True when this call of `kind` is to fail.
bool Refuse(Fault kind) {
  const auto armed = static_cast<Fault>(fault.load());
  const bool matches = armed == kind || (kind == Fault::Write && armed == Fault::Full);
  if (!matches) return false;
  // Only calls matching the armed kind are counted, so syncs do not use up a write fault. With n =
  // 3, calls 1 and 2 pass and call 3 fails; call 4 fails too if sticky and passes otherwise. With
  // n = 0 a sticky fault starts at the first call.
  const uint64_t seen = ++faultSeen;
  const uint64_t at = faultAt.load();
  if (seen == at || (faultSticky.load() && seen > at)) {
    ++failed;
    return true;
  }
  return false;
}

int Close(sqlite3_file* f) {
  sqlite3_file* r = Real(f);
  const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), out, n, at); }
int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
  if (Refuse(Fault::Write))
    return static_cast<Fault>(fault.load()) == Fault::Full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  const int rc = Real(f)->pMethods->xWrite(Real(f), data, n, at);
  if (rc == SQLITE_OK) {
    ++writes;
    bytesWritten += static_cast<uint64_t>(n);
    // Journal bytes are a subset: a 4096-byte journal write adds 4096 to both totals, so the other
    // files' share is bytesWritten minus journalBytes.
    if (IsJournal(f)) journalBytes += static_cast<uint64_t>(n);
  }
  return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
  if (Refuse(Fault::Sync)) return SQLITE_IOERR_FSYNC;
  const int rc = Real(f)->pMethods->xSync(Real(f), flags);
  if (rc == SQLITE_OK) {
    ++syncs;
    if (IsJournal(f)) ++journalSyncs;
  }
  return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// Version 1 methods for files whose real methods have no shared memory (journals), version 3
// for the rest: SQLite asks the version to learn what a file can do.
sqlite3_io_methods MethodsOf(const sqlite3_io_methods& r) {
  sqlite3_io_methods m{};
  // Copied so that SQLite does not call a method the real table lacks; members beyond that version
  // stay null from m{}.
  m.iVersion = r.iVersion;
  m.xClose = Close;
  m.xRead = Read;
  m.xWrite = Write;
  m.xTruncate = Truncate;
  m.xSync = Sync;
  m.xFileSize = FileSize;
  m.xLock = Lock;
  m.xUnlock = Unlock;
  m.xCheckReservedLock = CheckReservedLock;
  m.xFileControl = FileControl;
  m.xSectorSize = SectorSize;
  m.xDeviceCharacteristics = DeviceCharacteristics;
  if (r.iVersion >= 2) {
    m.xShmMap = ShmMap;
    m.xShmLock = ShmLock;
    m.xShmBarrier = ShmBarrier;
    m.xShmUnmap = ShmUnmap;
  }
  if (r.iVersion >= 3) {
    m.xFetch = Fetch;
    m.xUnfetch = Unfetch;
  }
  return m;
}

// One table per version of the real methods met (SQLite's unix VFS uses the same few).
const sqlite3_io_methods* Wrapped(const sqlite3_io_methods* r) {
  // Files may be opened on several threads at once. The tables are static because open files keep
  // pointing at them, and a filled slot is not changed again.
  static std::mutex mutex;
  static const sqlite3_io_methods* seen[8] = {};
  static sqlite3_io_methods made[8];
  std::lock_guard lock(mutex);
  for (int i = 0; i < 8; ++i) {
    if (seen[i] == r) return &made[i];
    if (!seen[i]) {
      seen[i] = r;
      made[i] = MethodsOf(*r);
      return &made[i];
    }
  }
  return nullptr;  // never: SQLite has fewer kinds of files
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->journal = (flags & SQLITE_OPEN_WAL) != 0;
  // A real open that fails early may leave its file untouched; zeroing makes pMethods null in that
  // case, which the check below relies on.
  std::memset(file->real, 0, static_cast<size_t>(real->szOsFile));
  file->base.pMethods = nullptr;
  const int rc = real->xOpen(real, name, file->real, flags, outFlags);
  // SQLite calls xClose on a file whose pMethods is set even when the open failed, so this depends
  // on the real file's methods and not on rc.
  if (file->real->pMethods) file->base.pMethods = Wrapped(file->real->pMethods);
  return rc;
}

// These forwarders hand over `real` and not the shim pointer they receive, since the real VFS
// reads its own fields, such as pAppData, through that argument.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { real->xDlError(real, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return real->xDlSym(real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { real->xDlClose(real, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int Sleep(sqlite3_vfs*, int micros) { return real->xSleep(real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError ? real->xGetLastError(real, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Looked up before registration: afterwards the default would be the shim itself, and its
    // calls would recurse without end.
    real = sqlite3_vfs_find(nullptr);
    shim = sqlite3_vfs{};
    shim.iVersion = 2;
    // SQLite allocates this many bytes per file, and Open() puts the real file right behind File.
    // On a 64-bit build File takes 24 bytes, so a real size of 120 would give 144.
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.mxPathname = real->mxPathname;
    shim.zName = "roadmerge-disk-shim";
    shim.xOpen = Open;
    shim.xDelete = Delete;
    shim.xAccess = Access;
    shim.xFullPathname = FullPathname;
    shim.xDlOpen = DlOpen;
    shim.xDlError = DlError;
    shim.xDlSym = DlSym;
    shim.xDlClose = DlClose;
    shim.xRandomness = Randomness;
    shim.xSleep = Sleep;
    shim.xCurrentTime = CurrentTime;
    shim.xGetLastError = GetLastError;
    shim.xCurrentTimeInt64 = CurrentTimeInt64;
    // Comes last, once `real` and the fields are set: from here on any thread that opens a
    // connection may enter these functions. SQLite keeps the pointer, so shim has static storage.
    sqlite3_vfs_register(&shim, /*makeDflt=*/1);
  });
}

Counts Get() { return Counts{writes.load(), bytesWritten.load(), syncs.load(), journalBytes.load(), journalSyncs.load()}; }

void Reset() {
  writes = 0;
  bytesWritten = 0;
  syncs = 0;
  journalBytes = 0;
  journalSyncs = 0;
}

void FailAt(Fault kind, uint64_t n, bool sticky) {
  faultSeen = 0;
  failed = 0;
  faultAt = n;
  faultSticky = sticky;
  // Stored last, so that a call on another thread that sees the new kind also finds the new n and
  // sticky setting.
  fault = static_cast<int>(kind);
}

uint64_t Failed() { return failed.load(); }

}  // namespace engine::sqlite_disk_shim
