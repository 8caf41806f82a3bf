/*
 * Exercises the real task engine through a DataController that each test builds from a TaskRig
 * over a temporary folder. Tests write task definitions and the player's record directly.
 * ReSetListGameCurrentTasks then turns the current ids into task objects, IsCompleteTask scores a
 * task, ReCheckGameTask opens waiting ones and OnFinishTask hands one in. Results are read back
 * from the record, from the recorders for tracking, analytics, hooks and the board, and from the
 * decoded save file. A score of 999 means that the task can be finished.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/save_file.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "tests/core/tasks/task_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::tasktest {
namespace {

// A task without an id appears as "?" instead of being dropped, so a comparison still sees its
// position and the full length of the list.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<GameTask>>& tasks) {
  std::vector<std::string> ids;
  for (const auto& task : tasks) ids.push_back(task->TaskID.value_or("?"));
  return ids;
}

std::vector<std::string> BoardIds(const GameData& data) {
  std::vector<std::string> ids;
  for (const auto& item : data.IIDOnBoard) ids.push_back(item->ID.value_or("?"));
  return ids;
}

// Decodes the save into a fresh record, independent of the controller under test. It uses EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value; after a missing
// file the test goes on with a default record, and the check below keeps the empty result from
// being dereferenced.
GameData ReadSave(const std::filesystem::path& folder) {
  GameData saved;
  auto bytes = platform::ReadFileBytes(folder / "data.dat");
  EXPECT_TRUE(bytes.ok()) << "no save file";
  if (bytes) {
    EXPECT_TRUE(SaveFile::Decode(*bytes, saved).ok());
  }
  return saved;
}

// The room and house tasks open with their prerequisites done and the level reached; other
// tasks are scored by their items alone.
TEST(TaskEngineTest, PrerequisitesAndLevelGateOfRoomAndHouseTasks) {
  struct Case {
    const char* name;
    int type;
    // Pairs is an initializer_list, a view of an array it does not own. That array lives as long
    // as the table because the rows are brace-initialized in place; a row copied elsewhere would
    // not keep it alive.
    Pairs requirements;
    int level;
    bool current;
    bool done;
    int score;
  };
  // Requirement key "1" names a task that must be done and key "2" a level to reach. With 0_1_1
  // done, the same task scores 0 at level 4 and 999 at level 5. A level that cannot be read,
  // "five", keeps the task shut instead of opening it.
  const Case cases[] = {
      {"room task below its level", 4, {{"1", "0_1_1"}, {"2", "5"}}, 4, true, false, 0},
      {"room task at its level", 4, {{"1", "0_1_1"}, {"2", "5"}}, 5, true, false, 999},
      {"house task above its level", 5, {{"2", "5"}}, 9, true, false, 999},
      {"room task, prerequisite waiting", 4, {{"1", "0_1_2"}, {"2", "1"}}, 9, true, false, 0},
      {"house task, unreadable level", 5, {{"2", "five"}}, 9, true, false, 0},
      {"furniture task ignores the gates", 1, {{"1", "0_1_2"}, {"2", "50"}}, 1, true, false, 999},
      {"waiting task", 4, {{"2", "1"}}, 9, false, false, 0},
      {"done task, still listed as current", 4, {{"2", "1"}}, 9, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    TaskRig rig(dir.path());
    auto data = rig.Make();
    data->ListGameTasksData = {MakeTask("0_1_1", {{"0", "0"}}, {}), MakeTask("0_1_2", {{"1", "0_1_1"}}, {}),
                               MakeTask("0_4_1", c.requirements, {}, c.type)};
    GameData& record = data->GetGameData();
    record.DoneTasks = {"0_1_1"};
    if (c.done) record.DoneTasks.push_back("0_4_1");
    // 0_1_2 is current but not done, which makes it the unmet prerequisite for the rows that name
    // it.
    record.CurrentTasks = {"0_1_2"};
    if (c.current) record.CurrentTasks.push_back("0_4_1");
    record.Level = c.level;
    ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
    EXPECT_EQ(data->IsCompleteTask("0_4_1"), c.score);
    // A room task has nothing to hand in, so there is nothing to report as finishable.
    EXPECT_TRUE(record.CheckFADoneTasks.empty() || c.type == 1);
  }
}

// Waiting tasks become current, in definition order, once every prerequisite is done; level
// requirements do not hold a task back from becoming current.
TEST(TaskEngineTest, WaitingTasksBecomeCurrentInDefinitionOrder) {
  testkit::TempDir dir;
  TaskRig rig(dir.path());
  auto data = rig.Make();
  // Only 0_1_1 is done. 0_1_2 and 0_1_4 need nothing else and open; 0_4_1 opens too, although
  // level 99 is not reached. 0_1_9 waits for 0_1_8, which has no definition here, so both 0_1_9
  // and 0_1_3, which depends on it, stay waiting.
  data->ListGameTasksData = {
      MakeTask("0_1_1", {{"0", "0"}}, {}),
      MakeTask("0_1_2", {{"1", "0_1_1"}}, {}),
      MakeTask("0_1_3", {{"1", "0_1_1"}, {"1", "0_1_9"}}, {}),  // needs a task still waiting
      MakeTask("0_4_1", {{"1", "0_1_1"}, {"2", "99"}}, {}, 4),
      MakeTask("0_1_4", {{"1", "0_1_1"}}, {}),
      MakeTask("0_1_9", {{"1", "0_1_8"}}, {}),
  };
  data->GetGameData().DoneTasks = {"0_1_1"};
  ASSERT_TRUE(data->ReCheckGameTask().ok());

  const std::vector<std::string> opened = {"0_1_2", "0_4_1", "0_1_4"};
  EXPECT_EQ(data->GetGameData().CurrentTasks, opened);
  EXPECT_EQ(Ids(data->ListGameCurrentTasks), opened);
  EXPECT_EQ(rig.tracking.calls, (std::vector<std::string>{"ta_0_1_2 tastart", "ta_0_4_1 tastart", "ta_0_1_4 tastart"}));
  // The property holds a single value, so it ends on the last task opened, while level_start is
  // sent once for each of the three.
  EXPECT_EQ(rig.analytics.Property("task_played"), "0_1_4");
  EXPECT_EQ(rig.analytics.Count("level_start"), 3);

  // Asked again, nothing is current twice.
  ASSERT_TRUE(data->ReCheckGameTask().ok());
  EXPECT_EQ(data->GetGameData().CurrentTasks, opened);
  EXPECT_EQ(rig.tracking.calls.size(), 3u);
}

TEST(TaskEngineTest, ScoreCountsFreeItemsOnly) {
  using S = ITEM_STATUS;
  struct Case {
    const char* name;
    Pairs conditions;
    std::vector<std::pair<std::string, S>> board;
    int score;
  };
  // Only items with status NONE count. In the first row two A are free and the bubbled one is
  // ignored, so the score is 2 of the 3 wanted; a third free A turns it into 999. A task without
  // conditions is finishable at once.
  const Case cases[] = {
      {"two of three free, one bubbled", {{"A", "3"}}, {{"A", S::NONE}, {"A", S::NONE}, {"A", S::DOUBLE_BUBBLE}}, 2},
      {"all three free", {{"A", "3"}}, {{"A", S::NONE}, {"A", S::NONE}, {"A", S::NONE}}, 999},
      {"one met, one short", {{"A", "2"}, {"B", "3"}}, {{"A", S::NONE}, {"A", S::NONE}, {"B", S::NONE}}, 23},
      {"cobwebbed and sealed", {{"A", "1"}}, {{"A", S::COBWEBBED}, {"A", S::SEAL_CARTON}}, 0},
      {"another id", {{"A", "1"}}, {{"B", S::NONE}}, 0},
      {"nothing to hand in", {}, {}, 999},
      {"unreadable count", {{"A", "many"}}, {{"A", S::NONE}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    TaskRig rig(dir.path());
    auto data = rig.Make();
    data->ListGameTasksData = {MakeTask("0_1_1", {{"0", "0"}}, c.conditions)};
    data->GetGameData().CurrentTasks = {"0_1_1"};
    ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
    // The board is filled after the current list is built, so the score has to come from the board
    // as it stands when IsCompleteTask is called.
    for (const auto& [id, status] : c.board) PutOnBoard(*data, rig.guids, id, status);
    EXPECT_EQ(data->IsCompleteTask("0_1_1"), c.score);
  }
}

// "Can be finished" goes to the log server once; taking an item away withdraws it, so the next
// time the task is finishable it is sent again.
TEST(TaskEngineTest, FinishableReportIsSentOncePerStretch) {
  testkit::TempDir dir;
  TaskRig rig(dir.path());
  auto data = rig.Make();
  data->ListGameTasksData = {MakeTask("0_1_1", {{"0", "0"}}, {{"A", "1"}})};
  data->GetGameData().CurrentTasks = {"0_1_1"};
  ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
  ItemRef item = PutOnBoard(*data, rig.guids, "A");

  auto reports = [&] { return std::count(rig.tracking.calls.begin(), rig.tracking.calls.end(), "ta_0_1_1 tacandone"); };
  // Asking for the score has side effects. The first 999 sends the report and puts the id in
  // CheckFADoneTasks; the second finds the task still finishable and sends nothing.
  EXPECT_EQ(data->IsCompleteTask("0_1_1"), 999);
  EXPECT_EQ(data->IsCompleteTask("0_1_1"), 999);
  EXPECT_EQ(reports(), 1);
  EXPECT_EQ(data->GetGameData().CheckFADoneTasks, std::vector<std::string>{"0_1_1"});

  // The item is changed in place and nothing tells the engine. The next IsCompleteTask finds no
  // free A, returns 0 and removes the mark itself, which lets the later 999 report again.
  item->ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
  EXPECT_EQ(data->IsCompleteTask("0_1_1"), 0);
  EXPECT_TRUE(data->GetGameData().CheckFADoneTasks.empty());
  item->ITEM_STATUS = ITEM_STATUS::NONE;
  EXPECT_EQ(data->IsCompleteTask("0_1_1"), 999);
  EXPECT_EQ(reports(), 2);
}

// Two conditions on one item ask for their sum: the score offers the finish exactly when the
// finish itself accepts it.
TEST(TaskEngineTest, ScoreAndFinishAgreeOnAnItemNamedTwice) {
  // One A would satisfy either condition taken alone, but not their sum of 2. With one A both the
  // score and OnFinishTask must refuse; with two both must accept.
  for (int onBoard : {1, 2}) {
    SCOPED_TRACE(onBoard);
    testkit::TempDir dir;
    TaskRig rig(dir.path());
    auto data = rig.Make();
    data->ListGameTasksData = {MakeTask("0_1_1", {{"0", "0"}}, {{"A", "1"}, {"A", "1"}})};
    data->GetGameData().CurrentTasks = {"0_1_1"};
    ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
    for (int i = 0; i < onBoard; ++i) PutOnBoard(*data, rig.guids, "A");
    const bool finishable = data->IsCompleteTask("0_1_1") == 999;
    EXPECT_EQ(finishable, onBoard == 2);
    EXPECT_EQ(data->OnFinishTask(*data->GetGameTaskData("0_1_1")).ok(), finishable);
  }
}

// Prepares a player who can finish 0_1_1, which wants two A and one B, from a board with three
// free A, a B, a C and a bubbled A. 0_1_2 and 0_1_3 wait for 0_1_1 alone, while 0_1_4 also needs
// 0_1_9, which is current but not done. Table tests call SetUp again for each row: that replaces
// the controller but keeps the rig, so recorded calls and files in the folder carry over from row
// to row.
class FinishTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = rig.Make();
    auto first = MakeTask("0_1_1", {{"0", "0"}}, {{"A", "2"}, {"B", "1"}});
    first->Bundle = "room_0_1";
    data->ListGameTasksData = {first, MakeTask("0_1_2", {{"1", "0_1_1"}}, {}),
                               MakeTask("0_1_4", {{"1", "0_1_1"}, {"1", "0_1_9"}}, {}),
                               MakeTask("0_1_3", {{"1", "0_1_1"}}, {}), MakeTask("0_1_9", {{"1", "0_1_8"}}, {})};
    data->GetGameData().CurrentTasks = {"0_1_1", "0_1_9"};
    ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
    for (const char* id : {"A", "B", "C", "A", "A"}) PutOnBoard(*data, rig.guids, id);
    bubbled = PutOnBoard(*data, rig.guids, "A", ITEM_STATUS::DOUBLE_BUBBLE);
    // Besides confirming the starting point, this call sends the "tacandone" report and marks
    // 0_1_1 in CheckFADoneTasks, so tests that compare tracking calls clear the recorder first.
    ASSERT_EQ(data->IsCompleteTask("0_1_1"), 999);
  }
  // Needs an id that is in ListGameTasksData. The reference points into the current controller's
  // data, so it must not be kept across another SetUp.
  const GameTask& Task(const std::string& id) { return *data->GetGameTaskData(id); }

  // The order of these members matters. The rig is built from the folder's path and the controller
  // runs on the rig's engine, so destruction in reverse order removes the controller first and the
  // folder last.
  testkit::TempDir dir;
  TaskRig rig{dir.path()};
  std::unique_ptr<DataController> data;
  ItemRef bubbled;
};

// The items leave the board condition by condition (through the board when it is there, as
// its objects when it is built), the next tasks become current in definition order, the room
// bundle is queued, the save is written and the finish is reported.
TEST_F(FinishTaskTest, HandsInRecordsOpensNextTasksQueuesBundleSavesAndReports) {
  struct Case {
    const char* name;
    std::optional<bool> boardBuilt;  // no board at all when empty
    std::vector<std::string> boardCalls;
  };
  const Case cases[] = {
      {"no board", std::nullopt, {}},
      {"board not built",
       false,
       {"RemoveIngameItemData A", "RemoveIngameItemData A", "RemoveIngameItemData B", "CheckItemOnBoardTask"}},
      {"board built", true, {"DestroyItem A", "DestroyItem A", "DestroyItem B", "CheckItemOnBoardTask"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Created after SetUp because it works on the new controller's record, and declared before the
    // plug so that it outlives it.
    std::unique_ptr<RecordingBoard> board;
    platform::PartPlug plugged;
    // This asks whether the optional holds a value, not what the value is: the "board not built"
    // row holds false and still gets a board.
    if (c.boardBuilt) {
      board = std::make_unique<RecordingBoard>(data->GetGameData(), *c.boardBuilt);
      plugged = rig.parts.Plug<IMainBoard>(*board);
    }
    rig.tracking.calls.clear();
    rig.hooks.calls.clear();

    ASSERT_TRUE(data->OnFinishTask(Task("0_1_1")).ok());
    // Delayed calls wait in the rig until they are run here, so whatever they do to the board is
    // recorded before the comparison.
    rig.delayed.RunAll();
    if (board) {
      EXPECT_EQ(board->calls, c.boardCalls);
    }

    const GameData& record = data->GetGameData();
    // Two of the three free A and the B are gone; the bubbled A never counted.
    std::vector<std::string> left = BoardIds(record);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"A", "A", "C"}));
    EXPECT_EQ(data->CountItem("A"), 1);
    EXPECT_EQ(record.IIDOnBoard.back(), bubbled);
    // 0_1_9 was already current and keeps its place, with the newly opened tasks appended behind
    // it. 0_1_4 is defined before 0_1_3 but stays out because 0_1_9 is not done.
    EXPECT_EQ(record.CurrentTasks, (std::vector<std::string>{"0_1_9", "0_1_2", "0_1_3"}));
    EXPECT_EQ(Ids(data->ListGameCurrentTasks), record.CurrentTasks);
    EXPECT_EQ(record.DoneTasks, std::vector<std::string>{"0_1_1"});
    EXPECT_TRUE(record.CheckFADoneTasks.empty());
    EXPECT_EQ(record.PreDownLoadBundleQueue, std::vector<std::string>{"room_0_1"});

    const GameData saved = ReadSave(rig.dataFolder);
    EXPECT_EQ(saved.DoneTasks, record.DoneTasks);
    EXPECT_EQ(saved.CurrentTasks, record.CurrentTasks);
    EXPECT_EQ(BoardIds(saved), BoardIds(record));
    // The finished task's "can be finished" mark does not reach the file.
    EXPECT_TRUE(saved.CheckFADoneTasks.empty());

    // The order is part of the check: the starts of the next tasks are reported before the end of
    // the finished one.
    EXPECT_EQ(rig.tracking.calls,
              (std::vector<std::string>{"ta_0_1_2 tastart", "ta_0_1_3 tastart", "ta_0_1_1 tadone"}));
    EXPECT_EQ(rig.analytics.Property("PlayerTask"), "1001");
    ASSERT_FALSE(rig.analytics.calls.empty());
    EXPECT_EQ(rig.analytics.calls.back(),
              (testing::AnalyticsCall{"level_end", {{"level_name", std::string("0_1_1")}}, std::nullopt}));
    EXPECT_EQ(rig.hooks.calls, std::vector<std::string>{"GetPlayerClassifyLevel"});
    plugged.Reset();
  }
}

TEST_F(FinishTaskTest, RefusesTaskThatCannotBeFinishedAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* task;
  };
  // The lambdas reach the controller through the fixture's member when they are called, so they
  // change the one that the row's SetUp has just made, not the one present when the table was
  // built.
  const Case cases[] = {
      {"an item short",
       [&] { std::erase_if(data->GetGameData().IIDOnBoard, [](const ItemRef& i) { return *i->ID == "B"; }); }, "0_1_1"},
      {"a waiting task", [] {}, "0_1_2"},
      {"a done task", [&] { data->GetGameData().DoneTasks.push_back("0_1_1"); }, "0_1_1"},
      {"a room task below its level",
       [&] {
         data->ListGameTasksData.push_back(MakeTask("0_4_1", {{"2", "5"}}, {}, 4));
         data->GetGameData().CurrentTasks.push_back("0_4_1");
       },
       "0_4_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.spoil();
    // Taken after the spoiling, so that any difference found later comes from OnFinishTask alone.
    const std::vector<std::string> before = testing::Flattener::Of(data->GetGameData());
    rig.tracking.calls.clear();
    platform::LogCapture log;

    EXPECT_FALSE(data->OnFinishTask(Task(c.task)).ok());
    EXPECT_EQ(testing::Flattener::Of(data->GetGameData()), before);
    EXPECT_TRUE(rig.tracking.calls.empty());
    // The rows share one folder, so a save written by an earlier row would also show up here.
    EXPECT_FALSE(std::filesystem::exists(rig.dataFolder / "data.dat"));
    EXPECT_TRUE(log.ContainsFragment("OnFinishTask: task"));
  }
}

TEST_F(FinishTaskTest, TaskHooksRunAtTheirSteps) {
  struct Case {
    const char* id;
    std::vector<std::string> hooks;
  };
  // The classify call happens in every row; the lists fix which hooks come before it and which
  // after. Delayed calls are not run in this test, so all the listed hooks fire inside
  // OnFinishTask. 0_4_1 is built with the default type 1 here, so its hook does not depend on the
  // room type.
  const Case cases[] = {
      {"0_1_9", {"SetUpShopButton", "ShowStarterPack", "flag 0_1_9", "GetPlayerClassifyLevel"}},
      {"1_5_1", {"flag 1_5_1", "SetUpBtnEvent", "GetPlayerClassifyLevel"}},
      {"0_4_1", {"SetUpBtnEvent", "GetPlayerClassifyLevel"}},
      {"0_1_12", {"GetPlayerClassifyLevel", "OnLoginClick", "flag 0_1_12"}},
      {"0_1_13", {"GetPlayerClassifyLevel", "OnOpenRateUs"}},
      {"0_1_4", {"GetPlayerClassifyLevel", "flag 0_1_4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetUp();
    if (!data->GetGameTaskData(c.id)) data->ListGameTasksData.push_back(MakeTask(c.id, {{"0", "0"}}, {}));
    // 0_1_9 is already current from SetUp, and adding it again would list it twice.
    if (!data->IsInCurrentTask(c.id)) data->GetGameData().CurrentTasks.push_back(c.id);
    ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
    rig.hooks.calls.clear();
    ASSERT_TRUE(data->OnFinishTask(Task(c.id)).ok());
    EXPECT_EQ(rig.hooks.calls, c.hooks);
  }
}

// The first tasks refill the first producer after the save: the file holds the refill only
// from the next save on.
TEST_F(FinishTaskTest, FirstTasksRefillTheProducerAfterTheSave) {
  // Replaces the current list, so 0_1_2 can be finished although 0_1_1 is not done. It has no
  // conditions and takes nothing from the board.
  data->GetGameData().CurrentTasks = {"0_1_2"};
  ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
  ItemRef producer = PutOnBoard(*data, rig.guids, "1_2_4");
  PutOnBoard(*data, rig.guids, "1_2_4", ITEM_STATUS::COBWEBBED);

  ASSERT_TRUE(data->OnFinishTask(Task("0_1_2")).ok());
  EXPECT_EQ(producer->Stack, 1);
  EXPECT_EQ(producer->CurrentItemCandrop, 2);
  // The loop binds to a data member of the returned record, which keeps the whole temporary alive
  // until the loop ends.
  for (const ItemRef& item : ReadSave(rig.dataFolder).IIDOnBoard) {
    // The decoded items are new objects, so the producer has to be found by its InstanceID and not
    // by pointer. Its count is 2 in memory but still 0 in the file.
    if (item->InstanceID == producer->InstanceID) {
      EXPECT_EQ(item->CurrentItemCandrop, 0);
    }
  }
}

TEST_F(FinishTaskTest, FinalTaskReportsTheEndOfTheContent) {
  // Finishing the task named here makes user_end_content the last analytics call, where an
  // ordinary finish ends with level_end.
  data->version.FinalTask = "0_1_1";
  ASSERT_TRUE(data->OnFinishTask(Task("0_1_1")).ok());
  EXPECT_EQ(rig.analytics.calls.back(),
            (testing::AnalyticsCall{"user_end_content", {{"task", std::string("1001")}}, std::nullopt}));
}

// A content update that drops a task the player has current must not cost the player the save.
TEST(TaskEngineTest, CurrentTaskMissingFromTaskDataIsSkippedOnLoad) {
  testkit::TempDir dir;
  TaskRig rig(dir.path());
  rig.texts.texts["Task_Data"] =
      R"([{"TaskID":"0_1_1","TaskType":1,"UnlockRequirements":[{"Key":"0","Value":"0"}],"CompleteCondition":[]},
          {"TaskID":"0_1_2","TaskType":1,"UnlockRequirements":[{"Key":"1","Value":"0_1_1"}],"CompleteCondition":[]}])";
  {
    // The first controller lives only in this block. It is gone before the second one loads from
    // the same folder, so the save file is what connects them.
    auto first = rig.Make();
    first->LoadData();
    GameData& record = first->GetGameData();
    record.DoneTasks = {"0_1_1"};
    record.CurrentTasks = {"0_1_7", "0_1_2"};
    record.Gold = 1234;
    ASSERT_TRUE(first->SaveData(false).ok());
  }
  platform::LogCapture log;
  auto second = rig.Make();
  second->LoadData();
  EXPECT_EQ(second->GetGameData().Gold, 1234);
  // The id without a definition stays in the record and is left out only of the resolved list, so
  // the top task is 0_1_2 although 0_1_7 comes first in the record.
  EXPECT_EQ(second->GetGameData().CurrentTasks, (std::vector<std::string>{"0_1_7", "0_1_2"}));
  EXPECT_EQ(Ids(second->ListGameCurrentTasks), std::vector<std::string>{"0_1_2"});
  EXPECT_EQ(second->GetCurrentTopTask(), "0_1_2");
  EXPECT_TRUE(log.ContainsFragment("0_1_7 is not in Task_Data"));
  EXPECT_FALSE(log.ContainsFragment("cannot be read"));
}

TEST(TaskEngineTest, QuestionsAnsweredFromTheRecord) {
  testkit::TempDir dir;
  TaskRig rig(dir.path());
  auto data = rig.Make();
  EXPECT_EQ(data->GetCurrentTopTask(), "no_task");
  data->ListGameTasksData = {MakeTask("0_1_1", {}, {{"A", "1"}}), MakeTask("0_1_2", {}, {}),
                             MakeTask("1_1_1", {}, {{"B", "1"}})};
  data->GetGameData().DoneTasks = {"0_1_1"};
  data->GetGameData().CurrentTasks = {"1_1_1"};
  ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
  // The totals are grouped by the first part of the id, giving two tasks for "0" and one for "1".
  // The second count takes in the done 0_1_1 but not the current 1_1_1.
  EXPECT_EQ(data->CountTaskByApartment(), (std::map<std::string, int>{{"0", 2}, {"1", 1}}));
  EXPECT_EQ(data->CountTaskInGameByApartment(), (std::map<std::string, int>{{"0", 1}}));
  EXPECT_TRUE(data->TaskConditionContainItem("B"));
  EXPECT_FALSE(data->TaskConditionContainItem("A"));  // only current tasks ask
  EXPECT_EQ(data->GetCurrentTaskData("1_1_1"), data->GetGameTaskData("1_1_1"));
  EXPECT_EQ(data->GetCurrentTaskData("0_1_2"), nullptr);

  // Double bubbles come with the configured task, and stay.
  data->DoubleBubbleConfig.UnlockTaskID = "0_1_2";
  ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok());
  EXPECT_FALSE(data->CanDropBubble);
  data->GetGameData().DoneTasks.push_back("0_1_2");
  ASSERT_TRUE(data->ReCheckGameTask().ok());
  EXPECT_TRUE(data->CanDropBubble);
}

}  // namespace
}  // namespace lumidell::tasktest
