// A layer over SQLite's own file access (its VFS) that counts what reaches the disk and can
// make the disk refuse: the n-th write or sync fails as a failing or full disk would. The
// store opens its file through SQLite's default VFS, so once Install() has run every
// connection of the process goes through this layer. For measuring (bytes written and syncs
// per hour of play) and for fault tests; the game itself never installs it.
#pragma once

#include <cstdint>

namespace engine::sqlite_disk_shim {

struct Counts {
  uint64_t writes = 0;        // write calls that reached the disk
  uint64_t bytesWritten = 0;
  uint64_t syncs = 0;         // sync calls that reached the disk
  // Of those, what went to the write-ahead journal (the rest went to the database file, at
  // checkpoints, or to a rollback journal): the cost of the commits themselves.
  uint64_t journalBytes = 0;
  uint64_t journalSyncs = 0;
};

// Makes the layer SQLite's default VFS (once; later calls do nothing). Connections opened
// before keep the VFS they were opened with.
void Install();

Counts Get();
void Reset();

enum class Fault { None, Write, Sync, Full };
// From now on, the `n`-th write (Fault::Write, Fault::Full: "disk full") or sync (Fault::Sync)
// counted from this call fails, and so does every later one while `sticky`; Fault::None
// lets every call through again.
void FailAt(Fault fault, uint64_t n, bool sticky = true);
// Calls that failed since the last FailAt.
uint64_t Failed();

}  // namespace engine::sqlite_disk_shim
