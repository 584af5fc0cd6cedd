/*
 * Filters log lines by a process-wide minimum level and hands the rest, one at a time, to a single
 * replaceable sink. The sink is guarded by one mutex, the level by an atomic. LogCapture swaps in
 * a sink that stores lines in its own list and puts the former sink and level back when it ends,
 * so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {

// Function-local statics are built on first use, so logging works even from another file's static
// initialisers.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

void StderrSink(const LogEntry& e) {
  const char* tag = e.level == LogLevel::Error ? "error" : (e.level == LogLevel::Info ? "info" : "debug");
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(e.message.size()), e.message.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = StderrSink;
  return sink;
}

std::atomic<int>& MinLevel() {
  static std::atomic<int> level{static_cast<int>(LogLevel::Info)};
  return level;
}

}  // namespace

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  // Tested before the copy and the lock, so a dropped line costs neither.
  if (static_cast<int>(level) < MinLevel().load(std::memory_order_relaxed)) return;
  LogEntry entry{level, std::string(message)};
  // Held while the sink runs: a sink must not call SetSink or write a line that passes the level,
  // as this mutex is not recursive.
  std::lock_guard lock(SinkMutex());
  CurrentSink()(entry);
}

void Log::SetMinimumLevel(LogLevel level) { MinLevel().store(static_cast<int>(level)); }
LogLevel Log::MinimumLevel() { return static_cast<LogLevel>(MinLevel().load()); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = sink ? std::move(sink) : Sink(StderrSink);
  return old;
}

LogCapture::LogCapture(LogLevel minimum) : previousLevel_(Log::MinimumLevel()) {
  Log::SetMinimumLevel(minimum);
  previous_ = Log::SetSink([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() {
  // The capturing sink holds `this`. SetSink waits for a running sink call to finish, so none can
  // reach the members once it returns.
  Log::SetSink(std::move(previous_));
  Log::SetMinimumLevel(previousLevel_);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

int LogCapture::Count(LogLevel level, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_)
    if (e.level == level && e.message.find(needle) != std::string::npos) ++n;
  return n;
}

// An empty needle matches every line, which makes this the total count.
int LogCapture::Count(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_)
    if (e.message.find(needle) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
