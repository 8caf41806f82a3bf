// The local reminders: the schedule made at the end of the data load at different hours, the
// piggy-bank claim, one schedule per run, and the desktop service's file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/iap_data.h"
#include "core/ports/translations.h"
#include "core/services/file_local_notifications.h"
#include "core/services/push_notification.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using platform::CalendarTime;
using testkit::TempDir;
using Schedule = std::map<int, std::string>;  // id -> local fire time

// Returns the key in brackets, so a reminder's text shows which key was looked up.
class TaggedTranslations final : public ITranslations {
 public:
  std::string Translate(std::string_view key) const override { return "[" + std::string(key) + "]"; }
};

// A scheduler started in its own world, on a data folder and a manual device clock.
struct RemindersRig {
  explicit RemindersRig(CalendarTime now, const std::filesystem::path& folder)
      : deviceClock(now), notifications(folder) {
    // The purchase data is in place before the scheduler starts, and the callback returns the
    // address of player, so a test's later changes are seen by the next call.
    player.IAPData = std::make_shared<IAPData>();
    player.IAPData->BuyedDailyOfferPack = FixedArray<bool>{false, false};
    push = &world.CreateGameObject("PushNotification")
                .AddComponent<PushNotification>(
                    PushNotificationServices{notifications, deviceClock, translations, [this] { return &player; }});
    // The start cancels whatever an earlier run left pending in the folder; without this frame it
    // would not have run before the test schedules.
    loop.RunFrame();  // its start
  }
  Schedule Pending() const {
    Schedule out;
    for (const auto& [id, r] : notifications.pending()) out[id] = r.time;
    return out;
  }

  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 0.1};
  // Separate from the frame clock: running the loop does not move it, and a test sets it with Set,
  // so the time of day is fully in the test's hands.
  platform::ManualCalendarClock deviceClock;
  FileLocalNotifications notifications;
  TaggedTranslations translations;
  GameData player;
  PushNotification* push = nullptr;
};

CalendarTime At(int day, int hour, int minute, int second = 0) { return {2026, 1, day, hour, minute, second, 0}; }
// Builds the form in which the service stores times: T(1, 10, "08:30:00") is 2026-01-10T08:30:00,
// which fits the buffer with room to spare.
std::string T(int month, int day, const char* time) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "2026-%02d-%02dT%s", month, day, time);
  return buffer;
}

