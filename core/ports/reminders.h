#pragma once
// The local-reminder scheduler: asked to schedule the day's reminders at the end of every load of
// the game data (it schedules once per run), and by the shop once the day's piggy bank has been
// claimed (the 08:30 reminder stops asking for it).

namespace lumidell {

class IReminders {
 public:
  virtual ~IReminders() = default;
  virtual void SetUpNotification() = 0;
  virtual void ResetSetPush830() = 0;
};

// Until the reminder scheduler exists.
class NoReminders final : public IReminders {
 public:
  void SetUpNotification() override {}
  void ResetSetPush830() override {}
};

}  // namespace lumidell
