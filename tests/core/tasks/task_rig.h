#pragma once
// A data controller wired to the real task engine, with recording stand-ins for the board, the
// log server, the other parts' hooks and delayed calls; and small builders for task fixtures.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/data_controller.h"
#include "core/data/data_level_board.h"
#include "core/data/data_level_room_view.h"
#include "core/data/task_engine.h"
#include "core/ports/delayed_call.h"
#include "core/ports/main_board.h"
#include "core/ports/task_hooks.h"
#include "core/ports/task_tracking.h"
#include "platform/base/device_info.h"
#include "platform/base/random.h"
#include "tests/core/core_fakes.h"

namespace lumidell::tasktest {

class RecordingTracking final : public ITaskTracking {
 public:
  void TaskTracking(const std::string& name, const std::string& value) override { calls.push_back(name + " " + value); }
  std::vector<std::string> calls;  // "ta_0_1_1 tastart"
};

class RecordingHooks final : public ITaskHooks {
 public:
  void SetUpShopButton() override { calls.push_back("SetUpShopButton"); }
  void ShowStarterPack() override { calls.push_back("ShowStarterPack"); }
  void SetUpBtnEvent() override { calls.push_back("SetUpBtnEvent"); }
  void OnOpenRateUs() override { calls.push_back("OnOpenRateUs"); }
  void OnLoginClick() override { calls.push_back("OnLoginClick"); }
  void SetDoneTaskFlag(std::string_view TaskID) override { calls.push_back("flag " + std::string(TaskID)); }
  void GetPlayerClassifyLevel() override { calls.push_back("GetPlayerClassifyLevel"); }
  std::vector<std::string> calls;
};

// Calls wait until the test runs them.
class ManualDelayedCalls final : public IDelayedCall {
 public:
  void InvokeRealtime(const platform::Object&, double seconds, std::function<void()> callback) override {
    pending.emplace_back(seconds, std::move(callback));
  }
  void RunAll() {
    auto calls = std::move(pending);
    pending.clear();
    for (auto& [seconds, callback] : calls) callback();
  }
  std::vector<std::pair<double, std::function<void()>>> pending;
};

// The data-level board, with every call written down: "DestroyItem 3_1_3".
class RecordingBoard final : public IMainBoard {
 public:
  explicit RecordingBoard(GameData& gameData, bool built) : inner(gameData), built_(built) {}
  bool IsBuilt() const override { return built_; }
  void DestroyItem(const ItemRef& iid) override {
    calls.push_back("DestroyItem " + iid->ID.value_or(""));
    inner.DestroyItem(iid);
  }
  void RemoveIngameItemData(const ItemRef& iid) override {
    calls.push_back("RemoveIngameItemData " + iid->ID.value_or(""));
    inner.RemoveIngameItemData(iid);
  }
  void CheckItemOnBoardTask() override { calls.push_back("CheckItemOnBoardTask"); }
  void InitInQueueItem() override { calls.push_back("InitInQueueItem"); }
  void EnableAllChestCanOpen(bool enable) override {
    calls.push_back(enable ? "EnableAllChestCanOpen(true)" : "EnableAllChestCanOpen(false)");
  }
  DataLevelBoard inner;
  std::vector<std::string> calls;

 private:
  bool built_;
};

// What stays when the game restarts: the data folder, the clocks, the id and random sources,
// the texts and the recorders of what went out.
struct TaskRig : testing::DataControllerRig {
  explicit TaskRig(std::filesystem::path folder) : DataControllerRig(std::move(folder)) {}

  DataControllerServices Services(ITaskEngine& onEngine, const platform::PartRegistry* onParts = nullptr) {
    return DataControllerRig::Services(onEngine, &random, &device, onParts);
  }
  // A controller outside any world, on this rig's engine.
  std::unique_ptr<DataController> Make() {
    return std::make_unique<DataController>(dataFolder, Services(engine));
  }

  platform::SeededRandom random{20260101};
  platform::FakeDeviceInfo device;
  RecordingTracking tracking;
  RecordingHooks hooks;
  ManualDelayedCalls delayed;
  DataLevelRoomView roomView{texts, bundles};
  platform::PartPlug roomViewPlug = parts.PlugStandIn<IRoomView>(roomView);
  TaskEngine engine{TaskEngineServices{analytics, tracking, hooks, delayed}};
};

// Fixture builders: {"1", "0_1_1"} requirement pairs and {"3_1_3", "2"} conditions.
using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

inline std::vector<KeyValue> KeyValues(Pairs pairs) {
  std::vector<KeyValue> out;
  for (const auto& [key, value] : pairs) out.emplace_back(key, value);
  return out;
}

inline std::shared_ptr<GameTask> MakeTask(const std::string& id, Pairs requirements, Pairs conditions, int type = 1) {
  auto task = std::make_shared<GameTask>();
  task->TaskID = id;
  task->TaskType = type;
  task->UnlockRequirements = KeyValues(requirements);
  task->CompleteCondition = KeyValues(conditions);
  task->FunitureID = "CH0_ROOM0_1_1";
  return task;
}

inline ItemRef PutOnBoard(DataController& data, platform::IGuidSource& guids, const std::string& id,
                          ITEM_STATUS status = ITEM_STATUS::NONE) {
  auto item = std::make_shared<IngameItemData>(id, std::make_shared<Point>(0, 0), guids);
  item->ITEM_STATUS = status;
  data.GetGameData().IIDOnBoard.push_back(item);
  return item;
}

}  // namespace lumidell::tasktest
