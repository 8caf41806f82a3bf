#include "platform/base/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumidell::platform {
namespace {

struct LogHub {
  std::mutex mutex;
  std::vector<LogSink*> sinks;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
  bool envRead = false;
};

LogHub& Hub() {
  static LogHub hub;
  return hub;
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
  std::vector<LogSink*> sinks;
  bool toConsole = false;
  {
    std::lock_guard lock(hub.mutex);
    if (!hub.envRead) {
      hub.envRead = true;
      if (const char* env = std::getenv("LUMIDELL_LOG_LEVEL"); env && std::strcmp(env, "debug") == 0) {
        hub.consoleLevel = LogLevel::Debug;
      }
    }
    sinks = hub.sinks;
    toConsole = hub.consoleEnabled && level >= hub.consoleLevel;
  }
  LogEntry entry{level, std::string(text)};
  if (toConsole) {
    std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.text.c_str());
  }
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

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogEntry& entry) {
  if (!file_) return;
  std::fprintf(file_, "[%s] %s\n", ToString(entry.level), entry.text.c_str());
  std::fflush(file_);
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
