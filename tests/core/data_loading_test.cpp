// Loading the player's data at start-up: the parse order, the scene choice with the room bundles
// it queues, the energy regenerated while the game was closed, and the new play day.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/data/data_controller.h"
#include "core/data/save_file.h"
#include "platform/base/log.h"
#include "platform/json/nrbf.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using platform::CalendarTime;
using testing::SceneRequest;
using testkit::TempDir;

// Each test writes a save into a temporary folder, sets the clocks, makes a DataController on the
// rig's fakes, loads, and compares the record in memory, the record on disk and what the fakes
// noted down. The fixture supplies the text tables, one cached bundle and a fixed time, which a
// test may change before it calls rig.Make. Two tests run the whole LoadData; the energy and
// play-day tests need only LoadLocalData. The table tests share one rig across their rows, so a
// row first resets the save, preferences or counters it checks.
constexpr const char* kTaskData = R"([
  {"TaskID":"0_1_1","TaskType":1,"UnlockRequirements":[{"Key":"0","Value":"0"}],"FunitureID":"CH0_ROOM0_1_1"},
  {"TaskID":"1_1_1","TaskType":1,"FunitureID":"CH1_ROOM2_1_1"},
  {"TaskID":"1_1_2","TaskType":1,"FunitureID":"CH1_ROOM2_2_1"},
  {"TaskID":"0_1_5","TaskType":1,"FunitureID":"CH0_ROOM1_1_1"},
  {"TaskID":"0_4_1","TaskType":4,"FunitureID":"CH2_ROOM0_1_1","NewRoomID":"CH0_ROOM1"},
  {"TaskID":"0_5_1","TaskType":5,"FunitureID":"CH4_ROOM0_1_1","NewApartmentID":"CH1"},
  {"TaskID":"1_1_3","TaskType":1,"FunitureID":"CH1_ROOMx_1_1"},
  {"TaskID":"1_1_4","TaskType":1},
  {"TaskID":"1_1_5","TaskType":1,"FunitureID":"CH3_ROOM1_1_1"}
])";
// Every task above but the last is current: two in house 1 room 2, one in the cached room 0_1,
// one in the built-in room, a room and a house task, and two whose furniture id names no room.
constexpr const char* kCurrentTasks = R"(["0_1_1","1_1_1","1_1_2","0_1_5","0_4_1","0_5_1","1_1_3","1_1_4"])";

double Stamp(const CalendarTime& t) { return platform::SecondsSince2000(t); }

class DataLoadingTest : public ::testing::Test {
 protected:
  DataLoadingTest() : rig(dir.path()) {
    rig.texts.texts = {{"Task_Data", kTaskData},
                       {"First_Board_Data", R"([{"ID":"1_1_1","Point":{"X":0,"Y":0}}])"},
                       {"Level_Data", R"([{"Level":1,"Exp":10}])"}};
    // Task 0_1_5 is in CH0_ROOM1, whose bundle this is, so it must queue nothing. CH1_ROOM2
    // becomes room_1_2, which is absent here and has to be queued.
    rig.bundles.cached = {"room_0_1"};
    SetNow({2026, 4, 10, 12, 0, 0, 0});
  }

  // The device clock and the game clock agree, as they do in a run (the game clock has ticked once).
  void SetNow(const CalendarTime& t) {
    rig.deviceClock.Set(t);
    // The extra second is that one tick: for the fixture's noon, gameClock.now is 12:00:01, so
    // stamps the load takes from the game clock lie one second after Stamp(t).
    rig.gameClock.now = Stamp(t) + 1;
  }

  void WriteSave(const std::string& jsonText) {
    // A save is one JSON text wrapped as an NRBF string, so a test can write a partial record,
    // such as CurrentTasks alone.
    testkit::WriteFile(dir / "data.dat", platform::nrbf::EncodeString(jsonText));
  }

  GameData FileRecord() const {
    GameData record;
    // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
    // decode the test is marked failed but goes on with the record as it stands.
    EXPECT_TRUE(SaveFile::Decode(testkit::ReadFile(dir / "data.dat"), record).ok());
    return record;
  }

  // rig is built from dir.path(), so dir has to be declared first; members are also destroyed in
  // reverse, so the rig goes before the folder.
  TempDir dir;
  testing::DataControllerRig rig;
};

struct SceneCase {
  const char* name;
  bool hasSave;
  std::optional<int> loginType;
  SceneRequest scene;
  std::vector<std::string> queued;
};

