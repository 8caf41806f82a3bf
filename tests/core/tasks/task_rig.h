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
  void TaskTracking(const std::string& name, const std::string& value) override;
  std::vector<std::string> calls;  // "ta_0_1_1 tastart"
};

class RecordingHooks final : public ITaskHooks {
 public:
  void SetUpShopButton() override;
  void ShowStarterPack() override;
  void SetUpBtnEvent() override;
  void OnOpenRateUs() override;
  void OnLoginClick() override;
  void SetDoneTaskFlag(std::string_view TaskID) override;
  void GetPlayerClassifyLevel() override;
  std::vector<std::string> calls;
};

// Calls wait until the test runs them.
class ManualDelayedCalls final : public IDelayedCall {
 public:
  void InvokeRealtime(const platform::Object&, double seconds, std::function<void()> callback) override;
  void RunAll();
  std::vector<std::pair<double, std::function<void()>>> pending;
};

// The data-level board, with every call written down: "DestroyItem 3_1_3".
class RecordingBoard final : public IMainBoard {
 public:
  explicit RecordingBoard(GameData& gameData, bool built);
  bool IsBuilt() const override;
  void DestroyItem(const ItemRef& iid) override;
  void RemoveIngameItemData(const ItemRef& iid) override;
  void CheckItemOnBoardTask() override;
  void InitInQueueItem() override;
  void EnableAllChestCanOpen(bool enable) override;
  DataLevelBoard inner;
  std::vector<std::string> calls;

 private:
  bool built_;
};

// What stays when the game restarts: the data folder, the clocks, the id and random sources,
// the texts and the recorders of what went out.
struct TaskRig : testing::DataControllerRig {
  explicit TaskRig(std::filesystem::path folder);
  ~TaskRig();

  DataControllerServices Services(ITaskEngine& onEngine, const platform::PartRegistry* onParts = nullptr);
  // A controller outside any world, on this rig's engine.
  std::unique_ptr<DataController> Make();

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

std::vector<KeyValue> KeyValues(Pairs pairs);

std::shared_ptr<GameTask> MakeTask(const std::string& id, Pairs requirements, Pairs conditions, int type = 1);

ItemRef PutOnBoard(DataController& data, platform::IGuidSource& guids, const std::string& id,
                   ITEM_STATUS status = ITEM_STATUS::NONE);

}  // namespace lumidell::tasktest
