#pragma once
// An event data controller on recording stand-ins: the texts by name, a manual game clock, a
// seeded random source, and a save that writes down what the records held when it was made.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_data.h"
#include "core/ports/task_tracking.h"
#include "core/ports/translations.h"
#include "events/event_data/game_event_data_controller.h"
#include "platform/base/guid.h"
#include "platform/base/random.h"
#include "tests/core/core_fakes.h"

namespace lumidell::eventtest {

class MapEventTexts final : public IEventTexts {
 public:
  platform::Result<std::string> GetEventText(std::string_view name) override;
  std::map<std::string, std::string> texts;
};

// What a save wrote of the records: enough to tell whether a finish and its rewards went out
// together.
struct SavedView {
  bool upload = false;
  std::vector<std::string> doneTasks;
  int eventExp = 0;
  int eventLevel = 0;
  std::size_t eventQueue = 0;
  int gold = 0;
  int gem = 0;
  int eventID = 0;
};

class RecordingSave final : public ISaveData {
 public:
  explicit RecordingSave(GameData& data);
  platform::Status SaveData(bool postData) override;
  std::vector<SavedView> saves;

 private:
  GameData& data_;
};

class RecordingTracking final : public ITaskTracking {
 public:
  void TaskTracking(const std::string& name, const std::string& value) override;
  std::vector<std::string> calls;
};

class RecordingScene final : public IEventScene {
 public:
  bool IsBoardBuilt() const override;
  void DestroyItem(const ItemRef& iid) override;
  void CheckItemOnBoardTaskSoon() override;
  void InitInQueueItem() override;
  void PlaySound(std::string_view name) override;
  void SetTextLevelEvent() override;
  void ShowTaskReward(const GameTask& task) override;
  bool built = true;
  std::vector<std::string> calls;
};

struct EventRig {
  EventRig();
  ~EventRig();
  EventDataServices Services();
  std::unique_ptr<GameEventDataController> Make();

  GameData gameData;
  RecordingSave save{gameData};
  MapEventTexts texts;
  testing::ManualGameClock clock;
  testing::RecordingGameAnalytics analytics;
  RecordingTracking tracking;
  platform::SeededRandom random{20261227};
  platform::SequentialGuidSource guids;
  KeyTranslations translations;
};

}  // namespace lumidell::eventtest
