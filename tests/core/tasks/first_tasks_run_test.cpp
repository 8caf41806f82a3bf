// A new player's first five tasks with the shipped content, finished on the data-level board the
// way the main display finishes them, with and without a restart of the game in between.

#include <gtest/gtest.h>

#include "core/data/save_file.h"
#include "core/services/world_delayed_call.h"
#include "platform/base/file_io.h"
#include "platform/engine/world.h"
#include "platform/json/writer.h"
#include "tests/core/tasks/task_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::tasktest {
namespace {

namespace fs = std::filesystem;

fs::path ShippedResources() {
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env != nullptr && *env != '\0') return env;
  return fs::path(__FILE__).parent_path() / "../../../resources";
}

void LoadShippedTexts(testing::MapConfigTexts& texts) {
  for (const auto& entry : fs::directory_iterator(ShippedResources())) {
    if (entry.path().extension() == ".json")
      texts.texts[entry.path().stem().string()] = testkit::ReadFile(entry.path());
  }
  ASSERT_TRUE(texts.texts.contains("Task_Data"));
  ASSERT_TRUE(texts.texts.contains("DecorateConfig"));
}

// One start of the game: a world of its own with the data controller on a kept object, the
// task engine and the data-level room view and board. The rig outlives it.
class GameRun {
 public:
  explicit GameRun(TaskRig& rig)
      : rig_(rig),
        delayed_(world_),
        roomView_(rig.texts, rig.bundles),
        roomViewPlug_(world_.parts().PlugStandIn<IRoomView>(roomView_)),
        engine_(TaskEngineServices{rig.analytics, rig.tracking, rig.hooks, delayed_}),
        data_(world_.CreateGameObject("DataController")
                  .AddComponent<DataController>(rig.dataFolder, rig.Services(engine_, &world_.parts()))),
        board_(data_.GetGameData()) {
    world_.Tick();
    data_.LoadData();
    boardPlug_ = world_.parts().Plug<IMainBoard>(board_);
  }

  // Puts what the top task asks for on the board, unlocks its furniture style as the room view
  // does when the handed-in items land, and finishes it.
  std::string FinishTopTask() {
    EXPECT_EQ(data_.ListGameCurrentTasks.size(), 1u);
    const auto task = data_.ListGameCurrentTasks.front();
    const std::string id = *task->TaskID;
    for (const KeyValue& condition : task->CompleteCondition) {
      for (int n = *condition.GetValueToInt(); n > 0; --n)
        EXPECT_NE(board_.PutItem(*condition.Key, rig_.guids), nullptr);
    }
    EXPECT_EQ(data_.IsCompleteTask(id), TaskEngine::kFinishable) << id;

    const std::string& furniture = *task->FunitureID;  // CH0_ROOM0_1_1: slot CH0_ROOM0_1, style 1
    const std::string slot = furniture.substr(0, furniture.rfind('_'));
    const int style = std::stoi(furniture.substr(furniture.rfind('_') + 1)) - 1;
    auto room = data_.GetInGameDecoRoom(slot.substr(0, slot.rfind('_')));
    EXPECT_NE(room, nullptr);
    if (room) {
      room->GetFurniture(slot)->UnlockStyle(style);
      EXPECT_TRUE(room->SetFurnitureStatus(slot, style, data_).ok());
    }

    EXPECT_TRUE(data_.OnFinishTask(*task).ok()) << id;
    clock_.Advance(0.1);
    world_.Tick();  // the board's task marks, a moment later
    return id;
  }

  DataController& data() { return data_; }

 private:
  TaskRig& rig_;
  platform::ManualClock clock_;
  platform::World world_{clock_};
  WorldDelayedCall delayed_;
  DataLevelRoomView roomView_;
  platform::PartPlug roomViewPlug_;
  TaskEngine engine_;
  DataController& data_;
  DataLevelBoard board_;
  platform::PartPlug boardPlug_;
};

std::string SavedText(const fs::path& folder) {
  GameData saved;
  auto bytes = platform::ReadFileBytes(folder / "data.dat");
  EXPECT_TRUE(bytes.ok());
  if (bytes) {
    EXPECT_TRUE(SaveFile::Decode(*bytes, saved).ok());
  }
  return platform::json::Write(saved);
}

// The five finished in a row; `restartAfter` of them, the game starts again on the same folder.
std::string PlayFirstFiveTasks(const fs::path& folder, int restartAfter) {
  TaskRig rig(folder);
  LoadShippedTexts(rig.texts);
  std::vector<std::string> finished;
  {
    GameRun run(rig);
    EXPECT_EQ(run.data().GetGameData().DoneTasks.size(), 0u);
    while (static_cast<int>(finished.size()) < restartAfter) finished.push_back(run.FinishTopTask());
  }
  {
    GameRun run(rig);
    while (finished.size() < 5) finished.push_back(run.FinishTopTask());
    EXPECT_EQ(run.data().GetGameData().DoneTasks, finished);
    EXPECT_EQ(run.data().GetGameData().CurrentTasks, std::vector<std::string>{"0_1_6"});
    auto room = run.data().GetInGameDecoRoom("CH0_ROOM0");
    EXPECT_EQ(room->GetFurnitureStatus("CH0_ROOM0_5"), 0);
    EXPECT_EQ(room->GetFurnitureStatus("CH0_ROOM0_6"), FurnitureData::kLocked);
  }
  EXPECT_EQ(finished, (std::vector<std::string>{"0_1_1", "0_1_2", "0_1_3", "0_1_4", "0_1_5"}));
  EXPECT_EQ(std::count(rig.tracking.calls.begin(), rig.tracking.calls.end(), "ta_0_1_5 tadone"), 1);
  EXPECT_EQ(std::count(rig.tracking.calls.begin(), rig.tracking.calls.end(), "ta_0_1_6 tastart"), 1);
  return SavedText(folder);
}

TEST(FirstTasksRunTest, RestartBetweenTasksEndsWithTheSameSave) {
  testkit::TempDir straight;
  testkit::TempDir restarted;
  const std::string withoutRestart = PlayFirstFiveTasks(straight.path(), 5);
  const std::string withRestart = PlayFirstFiveTasks(restarted.path(), 2);
  EXPECT_FALSE(withoutRestart.empty());
  EXPECT_EQ(withRestart, withoutRestart);
}

}  // namespace
}  // namespace lumidell::tasktest
