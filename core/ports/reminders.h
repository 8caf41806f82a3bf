#pragma once
// The local-reminder scheduler, asked to schedule the day's reminders at the end of every load
// of the game data (it schedules once per run).

namespace lumidell {

class IReminders {
 public:
  virtual ~IReminders() = default;
  virtual void SetUpNotification() = 0;
};

// Until the reminder scheduler exists.
class NoReminders final : public IReminders {
 public:
  void SetUpNotification() override {}
};

}  // namespace lumidell
