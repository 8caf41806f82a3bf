// The task panel: row order, condition cells, level-gated room rows, counters and the finish
// hand-over.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

#include "board/display_item.h"
#include "core/app/table_translations.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/tasks/task_panel.h"
#include "platform/base/asset_store.h"
#include "platform/base/random.h"
#include "platform/bundle/bundle_file.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/decoration/panel_rig.h"
#include "tests/platform/bundle/bundle_test_files.h"
#include "tests/testkit/fake_http_client.h"

namespace lumidell {
namespace {

using tasktest::MakeTask;

// Without the variable the path is relative, so the tests then depend on the folder they are
// started from.
std::string Resources() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env ? env : "resources";
}

// Reads the controllers in the panel's own list order; the order on screen is a separate matter,
// which the sorting test compares with it.
std::vector<std::string> RowIds(const TaskPanelController& panel) {
  std::vector<std::string> ids;
  for (const auto& row : panel.taskItemControllers) ids.push_back(row->gameTask->TaskID.value_or(""));
  return ids;
}

bool Shown(const platform::WeakRef<platform::GameObject>& go) { return go && go->activeSelf(); }

TEST(TaskPanelTest, RowsSortByScoreKeepingListOrderAmongEquals) {
  testing::PanelRig rig;
  TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
  // A met condition is worth far more than a partial one: 3 of 3 gives 23 and 2 of 5 gives 2, so
  // task 0_1_3 scores 25, ahead of the 4 that 4 of 10 gives. Once everything is met, or nothing is
  // asked, the score is 999 whatever the counts.
  rig.SetTasks({MakeTask("0_1_1", {{"0", "0"}}, {{"3_1_1", "10"}}),                 // 4
                MakeTask("0_1_2", {{"0", "0"}}, {}),                                // 999
                MakeTask("0_1_3", {{"0", "0"}}, {{"4_1_1", "3"}, {"5_1_1", "5"}}),  // 23 + 2
                MakeTask("0_1_4", {{"0", "0"}}, {{"6_1_1", "1"}})},                 // 999
               {"0_1_1", "0_1_2", "0_1_3", "0_1_4"});
  rig.Put("3_1_1", 4);
  rig.Put("4_1_1", 3);
  rig.Put("5_1_1", 2);
  rig.Put("6_1_1", 1);
  panel.OnShow();
  // 0_1_2 and 0_1_4 tie at 999 and keep the order of the task list, so the sort has to be stable.
  EXPECT_EQ(RowIds(panel), (std::vector<std::string>{"0_1_2", "0_1_4", "0_1_3", "0_1_1"}));
  std::vector<int> status;
  for (const auto& row : panel.taskItemControllers) status.push_back(row->TaskStatus);
  EXPECT_EQ(status, (std::vector<int>{999, 999, 25, 4}));
  for (int i = 0; i < 4; ++i) {
    // The position is counted back from the last child, so other children ahead of the four rows
    // do not disturb the comparison.
    EXPECT_EQ(panel.TaskContent->GetChild(panel.TaskContent->childCount() - 4 + i),
              &panel.taskItemControllers[static_cast<std::size_t>(i)]->gameObject())
        << "the screen shows the list order";
  }
  EXPECT_TRUE(Shown(panel.taskItemControllers[0]->BtnFinish));
  EXPECT_FALSE(Shown(panel.taskItemControllers[2]->BtnFinish));
  EXPECT_TRUE(Shown(panel.Notification[0])) << "a finishable task lights the red dot";
  EXPECT_EQ(rig.hooks.Count("AcvitePassiveHand"), 0) << "only once the first task is done";
  // The tutorial hand depends on the finished tasks, so the same finishable row that gave no call
  // before gives one now.
  rig.game().DoneTasks = {"0_0_1", "0_1_1"};
  panel.CheckNotification();
  EXPECT_EQ(rig.hooks.Count("AcvitePassiveHand"), 1);
  rig.game().DoneTasks.clear();

  // A fill replaces every row; the red dot follows the fresh scores.
  rig.game().IIDOnBoard.clear();
  rig.SetTasks(rig.data->ListGameTasksData, {"0_1_1"});
  panel.SetUpData();
  // One frame lets the earlier rows leave the content object; the child count below is taken after
  // that.
  rig.loop.RunFrame();
  EXPECT_EQ(RowIds(panel), std::vector<std::string>{"0_1_1"});
  EXPECT_EQ(panel.TaskContent->childCount(), 1);
  EXPECT_FALSE(Shown(panel.Notification[0]));
}

TEST(TaskPanelTest, ConditionCellShowsCheckMarkExactlyWhenHaveReachesNeed) {
  struct Case {
    int have;
    bool check;
    std::string text;
  };
  // The need is always 2, so the cases lie above, at, just below and far below the limit. A
  // surplus is not cut down: three on the board read 3/2.
  for (const Case& c : {Case{3, true, "3/2"}, Case{2, true, "2/2"}, Case{1, false, "1/2"}, Case{0, false, "0/2"}}) {
    testing::PanelRig rig;
    TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
    auto task = MakeTask("0_1_1", {{"0", "0"}}, {{"3_1_2", "2"}});
    task->Rewards = tasktest::KeyValues({{"20_1_2", "15"}});
    rig.SetTasks({task}, {"0_1_1"});
    rig.Put("3_1_2", c.have);
    panel.SetUpData();
    TaskItemController& row = *panel.taskItemControllers.at(0);
    ASSERT_EQ(row.Content->childCount(), 1);
    auto* cell = row.Content->GetChild(0)->GetComponent<DisplayItem>();
    EXPECT_EQ(cell->SubObject->activeSelf(), c.check) << c.have;
    // The count's parent object and the check mark take turns, and just one of them shows. The
    // text is still written while its parent is hidden, which is why it can be checked in every
    // case.
    EXPECT_EQ(cell->txtText->gameObject().parent()->activeSelf(), !c.check) << c.have;
    EXPECT_EQ(cell->txtText->text(), c.text);
    auto* reward = row.RewardContent->GetChild(0)->GetComponent<DisplayItem>();
    EXPECT_EQ(reward->txtText->text(), "15") << "the reward's amount as written";
  }
}

// However many items and rewards a row carries, its cells stay inside their own places: no
// reward over an item's count, none under the row's button.
TEST(TaskPanelTest, ItemsRewardsAndTheButtonOfARowNeverOverlap) {
  // Two items stay fixed on the left while the rewards grow from one to four, so the row is tried
  // from its emptiest to its fullest.
  for (int rewards = 1; rewards <= 4; ++rewards) {
    SCOPED_TRACE(rewards);
    testing::PanelRig rig;
    TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
    auto task = MakeTask("0_1_1", {{"0", "0"}}, {{"3_1_2", "2"}, {"5_1_1", "1"}});
    const std::vector<KeyValue> all =
        tasktest::KeyValues({{"20_4_2", "1"}, {"36_4_2", "1"}, {"35_4_1", "1"}, {"22_4_2", "1"}});
    task->Rewards.assign(all.begin(), all.begin() + rewards);
    rig.SetTasks({task}, {"0_1_1"});
    rig.Put("3_1_2", 2);
    rig.Put("5_1_1", 1);
    panel.SetUpData();
    // The cells are measured after a frame, once the layout has had a chance to place them.
    rig.loop.RunFrame();
    TaskItemController& row = *panel.taskItemControllers.at(0);
    // The starting values lie far outside any canvas, so the first cell measured replaces them.
    double itemsRight = -1e9, rewardsLeft = 1e9, rewardsRight = -1e9;
    for (int i = 0; i < row.Content->childCount(); ++i) {
      const platform::Rect r = row.Content->GetChild(i)->WorldRect();
      itemsRight = std::max(itemsRight, r.x + r.width);
    }
    for (int i = 0; i < row.RewardContent->childCount(); ++i) {
      const platform::Rect r = row.RewardContent->GetChild(i)->WorldRect();
      rewardsLeft = std::min(rewardsLeft, r.x);
      rewardsRight = std::max(rewardsRight, r.x + r.width);
    }
    const platform::Rect button = row.BtnGo->WorldRect();
    EXPECT_LE(itemsRight, rewardsLeft) << "a reward over the second item";
    EXPECT_LE(rewardsRight, button.x) << "the last reward under the button";
  }
}

TEST(TaskPanelTest, RoomTaskRowsAreGatedByTheRequiredLevel) {
  struct Case {
    int level;
    bool boardOnScreen;
    bool finish;
    bool go;
    std::string text;
  };
  // Opened once, outside the loop, because each rig is given only a pointer to the store and the
  // store has to outlive them all.
  auto assets = platform::OpenAssetStore(Resources());
  ASSERT_TRUE(assets.ok()) << assets.message();
  // The go button needs two things: the level is still too low and the board is not already on
  // screen. From level 8 on the finish button takes its place, whichever screen is showing.
  for (const Case& c : {Case{7, false, false, true, "Reach level 8 to open the next room."},
                        Case{7, true, false, false, "Reach level 8 to open the next room."},
                        Case{8, false, true, false, "Everything is ready to open a new room!"},
                        Case{9, true, true, false, "Everything is ready to open a new room!"}}) {
    testing::PanelRig rig;
    rig.world.services().Set<platform::IAssetSource>(&assets.value());
    TableTranslations english(assets.value());
    // Plugged in before the panel is built, so the rows read the real English sentences. It is
    // declared after the translations it refers to and so is destroyed before them.
    platform::PartPlug texts = rig.world.parts().Plug<ITranslations>(english);
    TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
    // The two level conditions are 3 and 8, and the higher one decides: level 7 meets the first
    // but still reads "Reach level 8", while level 8 finishes.
    auto task = MakeTask("0_4_1", {{"2", "3"}, {"2", "8"}}, {}, 4);
    task->NewRoomID = "CH0_ROOM1";
    rig.SetTasks({task}, {"0_4_1"});
    rig.game().Level = c.level;
    rig.hooks.inGamePlay = c.boardOnScreen;
    panel.SetUpData();
    TaskItemController& row = *panel.taskItemControllers.at(0);
    EXPECT_TRUE(Shown(row.goType4_5));
    EXPECT_FALSE(Shown(row.goType1));
    EXPECT_EQ(Shown(row.BtnFinish), c.finish) << c.level;
    EXPECT_EQ(Shown(row.BtnGo), c.go) << c.level;
    EXPECT_EQ(row.txtTaskDes->text(), c.text);
    // A room task has no partial score. It holds 999 when ready and 0 otherwise, so level 7 of 8
    // counts no more than level 1 would.
    EXPECT_EQ(row.TaskStatus, c.finish ? 999 : 0);
    rig.world.services().Remove<platform::IAssetSource>();
  }
}

TEST(TaskPanelTest, CountersAndHousePercentages) {
  testing::PanelRig rig;
  TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
  // The first number of a task ID selects the house, so house 0 has three tasks and house 1 has
  // one. The counter runs over all four, the percentages over each house alone.
  rig.SetTasks({MakeTask("0_1_1", {{"0", "0"}}, {}), MakeTask("0_1_2", {{"1", "0_1_1"}}, {}),
                MakeTask("0_1_3", {{"1", "0_1_2"}}, {}), MakeTask("1_1_1", {{"1", "0_1_3"}}, {})},
               {"0_1_2"});
  rig.game().DoneTasks = {"0_1_1"};
  rig.game().Level = 4;
  panel.SetUpData();
  EXPECT_EQ(panel.txtLevel->text(), "4");
  EXPECT_EQ(panel.txtTaskComplete->text(), "1/4");
  // One of three tasks done is 33.3, shown as 33%. The bar keeps the exact fraction: a full width
  // of 115 gives 115 / 3, about 38.33.
  EXPECT_EQ(panel.taskPercent[0]->text(), "33%");
  EXPECT_NEAR(panel.tasksProgressBar[0]->sizeDelta().x, 115.0 / 3.0, 1e-3);
  EXPECT_EQ(panel.tasksProgressBar[0]->sizeDelta().y, 24.0);
  EXPECT_EQ(panel.taskPercent[1]->text(), "0%");
  EXPECT_EQ(panel.tasksProgressBar[1]->sizeDelta().x, 0.0);
}

TEST(TaskPanelTest, FinishHandsTheTaskToTheDisplayAndClosesGoLeavesForTheBoard) {
  testing::PanelRig rig;
  TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
  rig.SetTasks({MakeTask("0_1_1", {{"0", "0"}}, {}), MakeTask("0_1_2", {{"0", "0"}}, {{"3_1_1", "1"}})},
               {"0_1_1", "0_1_2"});
  // Without the room on screen the second row would have no reason to offer its go button.
  rig.hooks.roomOnScreen = true;
  panel.OnShow();
  TaskItemController& first = *panel.taskItemControllers.at(0);
  TaskItemController& second = *panel.taskItemControllers.at(1);
  EXPECT_FALSE(Shown(first.BtnGo)) << "a finishable row offers no go button";
  EXPECT_TRUE(Shown(second.BtnGo)) << "the room is on screen";
  // The panel only passes the task on, and does so at once; its own closing takes the 0.2 seconds
  // that follow.
  first.OnBtnFinishClick();
  EXPECT_EQ(rig.hooks.calls.back(), "OnFinishTask 0_1_1");
  rig.loop.RunFor(0.2);
  EXPECT_FALSE(panel.gameObject().activeSelf());
  panel.OnShow();
  // The row is taken from the list again, because showing the panel fills it anew and the
  // reference held from before may name a removed row.
  panel.taskItemControllers.at(1)->OnBtnGoClick();
  EXPECT_EQ(rig.hooks.Count("OnBtnPlayClick"), 1);
  rig.loop.RunFor(0.2);
  EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST(TaskPanelTest, LoginPromptSaysSignInIsUnavailableAndOnlyLoginTypeOneCountsAsLoggedIn) {
  // Type 3 is another nonzero value, so a plain test for "not zero" would wrongly treat it as
  // logged in.
  for (int loginType : {0, 1, 3}) {
    testing::PanelRig rig;
    rig.tasks.preferences.SetInt(DataController::kLoginTypeKey, loginType);
    TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
    panel.OnShow();
    EXPECT_EQ(Shown(panel.btnLogin), loginType != 1) << loginType;
    EXPECT_EQ(Shown(panel.btnLogOut), loginType == 1) << loginType;
    // Called for every login type, even where the button is hidden: the notice must appear without
    // regard to the stored type.
    panel.OnLoginClick();
    EXPECT_TRUE(Shown(panel.goSignInUnavailable));
  }
}

}  // namespace
}  // namespace lumidell

