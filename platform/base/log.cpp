#include "platform/base/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/file_io.h"

namespace lumidell::platform {
namespace {

// One lock for the sinks and every write: a sink is never called once RemoveSink has returned,
// and lines (and the file sink's rotation) never interleave. Recursive, so a sink may log.
struct LogHub {
  std::recursive_mutex mutex;
  std::vector<LogSink*> sinks;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
  bool envRead = false;
};

LogHub& Hub() {
  static LogHub hub;
  return hub;
}

// Text from outside (a save, a configuration text) reaches log lines: a line feed in it must not
// start a forged line, and a huge value must not grow the log by its size at every start.
std::string LogLine(std::string_view text) {
  std::string line;
  line.reserve(std::min(text.size(), Log::kMaxLineBytes) + 16);
  std::size_t i = 0;
  for (; i < text.size() && line.size() < Log::kMaxLineBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7f) {
      line += static_cast<char>(c);
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      line += "\\x";
      line += kHex[c >> 4];
      line += kHex[c & 0xf];
    }
  }
  if (i < text.size()) {
    // Never end inside a UTF-8 sequence.
    while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xc0) == 0x80) line.pop_back();
    if (!line.empty() && static_cast<unsigned char>(line.back()) >= 0xc0) line.pop_back();
    line += "... (cut, " + std::to_string(text.size()) + " bytes in all)";
  }
  return line;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogHub& hub = Hub();
  const LogEntry entry{level, LogLine(text)};
  std::lock_guard lock(hub.mutex);
  if (!hub.envRead) {
    hub.envRead = true;
    if (const char* env = std::getenv("LUMIDELL_LOG_LEVEL"); env && std::strcmp(env, "debug") == 0) {
      hub.consoleLevel = LogLevel::Debug;
    }
  }
  const bool toConsole = hub.consoleEnabled && level >= hub.consoleLevel;
  if (toConsole && std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.text.c_str()) < 0) {
    // A console nobody reads (a full pipe) only gives way to a quit signal; writing to it again
    // would block the quit as well. The log file still gets every line.
    hub.consoleEnabled = false;
  }
  // A copy, so a sink that logs (and so adds to nothing here) cannot move the list under us.
  const std::vector<LogSink*> sinks = hub.sinks;
  for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::AddSink(LogSink* sink) {
  std::lock_guard lock(Hub().mutex);
  Hub().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  std::lock_guard lock(Hub().mutex);
  auto& sinks = Hub().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(Hub().mutex);
  Hub().consoleLevel = level;
  Hub().envRead = true;
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(Hub().mutex);
  Hub().consoleEnabled = enabled;
}

FileLogSink::FileLogSink(const std::string& path, std::uintmax_t rotateAtBytes)
    : path_(path), rotateAtBytes_(rotateAtBytes), ok_(AppendToFileQuietly(path_, "", rotateAtBytes_).ok()) {}

FileLogSink::~FileLogSink() = default;

void FileLogSink::Write(const LogEntry& entry) {
  if (!ok_) return;
  // Written and rotated by one caller at a time, also when called outside the log.
  std::lock_guard lock(mutex_);
  // Opened afresh for every line, so a link planted during the run is not followed either.
  (void)AppendToFileQuietly(path_, std::string("[") + ToString(entry.level) + "] " + entry.text + "\n", rotateAtBytes_);
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  lines.reserve(entries_.size());
  for (const auto& e : entries_) lines.push_back(e.text);
  return lines;
}

bool LogCapture::Contains(std::string_view line) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == line; });
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace lumidell::platform
