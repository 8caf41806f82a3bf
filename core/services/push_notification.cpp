/*
 * Works out when a local reminder is due, looks up its translated text and hands it to the
 * notification service. SetUpNotification runs the setup once: it registers the channel, fills the
 * list of unscheduled kinds, then places the daily and come-back reminders through
 * ScheduleAfterMidnight, which ends in SendAt. The piggy-bank claim and the energy check come in
 * later through ResetSetPush830 and AddPush. The scheduling helpers don't flush; entry points such
 * as SetUpNotification, ResetSetPush830 and AddPush do so at their end.
 */
#include "core/services/push_notification.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/game_data.h"
#include "core/data/iap_data.h"
#include "core/ports/local_notifications.h"
#include "core/ports/translations.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

constexpr int kSecondsPerHour = 3600;

// 08:30 tomorrow and today, in seconds after today's midnight.
constexpr int kMorningTomorrow = 117000;
// Has to fall within kMorningHour, because the scheduler compares the hour first: 30600 / 3600 =
// 8.5, so 08:30 lies in hour 8.
constexpr int kMorningToday = 30600;
constexpr int kMorningHour = 8;

platform::CalendarTime Midnight(const platform::CalendarTime& t) { return {t.year, t.month, t.day, 0, 0, 0, 0}; }

double Seconds(const platform::CalendarTime& t) { return platform::SecondsSince2000(t); }

// Both 08:30 kinds are listed although one setup sends at most one of them, so the other stays
// listed. The come-back kinds are absent, so erasing them after a send changes nothing.
const std::vector<PushNotificationType> kUnscheduled{
    PushNotificationType::Noti_Piggy_Bank, PushNotificationType::Energ,     PushNotificationType::Noti_Night,
    PushNotificationType::Noti_Morning,    PushNotificationType::Noti_Noon, PushNotificationType::DailyLogin,
};

}  // namespace

// These spellings go into the translation keys, so changing one makes the title and text lookups
// use a different key. A value outside the enum falls through to "None".
std::string_view PushNotificationTypeName(PushNotificationType type) {
  switch (type) {
    case PushNotificationType::None: return "None";
    case PushNotificationType::Noti_Piggy_Bank: return "Noti_Piggy_Bank";
    case PushNotificationType::Energ: return "Energ";
    case PushNotificationType::Noti_Night: return "Noti_Night";
    case PushNotificationType::Noti_Morning: return "Noti_Morning";
    case PushNotificationType::Noti_Noon: return "Noti_Noon";
    case PushNotificationType::DailyLogin: return "DailyLogin";
    case PushNotificationType::noti_D3: return "noti_D3";
    case PushNotificationType::noti_D7: return "noti_D7";
    case PushNotificationType::noti_D15: return "noti_D15";
    case PushNotificationType::Next48hour: return "Next48hour";
  }
  return "None";
}

PushNotification::PushNotification(PushNotificationServices services) : services_(std::move(services)) {}

PushNotification::~PushNotification() = default;

PushNotification* PushNotification::Instance(const platform::World& world) {
  return platform::KeptInstance<PushNotification, platform::KeepRule::FirstWins>::Of(world);
}

void PushNotification::Start() {
  // A later copy must not wipe the run's schedule.
  if (!instance_.Claim(*this)) return;
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
  services_.notifications.CancelAll();
}

void PushNotification::SetUpNotification() {
  if (hasInit) return;
  countID = 0;
  hasInit = true;
  SetUpAndroidNotification();
  // The start's cancel and the new set go out together.
  services_.notifications.Flush();
}

void PushNotification::SetUpAndroidNotification() {
  services_.notifications.RegisterChannel(NotificationChannel{
      .id = kChannelId,
      .name = "Default Channel",
      .description = "Generic notifications",
  });
  // Must come before the scheduling calls, which erase each kind they send; filling the list
  // afterwards would mark sent kinds as unscheduled again.
  pushNotificationTypes = kUnscheduled;
  SetPush830();
  // Each pair is the same time of day one day apart, tomorrow's first: 42900 s is 11:55 and 129300
  // = 42900 + 86400; 73800 s is 20:30. The last argument must be the hour of that time.
  SetPushSec(PushNotificationType::Noti_Noon, 129300, 42900, 11);
  SetPushSec(PushNotificationType::Noti_Night, 160200, 73800, 20);
  // Hours count from today's midnight: 68 = 2 x 24 + 20 and 92 = 3 x 24 + 20. A setup at 19:00
  // therefore aims at 20:00 two days ahead, one at 21:00 at 20:00 three days ahead.
  SetPushHour(PushNotificationType::noti_D3, 92, 68, 20);
  SetPushHour(PushNotificationType::noti_D7, 188, 164, 20);
  SetPushHour(PushNotificationType::noti_D15, 380, 356, 20);
}

bool PushNotification::PiggyBankClaimedToday() const {
  // A save may carry an empty or missing offer list: then nothing has been claimed.
  const GameData* player = services_.player ? services_.player() : nullptr;
  if (!player || !player->IAPData) return false;
  const auto& claimed = player->IAPData->BuyedDailyOfferPack;
  return claimed && !claimed->empty() && claimed->front();
}