TEST_F(DataLoadingTest, LoginTypeChoosesTheSceneAndQueuesTheUncachedRoomsOfCurrentTasks) {
  const SceneCase cases[] = {
      {"no save, no LOGIN_TYPE", false, std::nullopt, {"Login", false, false}, {}},
      {"LOGIN_TYPE 1", true, 1, {"GamePlay", true, false}, {"room_1_2"}},
      {"LOGIN_TYPE 3", true, 3, {"GamePlay", true, false}, {"room_1_2"}},
      {"LOGIN_TYPE 2", true, 2, {"Login", false, false}, {}},
      {"LOGIN_TYPE 0", true, 0, {"Login", false, false}, {}},
  };
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "data.dat");
    if (c.hasSave) WriteSave(std::string(R"({"CurrentTasks":)") + kCurrentTasks + "}");
    // Preferences outlive a row. Without this, the LOGIN_TYPE of one row would still be set in a
    // later one that expects another value or none.
    rig.preferences.DeleteAll();
    if (c.loginType) rig.preferences.SetInt("LOGIN_TYPE", *c.loginType);
    rig.scenes.requests.clear();
    rig.gameClock.clears = 0;
    rig.shop.setUps = rig.ads.inits = rig.reminders.setUps = 0;
    platform::LogCapture log;

    auto controller = rig.Make();
    controller->LoadData();

    EXPECT_EQ(rig.scenes.requests, std::vector<SceneRequest>{c.scene});
    // Tasks 1_1_1 and 1_1_2 share a room, yet one entry is expected. Task 1_1_5 is not current, so
    // its CH3_ROOM1 must not add a bundle, and the Login scene queues nothing even though the save
    // has the same tasks.
    EXPECT_EQ(controller->ListPrepareDownloadBundle, c.queued);
    EXPECT_EQ(rig.gameClock.clears, 1) << "the coming scene's objects subscribe afresh";
    EXPECT_EQ(rig.ads.inits, 1);
    EXPECT_EQ(rig.reminders.setUps, 1);
    EXPECT_TRUE(controller->HasLoadedData());
    if (!c.hasSave) {
      // Only 0_1_1 has the unlock requirement 0/0, and it is the one task a new player starts
      // with. The single board item comes from the one entry of First_Board_Data.
      EXPECT_EQ(FileRecord().CurrentTasks, std::vector<std::string>{"0_1_1"}) << "the new player was saved";
      EXPECT_EQ(FileRecord().IIDOnBoard.size(), 1u);
      EXPECT_EQ(rig.shop.setUps, 2) << "once for the new player, once at the end of the load";
    } else {
      EXPECT_EQ(controller->GetGameData().CurrentTasks.size(), 8u) << "the save was loaded";
      EXPECT_EQ(rig.shop.setUps, 1);
    }
    if (!c.queued.empty()) {
      EXPECT_TRUE(log.Contains("add bundleName: room_1_2"));
      EXPECT_TRUE(log.ContainsFragment("task 1_1_3 names no room: CH1_ROOMx_1_1"));
    }
  }
}

TEST_F(DataLoadingTest, TextsAreParsedOnceInTheirOrderAndAReloadQueuesNothingTwice) {
  WriteSave(std::string(R"({"CurrentTasks":)") + kCurrentTasks + "}");
  rig.preferences.SetInt("LOGIN_TYPE", 1);
  auto controller = rig.Make();

  controller->LoadData();
  controller->LoadData();  // after a login

  const std::vector<std::string> order{
      "version_data", "Info_Max_Level",       "Item_Data",        "Task_Data", "Buy_Slot",
      "Level_Data",   "Double_Bubble_Config", "Shop_Item_Config", "IAP_Config"};
  // The list stays at nine names after two loads, so the second load asked for no text again.
  // First_Board_Data is not among them because a save exists.
  EXPECT_EQ(rig.texts.asked, order);
  EXPECT_EQ(rig.classify.loads, 1) << "the classification reads its text last, once";
  EXPECT_TRUE(controller->IsPrepareData);
  EXPECT_EQ(controller->ListGameTasksData.size(), 9u);
  EXPECT_EQ(controller->PlayerLevelDatas.size(), 1u);
  EXPECT_EQ(controller->ListPrepareDownloadBundle, std::vector<std::string>{"room_1_2"});
  // Unlike the parsing, the scene choice is repeated: each of the two loads requests a scene.
  EXPECT_EQ(rig.scenes.requests.size(), 2u);
}

struct OfflineEnergyCase {
  const char* name;
  int energy;
  double closedSeconds;  // now - EnergyTimeStamp; NaN for a damaged stamp
  int expectedEnergy;
  bool stampMovesToNow;
  bool cheatReported;
};

