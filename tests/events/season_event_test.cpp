// The season event's data: the phase from the server's time (else the device's), the entry, the
// record made on a season's first entry, and a new season's fresh record with the finished
// season's rewards kept until its reward time ends.

#include <gtest/gtest.h>

#include "events/event_data/event_data_manager.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "tests/events/season_rig.h"

namespace lumidell::eventtest {
namespace {

namespace phase = season_phase;

// A start time belongs to its season and an end time no longer does: at 3000 the first row has
// ended and the second runs, so the index is 1. An icon time counts only while no season runs,
// which is why 2950 stays on row 0 although the second icon is due from 2900.
TEST(SeasonEventTest, ThePhaseFollowsTheServersTime) {
  struct Case {
    const char* what;
    std::int64_t now;
    int index;
    int status;
    bool open;
  };
  const Case cases[] = {
      {"before every icon", 999, -1, phase::kNone, false},
      {"exactly when the first icon shows", 1000, 0, phase::kAnnounced, true},
      {"announced", 1500, 0, phase::kAnnounced, true},
      {"exactly at the first start", 2000, 0, phase::kRunning, true},
      {"inside the first season", 2500, 0, phase::kRunning, true},
      {"the next icon shows, the first season still runs", 2950, 0, phase::kRunning, true},
      {"exactly at the first end, the second start", 3000, 1, phase::kRunning, true},
      {"last second of the second season", 3999, 1, phase::kRunning, true},
      {"after every end", 4000, -1, phase::kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeasonRig rig;
    // 2500 lies inside the first season, so a controller that read the device's time would report
    // row 0 running in each case and fail those that expect something else.
    rig.seasonClock.device = 2500;  // the device's own time is not the one read once the server answered
    auto season = rig.Make(c.now);
    EXPECT_TRUE(season->HasServerTime());
    EXPECT_EQ(season->SeasonEventTimeConfigIndex, c.index);
    EXPECT_EQ(season->SeasonStatus, c.status);
    EXPECT_EQ(season->SeasonOpen(), c.open);
    EXPECT_EQ(season->CurrentSeason() != nullptr, c.open);
  }
  // Time going on within a run: after the last end the row found before stays, in its reward
  // time and then in no phase.
  SeasonRig rig;
  // At 4000 this controller keeps row 1 and reports its reward time, while one first set up at
  // 4000, as in the last case above, finds no row. The reward end is exclusive too: at 4500 the
  // row stays and the phase is gone.
  auto season = rig.Make(3500);
  rig.seasonClock.server = 4000;
  season->RefreshSeason();
  EXPECT_EQ(season->SeasonEventTimeConfigIndex, 1);
  EXPECT_EQ(season->SeasonStatus, phase::kRewardTime);
  rig.seasonClock.server = 4500;
  season->RefreshSeason();
  EXPECT_EQ(season->SeasonEventTimeConfigIndex, 1);
  EXPECT_EQ(season->SeasonStatus, phase::kNone);
}

TEST(SeasonEventTest, WithoutTheServerTheDevicesTimeCountsAndTheToastShowsOnce) {
  SeasonRig rig;
  rig.seasonClock.device = 3500;
  // Built by hand because the rig's Make answers the server request at once, and this test needs
  // the time before an answer and then a failure.
  GameSeasonEventDataController season(rig.Services(), rig.seasonClock);
  season.SetUpData();
  EXPECT_EQ(rig.seasonClock.requests, 1);
  // Before the answer the device's time already gives the phase and the countdown.
  EXPECT_EQ(season.SeasonEventTimeConfigIndex, 1);
  EXPECT_EQ(season.SeasonStatus, phase::kRunning);
  // The second season ends at 4000, and the device says 3500.
  EXPECT_EQ(season.SecondsToEnd(), 500);

  rig.seasonClock.Fail();  // the failure comes before the home display is there
  std::vector<std::string> toasts;
  season.SetServerTimeToast([&](const std::string& text) { toasts.push_back(text); });
  // The failure is already known when the first handler is set, so that call delivers the toast.
  // Setting a handler again must not deliver it a second time, hence one entry in the list.
  season.SetServerTimeToast([&](const std::string& text) { toasts.push_back(text); });
  EXPECT_EQ(toasts, std::vector<std::string>{"You need Internet to play Season Event"});
  EXPECT_FALSE(season.HasServerTime());
  EXPECT_EQ(season.NowUtc(), 3500);
  EXPECT_EQ(season.OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene) << "playable offline";
}

// The first argument decides before the second: while it is false, the second makes no difference.
// Once it is true, 0 leads to the intro and 1 into the scene.
TEST(SeasonEventTest, TheSeasonButtonLeadsByTaskAndIntro) {
  using A = SeasonButtonAction;
  EXPECT_EQ(GameSeasonEventDataController::SeasonButton(false, 0), A::ShowUnlockInfo);
  EXPECT_EQ(GameSeasonEventDataController::SeasonButton(false, 1), A::ShowUnlockInfo);
  EXPECT_EQ(GameSeasonEventDataController::SeasonButton(true, 0), A::ShowIntro);
  EXPECT_EQ(GameSeasonEventDataController::SeasonButton(true, 1), A::EnterSeasonScene);
}

TEST(SeasonEventTest, TheFirstEntryMakesTheRecordALaterOneKeepsIt) {
  SeasonRig rig;
  auto season = rig.Make(2500);
  EXPECT_FALSE(rig.gameData.CurrentGameSeasonEvent);

  ASSERT_EQ(season->OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
  // This shares ownership of the record, so the changes made through it below are changes to the
  // game's own record, and the later comparison tells whether the same object was kept.
  const auto record = rig.gameData.CurrentGameSeasonEvent;
  ASSERT_TRUE(record);
  EXPECT_EQ(season->Record(), record.get());
  EXPECT_EQ(record->EventID, 100);
  EXPECT_EQ(record->Level, 1);
  EXPECT_EQ(record->EventStatus, 1);
  EXPECT_EQ(record->SeasonTimeStampUTCStart, 2000);
  // The record carries two times from two clocks: the season's start comes from the schedule row,
  // this stamp from the game clock.
  EXPECT_EQ(record->EventTimeStartStamp, rig.clock.now);
  ASSERT_EQ(record->IIDOnBoard.size(), 2u);
  EXPECT_EQ(record->IIDOnBoard[0]->ID, "1101_1_1");
  ASSERT_EQ(record->ListInitItemIDs.size(), 1u);
  // The second task of the rig's table names 2_1_1 in its unlock requirement, so a new record
  // starts with the first task alone.
  EXPECT_EQ(record->CurrentTasks, std::vector<std::string>{"2_1_1"});
  EXPECT_TRUE(rig.save.saves.empty()) << "entering writes no save";

  // Played a while: the next entry keeps board, tasks, level and pass.
  record->IIDOnBoard.pop_back();
  record->Level = 3;
  record->BattlePassData->IsUnlockVIP = true;
  // At 2900 the second season's icon is due, but the first runs until 3000, so this entry still
  // belongs to the season of the record.
  rig.seasonClock.server = 2900;
  ASSERT_EQ(season->OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
  EXPECT_EQ(rig.gameData.CurrentGameSeasonEvent, record);
  EXPECT_EQ(record->IIDOnBoard.size(), 1u);
  EXPECT_EQ(record->Level, 3);
  EXPECT_TRUE(season->BattlePass().IsUnlockVIP());
  EXPECT_EQ(season->ListGameCurrentTasks.size(), 1u);
}

// 4200 is past the last end but before the last reward end of 4500. A controller set up then finds
// no row, so the button makes no record and the pass has no dates.
TEST(SeasonEventTest, NothingToEnterWhenNoSeasonIsOpen) {
  SeasonRig rig;
  auto season = rig.Make(4200);
  EXPECT_EQ(season->OnBtnPlaySeasonEventClick(), SeasonButtonAction::NoSeason);
  EXPECT_FALSE(rig.gameData.CurrentGameSeasonEvent);
  EXPECT_FALSE(season->BattlePass().StartDate());
}

TEST(SeasonEventTest, ANewSeasonStartsAFreshPassAndKeepsTheOldRewardsUntilTheirEnd) {
  SeasonRig rig;
  auto season = rig.Make(2500);
  ASSERT_EQ(season->OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
  const auto first = rig.gameData.CurrentGameSeasonEvent;
  // Level 2 puts the first two pass rows within reach. Row 1 is claimed now and row 2 is left, so
  // that after the change of season one claim must be refused and the other paid.
  first->Level = 2;
  ASSERT_TRUE(season->BattlePass().AddClaimBPE(1, BPType::Free).Paid());

  // The second season runs; the first one's rewards can be claimed until 3500.
  rig.seasonClock.server = 3100;
  ASSERT_EQ(season->OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
  const auto second = rig.gameData.CurrentGameSeasonEvent;
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->SeasonTimeStampUTCStart, 3000);
  EXPECT_EQ(second->Level, 1);
  EXPECT_EQ(rig.gameData.LastGameSeasonEvent, first);
  // The pass is fetched again after the entry, because it now has to stand for the new record: row
  // 1 is unclaimed there and the end is 4000.
  BattlePassDataController fresh = season->BattlePass();
  EXPECT_FALSE(fresh.IsClaimedBPE(1, BPType::Free));
  EXPECT_EQ(fresh.EndDate(), 4000);

  auto old = season->PreviousBattlePass();
  ASSERT_TRUE(old);
  EXPECT_EQ(old->EndDate(), 3000);
  EXPECT_EQ(old->BPLevel(), 2);
  EXPECT_TRUE(old->IsClaimedBPE(1, BPType::Free));
  EXPECT_EQ(old->AddClaimBPE(1, BPType::Free).refusal, BPClaimRefusal::AlreadyClaimed);
  const int energy = rig.gameData.Energy;
  // Row 2's free reward in the rig has the value 10, which is the rise in energy expected below.
  // The claim has to land in the old record and leave the fresh pass alone.
  EXPECT_TRUE(old->AddClaimBPE(2, BPType::Free).Paid());
  EXPECT_EQ(rig.gameData.Energy, energy + 10) << "the old season's energy reward";
  EXPECT_FALSE(season->BattlePass().IsClaimedBPE(2, BPType::Free)) << "the fresh pass is untouched";

  // From the old season's reward end on, its rewards are gone.
  rig.seasonClock.server = 3500;
  // Asking for the previous pass is also what drops the expired record: nothing else runs between
  // the clock change and the check that it is gone, so these two lines depend on their order.
  EXPECT_FALSE(season->PreviousBattlePass());
  EXPECT_FALSE(rig.gameData.LastGameSeasonEvent);
  EXPECT_EQ(rig.gameData.CurrentGameSeasonEvent, second);
}

TEST(SeasonEventTest, RecordsOfOtherSeasonsAreSortedOnEntry) {
  struct Case {
    const char* what;
    std::int64_t tag;  // the record's season start; 0 for a record saved before seasons were told apart
    std::int64_t now;
    bool keptAsCurrent;
    bool keptAsLast;
  };
  // The second and third cases differ by the first season's reward end of 3500: at 3400 the old
  // record moves to the last season's place, at 3600 it is dropped. Both then get a new current
  // record at level 1.
  const Case cases[] = {
      {"an untagged record belongs to the season open now", 0, 3100, true, false},
      {"the season before, in its reward time", 2000, 3400, false, true},
      {"the season before, after its reward time", 2000, 3600, false, false},
      {"a later season's record (the clock was set back) is kept", 3000, 2500, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeasonRig rig;
    auto saved = std::make_shared<GameDataEvent>();
    saved->EventID = 100;
    saved->Level = 4;
    saved->SeasonTimeStampUTCStart = c.tag;
    // The record is in place before the controller is made, as it would be after loading a save.
    // It has no board or tasks, so the checks rest on its identity, level and tag.
    rig.gameData.CurrentGameSeasonEvent = saved;
    auto season = rig.Make(c.now);
    ASSERT_EQ(season->OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
    EXPECT_EQ(rig.gameData.CurrentGameSeasonEvent == saved, c.keptAsCurrent);
    EXPECT_EQ(rig.gameData.LastGameSeasonEvent == saved, c.keptAsLast);
    if (c.keptAsCurrent) {
      EXPECT_EQ(saved->Level, 4);
      // This matters for the untagged case, where entry has to write a season start into the
      // record; otherwise it could not be told from a later season's.
      EXPECT_NE(saved->SeasonTimeStampUTCStart, 0);
    } else {
      EXPECT_EQ(rig.gameData.CurrentGameSeasonEvent->Level, 1) << "a fresh record";
    }
  }
}

TEST(SeasonEventTest, TheManagerEntersTheSeasonAsTheCurrentEvent) {
  SeasonRig rig;
  KeyTranslations translations;
  platform::ManualClock clock;
  platform::World world(clock);
  platform::MainLoop loop(world, clock, 0.1);
  auto& manager = world.CreateGameObject("EventDataManager")
                      .AddComponent<EventDataManager>(rig.Services(), translations, rig.seasonClock);
  // The request goes out in the manager's first frame. Answering before that would do nothing,
  // since the fake clock has no callback to call until a request hands it one.
  loop.RunFrame();
  EXPECT_EQ(rig.seasonClock.requests, 1) << "the season asks for the server time when the manager starts";
  rig.seasonClock.server = 2500;
  rig.seasonClock.Answer();
  EXPECT_EQ(manager.CurrentEventDataController(), nullptr);
  EXPECT_EQ(manager.OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
  EXPECT_EQ(manager.CurrentEventDataController(), &manager.SeasonEvent());
}

}  // namespace
}  // namespace lumidell::eventtest