void PushNotification::SetPush830() {
  const PushNotificationType kind =
      PiggyBankClaimedToday() ? PushNotificationType::Noti_Morning : PushNotificationType::Noti_Piggy_Bank;
  SetPushSec(kind, kMorningTomorrow, kMorningToday, kMorningHour);
}

void PushNotification::ResetSetPush830() {
  const platform::CalendarTime now = services_.deviceClock.LocalNow();
  // From 08:30:00 on nothing changes. Before that the hour is at most 8, so SetPushSec below
  // starts from today's time.
  if (Seconds(now) >= Seconds(Midnight(now)) + kMorningToday) return;
  // The two 08:30 kinds have different ids, 1 and 4, so sending the morning one would not replace
  // the piggy-bank one; without this cancel both could appear.
  services_.notifications.Cancel(static_cast<int>(PushNotificationType::Noti_Piggy_Bank));
  SetPushSec(PushNotificationType::Noti_Morning, kMorningTomorrow, kMorningToday, kMorningHour);
  services_.notifications.Flush();
}

void PushNotification::SetPushSec(PushNotificationType pDefault, int Sec1, int Sec2, int pushHour) {
  ScheduleAfterMidnight(pDefault, Sec1, Sec2, pushHour);
}

void PushNotification::SetPushHour(PushNotificationType pDefault, int hour1, int hour2, int pushHour) {
  // Converted to double before multiplying, so a large hour count can't overflow int.
  ScheduleAfterMidnight(pDefault, static_cast<double>(hour1) * kSecondsPerHour,
                        static_cast<double>(hour2) * kSecondsPerHour, pushHour);
}

void PushNotification::ScheduleAfterMidnight(PushNotificationType kind, double later, double today, int pushHour) {
  const platform::CalendarTime now = services_.deviceClock.LocalNow();
  const platform::CalendarTime midnight = Midnight(now);
  // With push hour 8, 08:10 gives 08:30 today and 09:00 gives tomorrow, since 9 > 8. At 08:45 this
  // line still picks today, and the next check moves it to tomorrow.
  double offset = now.hour > pushHour ? later : today;
  // Within the push hour the hour alone cannot tell that today's time is gone.
  if (Seconds(midnight) + offset <= Seconds(now)) offset = later;
  const platform::CalendarTime target = platform::AddSeconds(midnight, offset);
  // At 08:28 the lead is 120 s, so nothing is sent and the kind stays in pushNotificationTypes.
  if (Seconds(target) - Seconds(now) < kMinimumLeadSeconds) return;
  SendAt(kind, target);
  std::erase(pushNotificationTypes, kind);
}

void PushNotification::GetTitleAndDescreptionSimple(int secondPush, LocalNotificationType,
                                                    PushNotificationType pushNotificationType) {
  // No minimum lead is checked here, unlike in ScheduleAfterMidnight. The caller has to flush, and
  // to take the kind off pushNotificationTypes where that matters.
  SendAt(pushNotificationType, platform::AddSeconds(services_.deviceClock.LocalNow(), secondPush));
}

void PushNotification::SendAt(PushNotificationType kind, const platform::CalendarTime& fireTime) {
  const std::string key = "PushNotificationType_" + std::string(PushNotificationTypeName(kind));
  services_.notifications.Send(LocalNotification{
      .id = static_cast<int>(kind),
      .channel = kChannelId,
      .title = services_.translations.Translate(key + "_title"),
      .text = services_.translations.Translate(key + "_des"),
      .smallIcon = "icon_0",
      .largeIcon = "icon_1",
      .fireTime = fireTime,
  });
}

void PushNotification::SetPushNotification(int dateTime, LocalNotificationType localNotificationType,
                                           PushNotificationType type) {
  GetTitleAndDescreptionSimple(dateTime, localNotificationType, type);
  services_.notifications.Flush();
}

void PushNotification::CancelNotification(PushNotificationType type) {
  services_.notifications.Cancel(static_cast<int>(type));
  services_.notifications.Flush();
}

bool PushNotification::AddPush(double time) {
  const GameData* player = services_.player ? services_.player() : nullptr;
  if (!player || player->Energy > 2) return false;
  // Each energy point missing from 5 counts for 1800 s: energy 1 gives 4 x 1800 = 7200 s.
  const int seconds = (5 - player->Energy) * 1800;
  // The list is empty until the setup fills it, so an earlier call returns false. Erasing the
  // entry after the send is what stops a second energy reminder.
  auto it = std::find(pushNotificationTypes.begin(), pushNotificationTypes.end(), PushNotificationType::Energ);
  // Against 7200 s, a time of 6000 passes, while 5400 is exactly 1800 away and does not. The
  // negated "less than" also turns NaN away.
  if (it == pushNotificationTypes.end() || !(std::abs(seconds - time) < 1800)) return false;
  GetTitleAndDescreptionSimple(seconds, LocalNotificationType::Simple, PushNotificationType::Energ);
  pushNotificationTypes.erase(it);
  services_.notifications.Flush();
  return true;
}

}  // namespace lumidell