// One point comes back per full 120 s, up to 100: 3600 s gives 30, so 50 becomes 80 and 95 stops
// at 100; 250 s gives 2. A clock set back takes points by the same rate, down to 0, and keeps the
// stamp.
TEST_F(DataLoadingTest, EnergyRegeneratedWhileClosed) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const OfflineEnergyCase cases[] = {
      {"50, closed an hour", 50, 3600, 80, true, false},
      {"95, closed an hour", 95, 3600, 100, true, false},
      {"50, not yet a full period", 50, 119.9, 50, false, false},
      {"50, two and a bit periods", 50, 250, 52, true, false},
      {"clock set back 250 s", 50, -250, 48, false, true},
      {"clock set back years", 50, -1e12, 0, false, true},
      {"above the cap from rewards", 120, 3600, 120, false, false},
      {"exactly full", 100, 3600, 100, false, false},
      {"damaged stamp", 50, nan, 50, true, false},
  };
  for (const OfflineEnergyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double now = rig.gameClock.now;
    // A negative closedSeconds puts the stamp in the future, which is how a clock set back looks
    // to the load. A NaN makes the stamp NaN, so that row can only be checked through
    // stampMovesToNow.
    const double stamp = now - c.closedSeconds;
    GameData saved(now, nullptr);
    saved.Energy = c.energy;
    saved.EnergyTimeStamp = stamp;
    testkit::WriteFile(dir / "data.dat", SaveFile::Encode(saved));
    rig.analytics.calls.clear();

    auto controller = rig.Make();
    controller->LoadLocalData();

    const GameData& data = controller->GetGameData();
    EXPECT_EQ(data.Energy, c.expectedEnergy);
    if (c.stampMovesToNow) {
      // The stamp moves to now itself, not to the end of the last full period: in the 250 s row
      // the 10 s left over are dropped.
      EXPECT_EQ(data.EnergyTimeStamp, now);
    } else {
      EXPECT_EQ(data.EnergyTimeStamp, stamp);
    }
    EXPECT_EQ(rig.analytics.Count("user_using_cheat_time"), c.cheatReported ? 1 : 0);
  }
}

struct PlayDayCase {
  const char* name;
  CalendarTime firstStart;
  std::optional<CalendarTime> lastCountedDay;
  CalendarTime now;
  // The expected text is the number of calendar days since firstStart, not since the last counted
  // day, and not elapsed time: 08:00 to 00:30 the next day is 16.5 hours but counts as "1".
  std::optional<std::string> retention;  // nullopt: no new play day
};

// The rows over a year's end and a year later catch a comparison of day and month alone: 10 April
// 2025 to 10 April 2026 looks like the same day but must give 365.
TEST_F(DataLoadingTest, NewPlayDayIsCountedOncePerCalendarDay) {
  const PlayDayCase cases[] = {
      {"same day as the first start",
       {2026, 4, 10, 8, 0, 0, 0},
       std::nullopt,
       {2026, 4, 10, 23, 0, 0, 0},
       std::nullopt},
      {"the next day", {2026, 4, 10, 8, 0, 0, 0}, std::nullopt, {2026, 4, 11, 0, 30, 0, 0}, "1"},
      {"again on a counted day",
       {2026, 4, 10, 8, 0, 0, 0},
       CalendarTime{2026, 4, 11, 0, 30, 0, 0},
       {2026, 4, 11, 22, 0, 0, 0},
       std::nullopt},
      {"across a year's end", {2025, 12, 30, 9, 0, 0, 0}, std::nullopt, {2026, 1, 2, 9, 0, 0, 0}, "3"},
      {"from 31 December to 1 January", {2025, 12, 31, 9, 0, 0, 0}, std::nullopt, {2026, 1, 1, 9, 0, 0, 0}, "1"},
      {"a year later on the same date",
       {2025, 4, 10, 9, 0, 0, 0},
       CalendarTime{2025, 6, 1, 9, 0, 0, 0},
       {2026, 4, 10, 9, 0, 0, 0},
       "365"},
  };
  for (const PlayDayCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(c.now);
    GameData saved(Stamp(c.firstStart), nullptr);
    // An arbitrary start value, so that a counted day shows as 5 and an uncounted one as 4.
    // DaysPlayed grows by one even when several days have passed.
    saved.DaysPlayed = 4;
    // Without a counted day, DayStartGameTime keeps what the GameData constructor gave it.
    if (c.lastCountedDay) saved.DayStartGameTime = Stamp(*c.lastCountedDay);
    testkit::WriteFile(dir / "data.dat", SaveFile::Encode(saved));
    rig.analytics.calls.clear();

    auto controller = rig.Make();
    controller->LoadLocalData();

    const GameData& data = controller->GetGameData();
    if (c.retention) {
      EXPECT_EQ(data.DaysPlayed, 5);
      EXPECT_EQ(data.DayStartGameTime, rig.gameClock.now);
      EXPECT_EQ(rig.analytics.Property("days_played"), "5");
      EXPECT_EQ(rig.analytics.Property("retent_type"), c.retention);
    } else {
      EXPECT_EQ(data.DaysPlayed, 4);
      EXPECT_EQ(data.DayStartGameTime, saved.DayStartGameTime);
      // A repeated start on a counted day must send no analytics at all, not even unchanged
      // properties.
      EXPECT_TRUE(rig.analytics.calls.empty());
    }
  }
}

}  // namespace
}  // namespace lumidell
