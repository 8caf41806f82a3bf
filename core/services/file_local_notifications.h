#pragma once
// The local-notification service of the desktop: nothing pops up, but the pending reminders are
// kept in "reminders.json" in the data folder, so a run can be checked for what it would have
// shown, and each change is logged.
//
//   {"reminders":[{"id":4,"time":"2026-01-02T08:30:00","title":"Good morning!","text":"..."}]}
//
// One entry per id, in id order; a reminder sent under a pending id replaces it. Changes are kept
// in memory until Flush, which rewrites the file whole and atomically, and only when its content
// would differ: a start that schedules the same reminders again writes nothing. A damaged file is
// logged and replaced at the next flush; a failed write is logged and tried again at the next.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/ports/local_notifications.h"

namespace lumidell {

class FileLocalNotifications final : public ILocalNotifications {
 public:
  static constexpr const char* kFileName = "reminders.json";

  struct Pending {
    std::string time;  // local, "YYYY-MM-DDTHH:MM:SS"
    std::string title;
    std::string text;
    bool operator==(const Pending&) const = default;
  };

  // Reads the reminders pending from an earlier run.
  explicit FileLocalNotifications(const std::filesystem::path& dataFolder);

  void RegisterChannel(const NotificationChannel& channel) override;
  void Send(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void Flush() override;

  const std::map<int, Pending>& pending() const { return pending_; }
  const std::filesystem::path& file() const { return file_; }

  static std::string TimeText(const platform::CalendarTime& t);

 private:
  void Read();
  std::string Encoded() const;

  std::filesystem::path file_;
  std::map<int, Pending> pending_;
  // What the file holds as far as this run knows; none when it is damaged or was not written.
  std::optional<std::string> stored_;
};

}  // namespace lumidell