namespace lumidell {
namespace {

TEST(TaskPanelTest, ARoomPictureLoadedAfterALaterFillReachesOnlyTheNewRowAndIsFetchedOnce) {
  testing::PanelRig rig;
  testkit::FakeHttpClient http;
  platform::SeededRandom random{3};
  BundlewickSettings settings;
  settings.packagedFolder = rig.dir.path() / "app";
  settings.dataFolder = rig.dir.path();
  settings.forceDownloadFolder = "http://127.0.0.1:9/Android/";
  settings.allowLoopbackHttp = true;
  settings.probeUrl = "http://127.0.0.1:9/online.txt";
  settings.wellKnownUrls = {settings.probeUrl, settings.probeUrl};
  http.replies[settings.probeUrl] = {.status = 200, .body = "online"};
  platform::BundleWriter writer("room_0_1");
  // The sprite is named after the task's furniture ID with _ICON added, which is the name the
  // row's picture is found by.
  ASSERT_TRUE(writer.AddSprite("CH0_ROOM1_1_1_ICON", testing_bundles::FakePng(30, 20), 0.5, 0.5).ok());
  const std::string bundle = writer.Finish().value();
  // The reply is stored under the folder plus the bundle name, the same address whose requests are
  // counted at the end.
  http.replies[settings.forceDownloadFolder + "room_0_1"] = {.status = 200, .body = bundle};
  Bundlewick& bundles =
      rig.world.CreateGameObject("Bundlewick")
          .AddComponent<Bundlewick>(
              settings, BundlewickServices{.preferences = rig.tasks.preferences, .http = http, .random = random});
  rig.loop.RunFrame();
  bundles.ApplyVersionsText(R"({"bundles":[{"bundleName":"room_0_1","version":1,"crc":)" +
                            std::to_string(platform::Crc32(bundle)) + "}]}");
  bundles.hasInternet = true;

  TaskPanelController& panel = BuildTaskPanel(*rig.canvas);
  auto task = MakeTask("0_1_1", {{"0", "0"}}, {{"3_1_1", "1"}});
  task->FunitureID = "CH0_ROOM1_1_1";
  rig.SetTasks({task}, {"0_1_1"});
  panel.SetUpData();
  // Weak references let the test look at the old row after the second fill may have destroyed it.
  // The icon is held separately, since it can't be reached through a row that is gone.
  platform::WeakRef<TaskItemController> old = panel.taskItemControllers.at(0);
  platform::WeakRef<platform::GameObject> oldIcon = old->RoomIcon->gameObject();
  // No frame runs between the two fills, so the first request is still open when the second row
  // asks for the same picture.
  panel.SetUpData();  // before the download has answered
  TaskItemController& fresh = *panel.taskItemControllers.at(0);
  // At most 120 frames, so a picture that never arrives fails the checks below and does not hang
  // the test.
  for (int i = 0; i < 120 && !fresh.RoomIcon->gameObject().activeSelf(); ++i) rig.loop.RunFrame();
  EXPECT_TRUE(fresh.RoomIcon->gameObject().activeSelf());
  EXPECT_TRUE(fresh.RoomIcon->sprite().has_value());
  // Either outcome is right: the old icon is destroyed, or it still exists but was never switched
  // on by the late answer.
  EXPECT_TRUE(!oldIcon || !oldIcon->activeSelf()) << "the cleared row is not touched";
  EXPECT_EQ(http.requests[settings.forceDownloadFolder + "room_0_1"], 1) << "one download for both fills";
}

}  // namespace
}  // namespace lumidell
