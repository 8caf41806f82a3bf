#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/base/log.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "tests/core/tasks/task_rig.h"
#include "tests/events/event_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::eventtest {
namespace {

using tasktest::KeyValues;
using tasktest::MakeTask;
using tasktest::Pairs;
using Tasks = std::vector<std::shared_ptr<GameTask>>;

// Joins the ids with single spaces in their given order, so one string checks both content and
// order. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& ids) {
  std::string out;
  for (const auto& id : ids) out += (out.empty() ? "" : " ") + id;
  return out;
}

std::shared_ptr<GameTask> WithUnlock(std::shared_ptr<GameTask> task, std::vector<std::string> unlock) {
  task->TaskUnlock = std::move(unlock);
  return task;
}

std::shared_ptr<GameTask> WithRewards(std::shared_ptr<GameTask> task, Pairs rewards) {
  task->Rewards = KeyValues(rewards);
  return task;
}

// One engine behind the same few calls, so a case runs on the main engine and the event one.
struct Engine {
  virtual ~Engine() = default;
  virtual BoardState& Record() = 0;
  virtual void SetLevel(int level) = 0;
  virtual void Reset() = 0;  // the current task objects from the record
  virtual void ReCheck() = 0;
  virtual bool Finish(const std::string& id) = 0;
  virtual int Score(const std::string& id) = 0;
  virtual std::vector<std::string> Tracked() = 0;
  void Put(const std::string& id) {
    Record().IIDOnBoard.push_back(std::make_shared<IngameItemData>(id, std::make_shared<Point>(0, 0), guids));
  }
  platform::SequentialGuidSource guids;
};

// Members are built in the order declared and destroyed in reverse. The rig needs the directory's
// path and the controller is made from the rig, so dir, rig and data must stay in this order.
struct MainEngine final : Engine {
  explicit MainEngine(const Tasks& tasks) : rig(dir.path()), data(rig.Make()) { data->ListGameTasksData = tasks; }
  BoardState& Record() override { return data->GetGameData(); }
  void SetLevel(int level) override { data->GetGameData().Level = level; }
  void Reset() override { ASSERT_TRUE(data->ReSetListGameCurrentTasks().ok()); }
  void ReCheck() override { ASSERT_TRUE(data->ReCheckGameTask().ok()); }
  bool Finish(const std::string& id) override {
    auto task = data->GetCurrentTaskData(id);
    return task && data->OnFinishTask(*task).ok();
  }
  int Score(const std::string& id) override { return data->IsCompleteTask(id); }
  std::vector<std::string> Tracked() override { return rig.tracking.calls; }
  testkit::TempDir dir;
  tasktest::TaskRig rig;
  std::unique_ptr<DataController> data;
};

// Starts with event 1 at level 1, bound before the task table is given. Here too the rig comes
// before the controller, which is made from it and so has to go first when they are destroyed.
struct EventEngine final : Engine {
  explicit EventEngine(const Tasks& tasks) : controller(rig.Make()) {
    rig.gameData.CurrentGameEvent = std::make_shared<GameDataEvent>();
    rig.gameData.CurrentGameEvent->EventID = 1;
    rig.gameData.CurrentGameEvent->Level = 1;
    controller->Bind(rig.gameData.CurrentGameEvent);
    controller->ListGameEventTasksData = tasks;
  }
  BoardState& Record() override { return *controller->Record(); }
  void SetLevel(int level) override { controller->Record()->Level = level; }
  void Reset() override { controller->ReSetListGameCurrentTasks(); }
  void ReCheck() override { controller->ReCheckGameTask(); }
  bool Finish(const std::string& id) override {
    auto task = controller->GetCurrentTaskData(id);
    return task && controller->OnFinishTask(*task).ok();
  }
  int Score(const std::string& id) override { return controller->IsCompleteTask(id); }
  std::vector<std::string> Tracked() override { return rig.tracking.calls; }
  EventRig rig;
  std::unique_ptr<GameEventDataController> controller;
};

