/*
 * Implements the recorders and fixture builders behind the task tests. The recorders turn each
 * call into a line of text in the order received, and the recording board also passes removals on
 * to a data-level board, so the record really changes. Delayed calls are held back until RunAll.
 * The rig hands its own engine, random source and device to each controller it makes, so the rig
 * has to outlive them.
 */
#include "tests/core/tasks/task_rig.h"

#include <utility>

namespace lumidell::tasktest {

void RecordingTracking::TaskTracking(const std::string& name, const std::string& value) {
  calls.push_back(name + " " + value);
}

void RecordingHooks::SetUpShopButton() { calls.push_back("SetUpShopButton"); }
void RecordingHooks::ShowStarterPack() { calls.push_back("ShowStarterPack"); }
void RecordingHooks::SetUpBtnEvent() { calls.push_back("SetUpBtnEvent"); }
void RecordingHooks::OnOpenRateUs() { calls.push_back("OnOpenRateUs"); }
void RecordingHooks::OnLoginClick() { calls.push_back("OnLoginClick"); }
void RecordingHooks::SetDoneTaskFlag(std::string_view TaskID) { calls.push_back("flag " + std::string(TaskID)); }
void RecordingHooks::GetPlayerClassifyLevel() { calls.push_back("GetPlayerClassifyLevel"); }

// The delay is stored next to the callback but has no influence on when it runs.
void ManualDelayedCalls::InvokeRealtime(const platform::Object&, double seconds, std::function<void()> callback) {
  pending.emplace_back(seconds, std::move(callback));
}
// Runs what is pending in the order it was queued. The list is moved out first, so a callback that
// schedules another call adds to a fresh list without disturbing the loop, and the new call waits
// for the next RunAll.
void ManualDelayedCalls::RunAll() {
  auto calls = std::move(pending);
  // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
  pending.clear();
  for (auto& [seconds, callback] : calls) callback();
}

RecordingBoard::RecordingBoard(GameData& gameData, bool built) : inner(gameData), built_(built) {}
bool RecordingBoard::IsBuilt() const { return built_; }
void RecordingBoard::DestroyItem(const ItemRef& iid) {
  // Written down before the removal is passed on, so the log shows the call even if the inner
  // board does nothing with it.
  calls.push_back("DestroyItem " + iid->ID.value_or(""));
  inner.DestroyItem(iid);
}
void RecordingBoard::RemoveIngameItemData(const ItemRef& iid) {
  calls.push_back("RemoveIngameItemData " + iid->ID.value_or(""));
  inner.RemoveIngameItemData(iid);
}
void RecordingBoard::CheckItemOnBoardTask() { calls.push_back("CheckItemOnBoardTask"); }
void RecordingBoard::InitInQueueItem() { calls.push_back("InitInQueueItem"); }
void RecordingBoard::EnableAllChestCanOpen(bool enable) {
  calls.push_back(enable ? "EnableAllChestCanOpen(true)" : "EnableAllChestCanOpen(false)");
}

TaskRig::TaskRig(std::filesystem::path folder) : DataControllerRig(std::move(folder)) {}
TaskRig::~TaskRig() = default;

DataControllerServices TaskRig::Services(ITaskEngine& onEngine, const platform::PartRegistry* onParts) {
  return DataControllerRig::Services(onEngine, &random, &device, onParts);
}
// Each controller gets the same data folder, so making a second one on the same rig plays a
// restart of the game.
std::unique_ptr<DataController> TaskRig::Make() {
  return std::make_unique<DataController>(dataFolder, Services(engine));
}

std::vector<KeyValue> KeyValues(Pairs pairs) {
  std::vector<KeyValue> out;
  for (const auto& [key, value] : pairs) out.emplace_back(key, value);
  return out;
}

std::shared_ptr<GameTask> MakeTask(const std::string& id, Pairs requirements, Pairs conditions, int type) {
  auto task = std::make_shared<GameTask>();
  task->TaskID = id;
  task->TaskType = type;
  task->UnlockRequirements = KeyValues(requirements);
  task->CompleteCondition = KeyValues(conditions);
  task->FunitureID = "CH0_ROOM0_1_1";
  return task;
}

// Adds straight to the record without going through a board. The returned pointer is the object on
// the board, so a test can change its status afterwards. All items share the position 0,0.
ItemRef PutOnBoard(DataController& data, platform::IGuidSource& guids, const std::string& id, ITEM_STATUS status) {
  auto item = std::make_shared<IngameItemData>(id, std::make_shared<Point>(0, 0), guids);
  item->ITEM_STATUS = status;
  data.GetGameData().IIDOnBoard.push_back(item);
  return item;
}

}  // namespace lumidell::tasktest
