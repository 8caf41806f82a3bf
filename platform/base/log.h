#pragma once
// The engine log. Every message goes to each registered sink; by default that is stderr (from
// Info up) and, once the app has opened it, the log file in the data folder. Many of the game's
// behaviours are exact log lines, so tests install a LogCapture and read what was written.
//
// The log is process-wide on purpose (like an engine's console): it carries no game state, and
// sinks come and go through RAII handles so a test never leaks one into the next.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lumidell::platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  // Longer lines are cut. Control characters in a line are written escaped ("\\n", "\\x1b").
  static constexpr std::size_t kMaxLineBytes = 8192;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Sinks are not owned by the log; the caller keeps them alive until removed. Once RemoveSink
  // returns, the sink is not called again, whichever thread logs. A sink may log but not add or
  // remove sinks from its Write.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // The stderr sink's threshold (Info by default; LUMIDELL_LOG_LEVEL=debug lowers it).
  static void SetConsoleLevel(LogLevel level);
  static void SetConsoleEnabled(bool enabled);
};

// Appends every entry to a file (the log in the data folder). Lines are "[LEVEL] text". The file
// is appended to the way AppendToFile does (no final link followed, one older file kept once it
// reaches `rotateAtBytes`; 0 never rotates).
class FileLogSink final : public LogSink {
 public:
  // ok() is false when the file cannot be opened for appending.
  explicit FileLogSink(const std::string& path, std::uintmax_t rotateAtBytes = 0);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  bool ok() const { return ok_; }
  void Write(const LogEntry& entry) override;

 private:
  std::string path_;
  std::uintmax_t rotateAtBytes_;
  bool ok_;
  std::mutex mutex_;
};

// Registers itself for its lifetime and keeps every entry; for tests.
class LogCapture final : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Lines() const;
  // True when some entry's text equals `line` exactly.
  bool Contains(std::string_view line) const;
  // True when some entry's text contains `fragment`.
  bool ContainsFragment(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace lumidell::platform
