// The packaged texts of the season, read as the season reads them: its first board suits the
// season tutorial's drills, and its first tasks raise the season level to 5 in a short play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/asset_store.h"
#include "tests/events/packaged_run.h"
#include "tests/events/season_rig.h"

namespace lumidell::eventtest {
namespace {

class PackagedSeasonTexts final : public IEventTexts {
 public:
  platform::Result<std::string> GetEventText(std::string_view name) override {
    if (name == "EventSeasonConfig") return store_.LoadText(name);
    if (name.ends_with("_BPLevel_Data") || name.ends_with("_BPElements_Data")) {
      return store_.LoadText("SeasonEvent/BattlePass/" + std::string(name));
    }
    return store_.LoadText("SeasonEvent/" + std::string(name));
  }

 private:
  platform::AssetStore store_{PackagedResources()};
};

struct PackagedSeason {
  PackagedSeason() {
    EventDataServices s = rig.Services();
    season = std::make_unique<GameSeasonEventDataController>(
        EventDataServices{s.gameData, s.save, texts, s.clock, s.analytics, s.tracking, s.random, s.guids},
        rig.seasonClock);
    season->SetUpData();
    rig.seasonClock.server = 1798761600;  // 2027-01-01 00:00 UTC
    rig.seasonClock.Answer();
  }
  SeasonRig rig;
  PackagedSeasonTexts texts;
  std::unique_ptr<GameSeasonEventDataController> season;
};

// The drills of the season tutorial, played on the first board by the rules of the board.
TEST(SeasonContentTest, TheFirstBoardSuitsTheTutorialDrills) {
  PackagedSeason p;
  GameSeasonEventDataController& season = *p.season;
  ASSERT_EQ(season.OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
  const GameDataEvent& record = *p.rig.gameData.CurrentGameSeasonEvent;
  ASSERT_EQ(record.CurrentTasks.size(), 1u);

  Board board = ReadBoard(season, record);
  auto merge = [&](std::pair<int, int> from, std::pair<int, int> onto) { Merge(board, season, from, onto); };
  merge({3, 4}, {3, 3});  // 0002
  merge({3, 3}, {3, 2});  // 0003
  merge({3, 2}, {2, 2});  // 0004
  merge({4, 2}, {2, 2});  // 0005
  ASSERT_EQ(board.at({2, 2}).id, "1108_9_1") << "0006 and 0007 wait for this oven on (2,2)";
  const ItemDataBase* oven = season.GetItemDataBase("1108_9_1");
  ASSERT_NE(oven, nullptr);
  EXPECT_EQ(oven->ItemType, 9);
  ASSERT_TRUE(oven->DropItem && !oven->DropItem->empty());

  // 0008 and 0009: the first task asks for the oven's bake, and pays an item into the queue.
  auto first = season.GetCurrentTaskData(record.CurrentTasks.front());
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->CompleteCondition.size(), 1u);
  EXPECT_EQ(first->CompleteCondition[0].Key, oven->DropItem->front().Key);
  std::string queued;
  for (const KeyValue& reward : first->Rewards) {
    if (season.GetItemDataBase(reward.Key.value_or("")) && reward.Key->rfind("1123_", 0) != 0) queued = *reward.Key;
  }
  ASSERT_FALSE(queued.empty()) << "0010 places a queued item";

  // 0010: the queued item goes onto (3,4), which drill 0002 emptied; 0011 to 0013 merge it on.
  ASSERT_EQ(board.count({3, 4}), 0u);
  board[{3, 4}] = Cell{queued, ITEM_STATUS::NONE};
  merge({3, 4}, {3, 5});  // 0011
  merge({3, 5}, {3, 6});  // 0012
  merge({3, 6}, {4, 6});  // 0013

  // 0015: the task the first one opens asks for what the drills made on (4,6).
  ASSERT_TRUE(first->TaskUnlock && !first->TaskUnlock->empty());
  auto second = season.GetGameTaskData(first->TaskUnlock->front());
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->CompleteCondition.size(), 1u);
  EXPECT_EQ(second->CompleteCondition[0].Key, board.at({4, 6}).id);

  // 0017: the pass's first row has a free reward.
  ASSERT_FALSE(season.Tables().BattlePassElementsData.empty());
  EXPECT_TRUE(season.Tables().BattlePassElementsData.front().HasReward(BPType::Free));
}

// The tasks' season EXP raises the level to 5 within the first six tasks, each finished with
// its items put on the board.
TEST(SeasonContentTest, TheFirstTasksReachLevelFive) {
  PackagedSeason p;
  GameSeasonEventDataController& season = *p.season;
  ASSERT_EQ(season.OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
  GameDataEvent& record = *p.rig.gameData.CurrentGameSeasonEvent;
  int finished = 0;
  while (season.LevelEvent() < 5 && finished < 6 && !season.ListGameCurrentTasks.empty()) {
    const GameTask task = *season.ListGameCurrentTasks.front();
    record.IIDOnBoard.clear();
    int y = 0;
    for (const KeyValue& condition : task.CompleteCondition) {
      for (int n = condition.GetValueToInt().value_or(1); n > 0; --n) {
        record.IIDOnBoard.push_back(
            std::make_shared<IngameItemData>(*condition.Key, std::make_shared<Point>(0, y++), p.rig.guids));
      }
    }
    ASSERT_EQ(season.IsCompleteTask(*task.TaskID), BaseEventDataController::kFinishable) << *task.TaskID;
    ASSERT_TRUE(season.OnFinishTask(task).ok()) << *task.TaskID;
    for (int i = 0; i < 3; ++i) season.AddEXPEvent(0, false);  // a level-up still due, as the level panel applies it
    ++finished;
  }
  EXPECT_GE(season.LevelEvent(), 5) << "after " << finished << " tasks";
  EXPECT_LE(finished, 6);
}

}  // namespace
}  // namespace lumidell::eventtest
