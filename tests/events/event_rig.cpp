#include "tests/events/event_rig.h"

namespace lumidell::eventtest {

platform::Result<std::string> MapEventTexts::GetEventText(std::string_view name) {
  auto it = texts.find(std::string(name));
  // A name the map lacks gives a NotFound error that names it, not an empty text.
  if (it == texts.end()) return platform::Error{"no text " + std::string(name), platform::ErrorKind::NotFound};
  return it->second;
}

RecordingSave::RecordingSave(GameData& data) : data_(data) {}
platform::Status RecordingSave::SaveData(bool postData) {
  SavedView view;
  view.upload = postData;
  // Without a run the event fields keep their zeros; gold and gems are copied either way.
  if (const auto& event = data_.CurrentGameEvent) {
    view.doneTasks = event->DoneTasks;
    view.eventExp = event->EXP;
    view.eventLevel = event->Level;
    view.eventQueue = event->ListItemInQueue.size();
    view.eventID = event->EventID;
  }
  view.gold = data_.Gold;
  view.gem = data_.Gem;
  saves.push_back(view);
  return platform::Status::Ok();
}

void RecordingTracking::TaskTracking(const std::string& name, const std::string& value) {
  calls.push_back(name + " " + value);
}

bool RecordingScene::IsBoardBuilt() const { return built; }
void RecordingScene::DestroyItem(const ItemRef& iid) { calls.push_back("DestroyItem " + iid->ID.value_or("")); }
void RecordingScene::CheckItemOnBoardTaskSoon() { calls.push_back("CheckItemOnBoardTaskSoon"); }
void RecordingScene::InitInQueueItem() { calls.push_back("InitInQueueItem"); }
void RecordingScene::PlaySound(std::string_view name) { calls.push_back("sound " + std::string(name)); }
void RecordingScene::SetTextLevelEvent() { calls.push_back("SetTextLevelEvent"); }
void RecordingScene::ShowTaskReward(const GameTask& task) {
  calls.push_back("ShowTaskReward " + task.TaskID.value_or(""));
}

EventRig::EventRig() = default;
EventRig::~EventRig() = default;
EventDataServices EventRig::Services() {
  return EventDataServices{gameData, save, texts, clock, analytics, tracking, random, guids};
}
std::unique_ptr<GameEventDataController> EventRig::Make() {
  return std::make_unique<GameEventDataController>(Services(), translations);
}

}  // namespace lumidell::eventtest