TEST(RemindersTest, ScheduleAtSetUp) {
  struct Case {
    const char* name;
    CalendarTime now;
    bool piggyClaimed;
    // The come-back days depend on the hour. At 20:45 on the 10th the first one is two days on,
    // the 12th; at 21:00 on the 31st it is three days on, 3 February. From 21:00 the other two
    // move by a day as well.
    Schedule expected;
  };
  // Ids 1 and 4 share the 08:30 slot, 1 while the piggy bank is unclaimed and 4 once it is
  // claimed. Ids 5 and 3 are the 11:55 and 20:30 ones, and 7, 8 and 9 the come-back ones at 20:00.
  // A time already past moves to tomorrow, but one just ahead is dropped: at 08:28 the 08:30
  // reminder appears on neither day.
  const Case cases[] = {
      {"07:00, piggy bank not claimed: everything today, come-back two, six, fourteen days on",
       At(10, 7, 0),
       false,
       {{1, T(1, 10, "08:30:00")},
        {5, T(1, 10, "11:55:00")},
        {3, T(1, 10, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"07:00, piggy bank claimed: the morning reminder",
       At(10, 7, 0),
       true,
       {{4, T(1, 10, "08:30:00")},
        {5, T(1, 10, "11:55:00")},
        {3, T(1, 10, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"08:28: today's 08:30 is too close to schedule",
       At(10, 8, 28),
       false,
       {{5, T(1, 10, "11:55:00")},
        {3, T(1, 10, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"08:45: today's 08:30 has passed within its hour, so tomorrow's",
       At(10, 8, 45),
       false,
       {{1, T(1, 11, "08:30:00")},
        {5, T(1, 10, "11:55:00")},
        {3, T(1, 10, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"09:00: the 08:30 reminder is tomorrow's",
       At(10, 9, 0),
       false,
       {{1, T(1, 11, "08:30:00")},
        {5, T(1, 10, "11:55:00")},
        {3, T(1, 10, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"11:58: noon goes to tomorrow",
       At(10, 11, 58),
       false,
       {{1, T(1, 11, "08:30:00")},
        {5, T(1, 11, "11:55:00")},
        {3, T(1, 10, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"20:45: the night reminder goes to tomorrow, come-back still two days on",
       At(10, 20, 45),
       false,
       {{1, T(1, 11, "08:30:00")},
        {5, T(1, 11, "11:55:00")},
        {3, T(1, 11, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"21:00 on the last day of the month: tomorrow, come-back three, seven, fifteen days on",
       At(31, 21, 0),
       false,
       {{1, T(2, 1, "08:30:00")},
        {5, T(2, 1, "11:55:00")},
        {3, T(2, 1, "20:30:00")},
        {7, T(2, 3, "20:00:00")},
        {8, T(2, 7, "20:00:00")},
        {9, T(2, 15, "20:00:00")}}},
      {"a fraction of a second past the minute: they still fire on their minutes",
       CalendarTime{2026, 1, 10, 7, 0, 0, 750},
       false,
       {{1, T(1, 10, "08:30:00")},
        {5, T(1, 10, "11:55:00")},
        {3, T(1, 10, "20:30:00")},
        {7, T(1, 12, "20:00:00")},
        {8, T(1, 16, "20:00:00")},
        {9, T(1, 24, "20:00:00")}}},
      {"a second before midnight",
       At(10, 23, 59, 59),
       false,
       {{1, T(1, 11, "08:30:00")},
        {5, T(1, 11, "11:55:00")},
        {3, T(1, 11, "20:30:00")},
        {7, T(1, 13, "20:00:00")},
        {8, T(1, 17, "20:00:00")},
        {9, T(1, 25, "20:00:00")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    RemindersRig rig(c.now, dir.path());
    rig.player.IAPData->BuyedDailyOfferPack = FixedArray<bool>{c.piggyClaimed, false};
    rig.push->SetUpNotification();
    // The whole map is compared, so a reminder too many fails as well as a missing or misplaced
    // one.
    EXPECT_EQ(rig.Pending(), c.expected);
  }
}

TEST(RemindersTest, RemindersCarryTheirKindsTextsAndTheKindsLeftUnscheduled) {
  TempDir dir;
  // 08:28 leaves the 08:30 slot unfilled, so the piggy-bank kind stays on the list of unscheduled
  // kinds; with the bank unclaimed the morning kind was never due.
  RemindersRig rig(At(10, 8, 28), dir.path());
  rig.push->SetUpNotification();
  const FileLocalNotifications::Pending& night = rig.notifications.pending().at(3);
  EXPECT_EQ(night.title, "[PushNotificationType_Noti_Night_title]");
  EXPECT_EQ(night.text, "[PushNotificationType_Noti_Night_des]");
  EXPECT_EQ(rig.notifications.pending().at(7).title, "[PushNotificationType_noti_D3_title]");
  // The 08:30 reminder was too close; energy and daily login are never scheduled here.
  EXPECT_EQ(rig.push->pushNotificationTypes,
            (std::vector<PushNotificationType>{PushNotificationType::Noti_Piggy_Bank, PushNotificationType::Energ,
                                               PushNotificationType::Noti_Morning, PushNotificationType::DailyLogin}));
}

TEST(RemindersTest, AMissingOrEmptyOfferListMeansThePiggyBankIsNotClaimed) {
  // Variant 0 is a list of no flags, 1 no list and 2 no purchase data at all; each must be caught
  // before the first flag is read.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    TempDir dir;
    RemindersRig rig(At(10, 7, 0), dir.path());
    if (variant == 0) rig.player.IAPData->BuyedDailyOfferPack = FixedArray<bool>{};
    if (variant == 1) rig.player.IAPData->BuyedDailyOfferPack.reset();
    if (variant == 2) rig.player.IAPData.reset();
    rig.push->SetUpNotification();
    EXPECT_EQ(rig.Pending().count(1), 1u);
    EXPECT_EQ(rig.Pending().count(4), 0u);
  }
}

TEST(RemindersTest, ClaimingThePiggyBank) {
  struct Case {
    const char* name;
    CalendarTime setUp;
    CalendarTime claim;
    std::map<int, std::string> morning;  // ids 1 and 4 after the claim
  };
  // What the claim does depends on which day's 08:30 is pending. Set up at 06:00, it is today's
  // and is cancelled, with the morning reminder in its place if there is time; set up at 08:45, it
  // is tomorrow's and stays.
  const Case cases[] = {
      {"at 07:00 the piggy-bank reminder gives way to the morning one",
       At(10, 6, 0),
       At(10, 7, 0),
       {{4, T(1, 10, "08:30:00")}}},
      {"at 08:28 it is cancelled, and the morning one is too close", At(10, 6, 0), At(10, 8, 28), {}},
      {"at 08:58 the pending one is tomorrow's, whose piggy bank is unclaimed",
       At(10, 8, 45),
       At(10, 8, 58),
       {{1, T(1, 11, "08:30:00")}}},
      {"at 10:00 nothing changes", At(10, 9, 0), At(10, 10, 0), {{1, T(1, 11, "08:30:00")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    RemindersRig rig(c.setUp, dir.path());
    rig.push->SetUpNotification();
    // Both the time and the flag are changed before ResetSetPush830, which works from the values
    // it finds then.
    rig.deviceClock.Set(c.claim);
    rig.player.IAPData->BuyedDailyOfferPack = FixedArray<bool>{true, false};
    rig.push->ResetSetPush830();
    Schedule morning;
    for (const auto& [id, time] : rig.Pending()) {
      if (id == 1 || id == 4) morning[id] = time;
    }
    EXPECT_EQ(morning, c.morning);
    EXPECT_EQ(rig.Pending().count(5), 1u) << "the other reminders stay";
  }
}

TEST(RemindersTest, TheRunSchedulesOnceAndAStartClearsAnEarlierRun) {
  TempDir dir;
  {
    // Each block is one run of the game on the same folder; leaving it destroys the service, so
    // the next run knows only what the file holds.
    RemindersRig first(At(10, 7, 0), dir.path());
    first.push->SetUpNotification();
    ASSERT_EQ(first.Pending().size(), 6u);
    // A later load in the same run (after a login) leaves the schedule alone.
    first.deviceClock.Set(At(10, 21, 0));
    first.push->SetUpNotification();
    // A second schedule at 21:00 would have moved the night reminder to the 11th.
    EXPECT_EQ(first.Pending().at(3), T(1, 10, "20:30:00"));
  }
  // The next run finds them in the file, and its start cancels them before it schedules anew;
  // the file changes once, with the new set.
  FileLocalNotifications earlier(dir.path());
  EXPECT_EQ(earlier.pending().size(), 6u);
  {
    RemindersRig next(At(11, 7, 0), dir.path());
    // The start has cancelled the six in memory while the file still holds them; SetUpNotification
    // then brings the file up to date.
    EXPECT_TRUE(next.notifications.pending().empty());
    EXPECT_EQ(FileLocalNotifications(dir.path()).pending().size(), 6u) << "nothing written before the schedule";
    next.push->SetUpNotification();
    EXPECT_EQ(FileLocalNotifications(dir.path()).pending(), next.notifications.pending());
    EXPECT_EQ(FileLocalNotifications(dir.path()).pending().at(3).time, T(1, 11, "20:30:00"));
  }
  // A start later the same day schedules the same set: the file is not written at all.
  const auto inode = [&] {
    // A file that is replaced by a new one gets another inode, so an equal number shows that no
    // replacement took place.
    struct stat st {};
    EXPECT_EQ(::stat((dir / FileLocalNotifications::kFileName).c_str(), &st), 0);
    return st.st_ino;
  };
  const auto before = inode();
  {
    // 07:05 is still well before 08:30, so this run works out the same six times as the one at
    // 07:00 and the content would be identical.
    RemindersRig again(At(11, 7, 5), dir.path());
    again.push->SetUpNotification();
    EXPECT_EQ(again.Pending().size(), 6u);
  }
  EXPECT_EQ(inode(), before) << "an unchanged schedule is not rewritten";
  // A start that cancels and never schedules (no player loaded) stores the cancel when flushed.
  {
    RemindersRig cancelled(At(11, 7, 6), dir.path());
    // Without SetUpNotification nothing else has stored the cancelled state, so Flush has to write
    // the empty list.
    cancelled.notifications.Flush();
  }
  EXPECT_TRUE(FileLocalNotifications(dir.path()).pending().empty());
}

TEST(RemindersTest, ASecondSchedulerInTheWorldStaysInert) {
  TempDir dir;
  RemindersRig rig(At(10, 7, 0), dir.path());
  rig.push->SetUpNotification();
  // It shares the service with the first scheduler, so a start that ran in full here would empty
  // the list that the first one filled.
  PushNotification& copy = rig.world.CreateGameObject("PushNotification")
                               .AddComponent<PushNotification>(PushNotificationServices{
                                   rig.notifications, rig.deviceClock, rig.translations, [&] { return &rig.player; }});
  rig.loop.RunFrame();
  EXPECT_EQ(PushNotification::Instance(rig.world), rig.push);
  EXPECT_NE(&copy, rig.push);
  EXPECT_EQ(rig.Pending().size(), 6u) << "its start must not cancel the run's reminders";
}

TEST(RemindersTest, TheEnergyReminderOnlyNearItsRefillTime) {
  TempDir dir;
  RemindersRig rig(At(10, 7, 0), dir.path());
  rig.push->SetUpNotification();
  rig.player.Energy = 3;
  EXPECT_FALSE(rig.push->AddPush(3600)) << "more than 2 energy";
  rig.player.Energy = 1;  // refilled in (5 - 1) x 1800 s = 2 h
  // The refill is 7200 s away, and the given time must lie less than 1800 s beyond it: 9000 is
  // refused, 8999 accepted.
  EXPECT_FALSE(rig.push->AddPush(7200 + 1800));
  EXPECT_TRUE(rig.push->AddPush(7200 + 1799));
  // The reminder fires at the refill, 07:00 + 2 h, and not after the 8999 s that were passed in.
  EXPECT_EQ(rig.Pending().at(2), T(1, 10, "09:00:00"));
  // 7200 lies within the limit, so it is the earlier success that refuses it; the two refusals
  // before that did not use up the run's one reminder.
  EXPECT_FALSE(rig.push->AddPush(7200)) << "once per run";
}

TEST(FileLocalNotificationsTest, KeepsOneEntryPerIdInAFileThatADamagedOneCannotBreak) {
  // Each content is broken at another level: cut-off syntax, a wrong field type, a wrong top-level
  // value and raw bytes. The last one gives its length because a leading zero byte would otherwise
  // end the string at once.
  const struct {
    const char* name;
    std::string content;
  } damaged[] = {{"not JSON", "{\"reminders\":[{\"id\":"},
                 {"a wrong type", R"({"reminders":[{"id":"one","time":"x","title":"t","text":"d"}]})"},
                 {"not an object", "[1,2,3]"},
                 {"binary", std::string("\0\xff\xfe", 3)}};
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testkit::WriteFile(dir / FileLocalNotifications::kFileName, c.content);
    platform::LogCapture log;
    FileLocalNotifications service(dir.path());
    EXPECT_TRUE(service.pending().empty());
    EXPECT_TRUE(log.ContainsFragment("is damaged")) << "the damage is logged";

    service.Send({.id = 4, .title = "Good \"morning\"", .text = "line\nbreak", .fireTime = At(11, 8, 30)});
    service.Send({.id = 5, .title = "Noon", .text = "n", .fireTime = At(11, 11, 55)});
    // The id is the key: this replaces the first entry 4, so the earlier title and text are absent
    // from the file checked below.
    service.Send({.id = 4, .title = "Again", .text = "a", .fireTime = At(12, 8, 30)});
    EXPECT_TRUE(log.Contains("Reminder 4 at 2026-01-12T08:30:00: Again - a"));
    service.Flush();
    EXPECT_EQ(testkit::ReadFile(dir / FileLocalNotifications::kFileName),
              R"({"reminders":[{"id":4,"time":"2026-01-12T08:30:00","title":"Again","text":"a"},)"
              R"({"id":5,"time":"2026-01-11T11:55:00","title":"Noon","text":"n"}]})");
    service.Cancel(5);
    service.Cancel(6);  // not pending: nothing happens
    service.Flush();
    // A new service on the same folder sees only what was stored, so this proves that the cancel
    // reached the file.
    FileLocalNotifications reread(dir.path());
    EXPECT_EQ(reread.pending(), service.pending());
    EXPECT_EQ(reread.pending().size(), 1u);
  }
}

}  // namespace
}  // namespace lumidell