// The event engine is the main one with a few differences; each row runs on both and shows
// where they part (or that they do not).
TEST(EventTaskEngineTest, DiffersFromTheMainEngineOnlyWhereMeant) {
  struct Case {
    const char* name;
    Tasks tasks;
    std::function<void(Engine&)> play;
    std::function<std::string(Engine&)> observe;
    std::string main;
    std::string event;
  };
  auto current = [](Engine& e) { return Join(e.Record().CurrentTasks); };
  auto doneAndCurrent = [](Engine& e) {
    return "done " + Join(e.Record().DoneTasks) + " | current " + Join(e.Record().CurrentTasks);
  };
  const Case cases[] = {
      {"a waiting repeatable task (type 7) is opened only by the main re-check",
       {MakeTask("1_1_1", {{"0", "0"}}, {}), MakeTask("1_1_2", {{"1", "1_1_1"}}, {}, 7)},
       [](Engine& e) {
         // In a requirement, "1" names a task that must be done, "2" a level, and "0" marks a
         // start task. So 1_1_2 has all it needs here, and its type 7 is what keeps the event
         // engine from opening it.
         e.Record().DoneTasks = {"1_1_1"};
         e.ReCheck();
       },
       current,
       "1_1_2",
       ""},
      {"a task without requirements is opened only by the main re-check",
       {MakeTask("1_1_1", {}, {})},
       [](Engine& e) { e.ReCheck(); },
       current,
       "1_1_1",
       ""},
      {"a task whose prerequisites are done opens in both",
       {MakeTask("1_1_1", {{"0", "0"}}, {}), MakeTask("1_1_2", {{"1", "1_1_1"}, {"2", "3"}}, {})},
       [](Engine& e) {
         // 1_1_2 also asks for level 3 while the event run is at level 1, and it still opens:
         // opening looks at the tasks done, and the level counts later, in the score.
         e.Record().DoneTasks = {"1_1_1"};
         e.ReCheck();
       },
       current,
       "1_1_2",
       "1_1_2"},
      {"a finished repeatable task is recorded done only by the main engine",
       {MakeTask("1_1_1", {{"0", "0"}}, {}, 7)},
       [](Engine& e) {
         // The id goes into the record first and Reset makes the task object from it; without
         // that, Finish would find no current task.
         e.Record().CurrentTasks = {"1_1_1"};
         e.Reset();
         ASSERT_TRUE(e.Finish("1_1_1"));
       },
       doneAndCurrent,
       "done 1_1_1 | current ",
       "done  | current "},
      {"only the event engine opens a finished task's unlock list",
       {WithUnlock(MakeTask("1_1_1", {{"0", "0"}}, {}), {"1_1_3"}), MakeTask("1_1_3", {{"1", "1_1_9"}}, {})},
       [](Engine& e) {
         // 1_1_3 requires 1_1_9, which is not done here, so a re-check cannot open it; the unlock
         // list is its only way in.
         e.Record().CurrentTasks = {"1_1_1"};
         e.Reset();
         ASSERT_TRUE(e.Finish("1_1_1"));
       },
       doneAndCurrent,
       "done 1_1_1 | current ",
       "done 1_1_1 | current 1_1_3"},
      {"a room task's level gate reads the player level, or the event level",
       {MakeTask("1_2_1", {{"2", "3"}}, {}, 4)},
       [](Engine& e) {
         e.Record().CurrentTasks = {"1_2_1"};
         e.Reset();
         // The level is set after the task objects are made, so the score has to read it when
         // asked. 999 is the score of a task that is ready to finish.
         e.SetLevel(3);
       },
       [](Engine& e) { return std::to_string(e.Score("1_2_1")); },
       "999",
       "999"},
      {"scores: met conditions add their count + 20, short ones the board count",
       {MakeTask("1_1_1", {{"0", "0"}}, {{"1001_1_1", "2"}, {"1001_1_2", "3"}})},
       [](Engine& e) {
         e.Record().CurrentTasks = {"1_1_1"};
         e.Reset();
         // 1001_1_1 has its 2 of 2 and scores 2 + 20 = 22; 1001_1_2 has 1 of 3 and adds just 1,
         // which makes 23.
         e.Put("1001_1_1");
         e.Put("1001_1_1");
         e.Put("1001_1_2");
       },
       [](Engine& e) { return std::to_string(e.Score("1_1_1")); },
       "23",
       "23"},
      {"the reports name the task with the engine's prefix",
       {MakeTask("1_1_1", {{"0", "0"}}, {{"1001_1_1", "1"}})},
       [](Engine& e) {
         e.Record().CurrentTasks = {"1_1_1"};
         e.Reset();
         // This item makes the task ready. The score is asked for the tacandone report it sends,
         // so its result is dropped, and the finish then sends tadone.
         e.Put("1001_1_1");
         (void)e.Score("1_1_1");
         ASSERT_TRUE(e.Finish("1_1_1"));
       },
       [](Engine& e) { return Join(e.Tracked()); },
       "ta_1_1_1 tacandone ta_1_1_1 tadone",
       "ta_event_1_1_1 tacandone ta_event_1_1_1 tadone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainEngine main(c.tasks);
    EventEngine event(c.tasks);
    c.play(main);
    // Both engines hold the same task objects through shared pointers, so a change the main engine
    // made to one while playing first would reach the event engine.
    c.play(event);
    EXPECT_EQ(c.observe(main), c.main);
    EXPECT_EQ(c.observe(event), c.event);
  }
  // The gate itself, on the event level alone.
  EventEngine event({MakeTask("1_2_1", {{"2", "3"}}, {}, 4)});
  event.Record().CurrentTasks = {"1_2_1"};
  event.Reset();
  event.SetLevel(2);
  EXPECT_EQ(event.Score("1_2_1"), 0);
}

// A start at once makes current the start tasks and, through the re-check, the tasks that only
// wait for a level.
TEST(EventTaskEngineTest, StartOpensStartTasksAndLevelOnlyTasks) {
  EventRig rig;
  // The texts are the event's tables as JSON, looked up by names that begin with EV1_ for event 1.
  // The task table is written from objects, so the start has to read them back.
  rig.texts.texts = {
      {"EV1_Item_Data", "[]"},
      {"EV1_Item_Type_8_Data", "[]"},
      {"EV1_Level_Data", R"([{"Level":1,"Exp":10,"Rewards":[]}])"},
      {"EV1_First_Board_Data", R"([{"ID":"1001_1_1","Point":{"X":3,"Y":4}}])"},
      {"EV1_First_Drop_Data", R"([{"ItemIDRoots":"1004_2","DropIDs":["1002_1_1"]}])"},
      {"EV1_Task_Data",
       platform::json::Write(Tasks{MakeTask("1_1_1", {{"0", "0"}}, {}), MakeTask("1_1_2", {{"2", "1"}}, {}),
                                   MakeTask("1_1_3", {{"1", "1_1_1"}}, {}), MakeTask("1_1_4", {{"0", "0"}}, {}, 7)})}};
  auto controller = rig.Make();
  ASSERT_TRUE(controller->StartNewEvent(1).ok());
  const GameDataEvent& record = *rig.gameData.CurrentGameEvent;
  // Start tasks come first, in table order and with the type 7 one included; then the re-check
  // adds 1_1_2, which asks only for a level. 1_1_3 stays shut until 1_1_1 is done.
  EXPECT_EQ(Join(record.CurrentTasks), "1_1_1 1_1_4 1_1_2");
  EXPECT_EQ(record.Level, 1);
  EXPECT_EQ(record.EventStatus, 1);
  EXPECT_EQ(record.EventTimeStartStamp, rig.clock.now);
  ASSERT_EQ(record.IIDOnBoard.size(), 1u);
  EXPECT_FALSE(record.IIDOnBoard[0]->InstanceID.empty());
  ASSERT_EQ(record.ListInitItemIDs.size(), 1u);
  EXPECT_EQ(rig.analytics.Count("game_event_1_start"), 1);
  EXPECT_TRUE(rig.save.saves.empty()) << "the run reaches the file with the board's next save";
  EXPECT_EQ(controller->GetCurrentTopTask(), "1_1_1");
}

// A comma key is drawn once, stays through a save and a load, and goes when the task is done.
TEST(EventTaskEngineTest, RandomConditionsAreDrawnOnceKeptAndDroppedOnFinish) {
  EventRig rig;
  auto controller = rig.Make();
  rig.gameData.CurrentGameEvent = std::make_shared<GameDataEvent>();
  rig.gameData.CurrentGameEvent->EventID = 1;
  controller->Bind(rig.gameData.CurrentGameEvent);
  // The key with the comma offers two items, one of which is drawn together with the count of 2;
  // the other key is a plain condition.
  controller->ListGameEventTasksData = {
      MakeTask("1_3_1", {{"0", "0"}}, {{"1001_1_3", "1"}, {"1002_1_3,1003_1_3", "2"}})};
  rig.gameData.CurrentGameEvent->CurrentTasks = {"1_3_1"};
  controller->ReSetListGameCurrentTasks();

  auto drawn = controller->GetCurrentTaskData("1_3_1");
  ASSERT_EQ(drawn->CompleteCondition.size(), 1u) << "the plain entry does not carry over";
  const std::string pick = drawn->CompleteCondition[0].Key.value_or("");
  EXPECT_TRUE(pick == "1002_1_3" || pick == "1003_1_3") << pick;
  EXPECT_EQ(drawn->CompleteCondition[0].Value, "2");
  EXPECT_EQ(controller->ListGameEventTasksData[0]->CompleteCondition.size(), 2u) << "the table keeps its task";
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(controller->GetGameTaskData("1_3_1")->CompleteCondition, drawn->CompleteCondition);

  // A restart: the record goes through its text and a new controller reads it.
  auto reloaded = std::make_shared<GameDataEvent>();
  ASSERT_TRUE(platform::json::ReadFull(platform::json::Write(*rig.gameData.CurrentGameEvent), *reloaded).ok());
  EventRig again;
  again.gameData.CurrentGameEvent = reloaded;
  auto restarted = again.Make();
  restarted->Bind(reloaded);
  // The new controller gets the table with both choices still open; the draw itself is carried by
  // the record, in TasksRandomCondition.
  restarted->ListGameEventTasksData = controller->ListGameEventTasksData;
  restarted->ReSetListGameCurrentTasks();
  EXPECT_EQ(restarted->GetCurrentTaskData("1_3_1")->CompleteCondition, drawn->CompleteCondition);

  // Two items, since the drawn condition keeps its count of 2. The plain 1001_1_3 is not on the
  // board and is not asked for.
  for (int n = 0; n < 2; ++n) {
    reloaded->IIDOnBoard.push_back(std::make_shared<IngameItemData>(pick, std::make_shared<Point>(n, 0), again.guids));
  }
  EXPECT_EQ(restarted->IsCompleteTask("1_3_1"), 999);
  ASSERT_TRUE(restarted->OnFinishTask(*restarted->GetCurrentTaskData("1_3_1")).ok());
  EXPECT_TRUE(reloaded->TasksRandomCondition.empty());
  EXPECT_TRUE(reloaded->IIDOnBoard.empty()) << "the drawn items were handed in";
}

// The rewards enter the records before the save that records the task done: a kill after that
// save keeps both, a kill before it keeps neither.
TEST(EventTaskEngineTest, FinishPaysTheRewardsInTheSaveThatRecordsTheTaskDone) {
  EventRig rig;
  RecordingScene scene;
  auto controller = rig.Make();
  rig.gameData.CurrentGameEvent = std::make_shared<GameDataEvent>();
  GameDataEvent& record = *rig.gameData.CurrentGameEvent;
  record.EventID = 1;
  record.Level = 1;
  controller->Bind(rig.gameData.CurrentGameEvent);
  controller->SetScene(&scene);
  controller->PlayerLevelDatas = {{1, 100, {}}};
  // One reward of each sort: 1023_4_2 pays event EXP (2 x 3 = 6), 20_4_2 pays 3 gold, and 1010_1_1
  // is an item that waits in the event queue.
  controller->ListGameEventTasksData = {WithRewards(MakeTask("1_1_1", {{"0", "0"}}, {{"1009_1_1", "1"}}),
                                                    {{"1023_4_2", "2"}, {"20_4_2", "1"}, {"1010_1_1", "1"}})};
  record.CurrentTasks = {"1_1_1"};
  controller->ReSetListGameCurrentTasks();
  record.IIDOnBoard.push_back(std::make_shared<IngameItemData>("1009_1_1", std::make_shared<Point>(4, 6), rig.guids));
  const int gold = rig.gameData.Gold;

  ASSERT_TRUE(controller->OnFinishTask(*controller->GetCurrentTaskData("1_1_1")).ok());
  // There must be exactly one save: saving the finish first and the rewards afterwards would leave
  // a moment with the task done and nothing paid.
  ASSERT_EQ(rig.save.saves.size(), 1u);
  const SavedView& saved = rig.save.saves[0];
  EXPECT_FALSE(saved.upload);
  EXPECT_EQ(Join(saved.doneTasks), "1_1_1");
  EXPECT_EQ(saved.eventExp, 6) << "two 1023_4_2 are worth 3 event EXP each";
  EXPECT_EQ(saved.gold, gold + 3);
  EXPECT_EQ(saved.eventQueue, 1u) << "an event item goes to the event queue";
  EXPECT_EQ(scene.calls.front(), "DestroyItem 1009_1_1");
  EXPECT_EQ(scene.calls.back(), "ShowTaskReward 1_1_1") << "the display only flies what is paid";

  // Pressed again (a second tap while the row closes): not current any more, nothing paid.
  platform::LogCapture log;
  // The task is taken from the table because it has left the current list, where a lookup would no
  // longer find it.
  EXPECT_FALSE(controller->OnFinishTask(*controller->ListGameEventTasksData[0]).ok());
  EXPECT_EQ(record.EXP, 6);
  EXPECT_EQ(rig.save.saves.size(), 1u);
}

// The unlock list opens a task once: never one already current or done, never an id the table
// lacks (that one is logged); stale current ids are skipped the same way.
TEST(EventTaskEngineTest, UnlockListsAndStaleIdsOpenNoTaskTwiceAndNoEmptyEntry) {
  EventRig rig;
  auto controller = rig.Make();
  rig.gameData.CurrentGameEvent = std::make_shared<GameDataEvent>();
  GameDataEvent& record = *rig.gameData.CurrentGameEvent;
  record.EventID = 1;
  controller->Bind(rig.gameData.CurrentGameEvent);
  controller->ListGameEventTasksData = {
      WithUnlock(MakeTask("1_1_1", {{"0", "0"}}, {}), {"1_1_2", "1_1_3", "9_9_9", "1_1_4", "1_1_4"}),
      MakeTask("1_1_2", {{"0", "0"}}, {}), MakeTask("1_1_3", {{"0", "0"}}, {}), MakeTask("1_1_4", {{"0", "0"}}, {})};
  // The unlock list holds each reason for a skip: 1_1_2 is current, 1_1_3 is done, 9_9_9 has no
  // row in the table and 1_1_4 is named twice. Only the first 1_1_4 should open a task.
  record.CurrentTasks = {"1_1_1", "1_1_2", "8_8_8"};
  record.DoneTasks = {"1_1_3"};
  platform::LogCapture log;
  controller->ReSetListGameCurrentTasks();
  EXPECT_EQ(controller->ListGameCurrentTasks.size(), 2u);
  EXPECT_TRUE(log.ContainsFragment("8_8_8")) << "a stale current id is logged";

  ASSERT_TRUE(controller->OnFinishTask(*controller->GetCurrentTaskData("1_1_1")).ok());
  // The stale id stays in the record but gets no task object, so the ids and the objects differ by
  // one entry and cannot be matched by index.
  EXPECT_EQ(Join(record.CurrentTasks), "1_1_2 8_8_8 1_1_4");
  std::vector<std::string> listed;
  for (const auto& task : controller->ListGameCurrentTasks) {
    ASSERT_NE(task, nullptr);
    listed.push_back(task->TaskID.value_or("?"));
  }
  EXPECT_EQ(Join(listed), "1_1_2 1_1_4");
  EXPECT_TRUE(log.ContainsFragment("Event task 9_9_9 (unlocked by 1_1_1) is not in the task table; skipped"));
}

// At most one level per call; left-over EXP waits for the next call; the top level pins EXP.
TEST(EventTaskEngineTest, EventExpRisesAtMostOneLevelPerCallAndPinsAtTheTop) {
  // 35 EXP at level 1 pays 10 and leaves 25 at level 2, although that row needs only 20; the next
  // call, even with 0, pays the 20 and reaches level 3 with 5. At the top, 5 + 50 = 55 is cut to
  // 20. The sound follows the amount added and not the rise: adding 0 rises in silence, while a
  // gain at the top still plays sfx_lv_up.
  struct Case {
    const char* name;
    int level, exp, add;
    int wantLevel, wantExp;
    const char* sound;
  };
  // Rows: level 1 needs 10, level 2 needs 20; level 3 is the top.
  const Case cases[] = {
      {"short of the row", 1, 0, 5, 1, 5, "sound sfx_lv_up_available"},
      {"exactly the row", 1, 5, 5, 2, 0, "sound sfx_lv_up"},
      {"worth two levels rises once", 1, 0, 35, 2, 25, "sound sfx_lv_up"},
      {"the left-over rises with a call of 0", 2, 25, 0, 3, 5, ""},
      {"the top level pins EXP at the last row's need", 3, 5, 50, 3, 20, "sound sfx_lv_up"},
      {"below zero becomes zero", 1, 3, -10, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventRig rig;
    RecordingScene scene;
    auto controller = rig.Make();
    auto record = std::make_shared<GameDataEvent>();
    record->EventID = 1;
    record->Level = c.level;
    record->EXP = c.exp;
    controller->Bind(record);
    controller->SetScene(&scene);
    controller->PlayerLevelDatas = {{1, 10, {}}, {2, 20, {}}};
    controller->AddEXPEvent(c.add, true);
    EXPECT_EQ(record->Level, c.wantLevel);
    EXPECT_EQ(record->EXP, c.wantExp);
    std::vector<std::string> expected;
    // An empty string in the table stands for no sound. The level text is refreshed in every case,
    // after the sound if there is one.
    if (*c.sound) expected.push_back(c.sound);
    expected.push_back("SetTextLevelEvent");
    EXPECT_EQ(scene.calls, expected);
  }
}

// The bubble gate reads the record, so it holds after a restart and a new run starts closed.
TEST(EventTaskEngineTest, BubbleGateOfTask163ReadsTheRecord) {
  EventRig rig;
  auto record = std::make_shared<GameDataEvent>();
  record->EventID = 1;
  record->DoneTasks = {"1_6_3"};
  rig.gameData.CurrentGameEvent = record;
  auto restarted = rig.Make();
  // SetUpData picks the record up from the game data by itself, so no Bind is needed first.
  restarted->SetUpData();
  EXPECT_TRUE(restarted->GetIsTaskComplete("1_6_3"));
  EXPECT_FALSE(restarted->GetIsTaskComplete("1_6_2"));
  // Binding another record changes the answer at once, so the result for a task does not outlive
  // its record.
  restarted->Bind(std::make_shared<GameDataEvent>());
  EXPECT_FALSE(restarted->GetIsTaskComplete("1_6_3"));
}

TEST(EventTaskEngineTest, ShopCountsAndLookupsOnAnEmptyRecord) {
  EventRig rig;
  auto controller = rig.Make();
  auto record = std::make_shared<GameDataEvent>();
  record->EventID = 1;
  controller->Bind(record);
  // Asking for slot 3 grows the record's empty list to four zeros, so even a read can change the
  // record.
  EXPECT_EQ(controller->GetIAPShopSlot(3), 0);
  EXPECT_EQ(record->IAPShopSlot, (std::vector<int>{0, 0, 0, 0}));
  controller->AddIAPShopSlot(1);
  controller->AddIAPShopSlot(1);
  EXPECT_EQ(controller->GetIAPShopSlot(1), 2);
  EXPECT_EQ(controller->GetCurrentTopTask(), "no_task");
  EXPECT_TRUE(controller->ListSlotItremType8Required("1005_8_1", 0).empty());
  EXPECT_EQ(controller->GetCloudTrackString("shop"), "game_event_1_shop");
  ItemType8Config config;
  config.ItemID = "1005_8_1";
  config.Slot1 = std::vector<std::string>{"1002_1_2"};
  config.Receipts = {{"1008_9_73", {"1002_1_2"}, "1009_1_1"}};
  controller->ItemType8Configs = {config};
  EXPECT_EQ(controller->ListSlotItremType8Required("1005_8_1", 0), config.Slot1);
  // Slot numbers count from 0: number 0 reads Slot1, and the numbers with nothing set give an
  // empty list.
  EXPECT_TRUE(controller->ListSlotItremType8Required("1005_8_1", 1).empty());
  EXPECT_TRUE(controller->ListSlotItremType8Required("1005_8_1", 3).empty());
  EXPECT_EQ(controller->GetReceipts("1009_1_1").size(), 1u);
  EXPECT_TRUE(controller->GetReceipts("1008_9_73").empty()) << "recipes are found by what they finally yield";
}

}  // namespace
}  // namespace lumidell::eventtest
