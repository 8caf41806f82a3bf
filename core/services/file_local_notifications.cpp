/*
 * Holds the reminders in a map keyed by id and mirrors them to a JSON file. The constructor loads
 * what an earlier run left, and Send, Cancel and CancelAll then change only the map. Flush encodes
 * the map and compares the text with stored_, the content the file is believed to have, to decide
 * whether to write. The comparison is sound because the map has one fixed order, so equal
 * reminders encode to equal bytes.
 */
#include "core/services/file_local_notifications.h"

#include <cstdio>
#include <vector>

#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace lumidell {
namespace {

using platform::Log;

struct StoredReminder {
  int id = 0;
  std::string time;
  std::string title;
  std::string text;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("time", time);
    v("title", title);
    v("text", text);
  }
};

struct StoredReminders {
  std::vector<StoredReminder> reminders;

  template <class V>
  void Fields(V& v) {
    v("reminders", reminders);
  }
};

}  // namespace

FileLocalNotifications::FileLocalNotifications(const std::filesystem::path& dataFolder)
    : file_(dataFolder / kFileName) {
  Read();
}

std::string FileLocalNotifications::TimeText(const platform::CalendarTime& t) {
  char buffer[40];
  // Zero padding keeps the fields at a fixed width, as in 2026-01-02T08:30:00, and snprintf cuts
  // the text rather than overrun the buffer if a field is out of range.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}

void FileLocalNotifications::Read() {
  auto bytes = platform::ReadFileBytes(file_);
  if (!bytes) {
    if (bytes.error().kind == platform::ErrorKind::NotFound) {
      stored_ = Encoded();  // no file is as good as an empty one
    } else {
      // stored_ stays empty on this path, so the next Flush writes even when no reminder is
      // pending.
      Log::Warning("The reminders file " + file_.string() + " cannot be read (" + bytes.error().message +
                   "); it is replaced at the next change");
    }
    return;
  }
  StoredReminders stored;
  if (auto status = platform::json::ReadEngine(*bytes, stored); !status) {
    Log::Warning("The reminders file " + file_.string() + " is damaged (" + status.message() +
                 "); it is replaced at the next change");
    return;
  }
  for (StoredReminder& r : stored.reminders) {
    // If the file lists an id twice, the later entry wins.
    pending_[r.id] = Pending{std::move(r.time), std::move(r.title), std::move(r.text)};
  }
  // Encoded again from the map instead of keeping the bytes read, so a file that differs only in
  // spacing or order is not rewritten.
  stored_ = Encoded();
}

std::string FileLocalNotifications::Encoded() const {
  StoredReminders stored;
  for (const auto& [id, r] : pending_) stored.reminders.push_back({id, r.time, r.title, r.text});
  return platform::json::WriteEngine(stored);
}

void FileLocalNotifications::Flush() {
  std::string bytes = Encoded();
  // An empty stored_ is unequal to any text, so after a damaged read or a failed write this does
  // not return early.
  if (stored_ == bytes) return;
  auto status = platform::WriteFileAtomic(file_, bytes);
  // NotDurable counts as written: there is no warning, and stored_ takes the new text.
  if (!status && status.error().kind != platform::ErrorKind::NotDurable) {
    Log::Warning("The reminders file " + file_.string() + " was not written: " + status.message());
    // Forgetting the old text forces another try at the next Flush, even if the reminders have
    // gone back to what was stored before.
    stored_.reset();
    return;
  }
  stored_ = std::move(bytes);
}

void FileLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  Log::Debug("Reminder channel " + channel.id + " (" + channel.name + ")");
}

void FileLocalNotifications::Send(const LocalNotification& notification) {
  Pending entry{TimeText(notification.fireTime), notification.title, notification.text};
  Log::Info("Reminder " + std::to_string(notification.id) + " at " + entry.time + ": " + entry.title + " - " +
            entry.text);
  pending_[notification.id] = std::move(entry);
}

void FileLocalNotifications::Cancel(int id) {
  if (pending_.erase(id) == 0) return;
  Log::Info("Reminder " + std::to_string(id) + " cancelled");
}

void FileLocalNotifications::CancelAll() {
  if (pending_.empty()) return;
  Log::Info("All " + std::to_string(pending_.size()) + " reminders cancelled");
  pending_.clear();
}

}  // namespace lumidell
