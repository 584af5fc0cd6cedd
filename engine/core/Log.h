// The process-wide log: info and error lines for players and developers, debug lines for
// developers. Lines go to stderr by default; tests capture them with LogCapture.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Lines below this level are dropped before reaching any sink (default: Info).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();

  // Replaces the sink; an empty function restores the stderr sink. Returns the old sink.
  static Sink SetSink(Sink sink);
};

// Collects every line written while it lives (and still forwards nothing to stderr).
// Thread-safe: the store's writer thread logs too.
class LogCapture {
 public:
  explicit LogCapture(LogLevel minimum = LogLevel::Debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // Number of lines whose level is `level` and whose text contains `needle`.
  int Count(LogLevel level, std::string_view needle) const;
  int Count(std::string_view needle) const;
  bool Contains(std::string_view needle) const { return Count(needle) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  Log::Sink previous_;
  LogLevel previousLevel_;
};

}  // namespace engine
