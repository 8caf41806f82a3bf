#pragma once
// The game's local reminders: a morning, a noon and a night reminder at the next occurrence of
// their time of day, and three come-back reminders at 20:00 two or three, six or seven and
// fourteen or fifteen days ahead. Every pending reminder is cancelled when the scheduler starts
// and the set is scheduled anew once per run, at the end of the game data load, so a player who
// comes back before a reminder is due never sees it. The 08:30 reminder asks for the day's piggy
// bank until it has been claimed; the shop's claim swaps it for the plain morning one.
//
// A reminder's kind is its notification id, so a new one of a kind replaces the pending one. Its
// title and text are the translations of "PushNotificationType_<kind>_title" and "..._des", fixed
// when it is scheduled.
//
// Times are the device's local calendar. A daily reminder whose time today has passed goes to
// tomorrow; one due in less than 180 s is not scheduled in this run (it would fire while the game
// is open). The start's cancel is stored with the set it schedules, in one write.
//
// On a kept object of the first scene; found by type (Instance) by the shop.

#include <functional>
#include <string_view>
#include <vector>

#include "core/ports/reminders.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

namespace platform {
class ICalendarClock;
struct CalendarTime;
}  // namespace platform

class GameData;
class ILocalNotifications;
class ITranslations;

// The kind of a reminder; its number is also the notification id.
enum class PushNotificationType {
  None = 0,
  Noti_Piggy_Bank = 1,
  Energ = 2,
  Noti_Night = 3,
  Noti_Morning = 4,
  Noti_Noon = 5,
  DailyLogin = 6,
  noti_D3 = 7,
  noti_D7 = 8,
  noti_D15 = 9,
  Next48hour = 10,
};

std::string_view PushNotificationTypeName(PushNotificationType type);

// How a reminder is laid out on a phone; the same reminder is sent for every value.
enum class LocalNotificationType { None = 0, Simple = 1, Normal = 2, Custom = 3 };

struct PushNotificationServices {
  ILocalNotifications& notifications;
  const platform::ICalendarClock& deviceClock;
  const ITranslations& translations;
  // The live save record (the day's piggy-bank claim, the energy); null before one is loaded.
  std::function<const GameData*()> player;
};

class PushNotification final : public platform::Component, public IReminders {
 public:
  static constexpr const char* kChannelId = "lumidell_notification";
  // A reminder due sooner than this is left out.
  static constexpr double kMinimumLeadSeconds = 180;

  // The services must outlive the scheduler.
  explicit PushNotification(PushNotificationServices services);
  ~PushNotification() override;

  // The kept scheduler of `world`, or nullptr.
  static PushNotification* Instance(const platform::World& world);

  // The kinds not yet scheduled in this run.
  std::vector<PushNotificationType> pushNotificationTypes;
  int countID = 0;
  bool hasInit = false;

  // Once per run: registers the channel and schedules the set.
  void SetUpNotification() override;
  void SetUpAndroidNotification();
  // The 08:30 reminder: the morning one once the day's piggy bank has been claimed, else the
  // piggy-bank one.
  void SetPush830();
  // After the piggy-bank claim: while today's 08:30 is still ahead, the piggy-bank reminder gives
  // way to the morning one. Later the pending 08:30 reminder is tomorrow's, whose piggy bank is
  // not claimed yet, so it stays.
  void ResetSetPush830() override;
  // One reminder at `Sec1` seconds after today's midnight once the hour is past `pushHour` (or
  // today's `Sec2` has passed), else at `Sec2`.
  void SetPushSec(PushNotificationType pDefault, int Sec1, int Sec2, int pushHour);
  // The same in whole hours.
  void SetPushHour(PushNotificationType pDefault, int hour1, int hour2, int pushHour);
  // Sends the reminder of that kind to fire `secondPush` seconds from now.
  void GetTitleAndDescreptionSimple(int secondPush, LocalNotificationType localNotificationType,
                                    PushNotificationType pushNotificationType);
  void SetPushNotification(int dateTime, LocalNotificationType localNotificationType, PushNotificationType type);
  void CancelNotification(PushNotificationType type);
  // The energy reminder: while energy is 2 or less, once, when its refill time (5 - energy) x
  // 1800 s is within 1800 s of `time`.
  bool AddPush(double time);

 protected:
  void Start() override;

 private:
  void ScheduleAfterMidnight(PushNotificationType kind, double later, double today, int pushHour);
  bool PiggyBankClaimedToday() const;
  void SendAt(PushNotificationType kind, const platform::CalendarTime& fireTime);

  platform::KeptInstance<PushNotification, platform::KeepRule::FirstWins> instance_;
  PushNotificationServices services_;
};

}  // namespace lumidell
