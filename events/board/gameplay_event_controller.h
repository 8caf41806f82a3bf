#pragma once
// The merge board of the limited-time event's scene "GamePlayEvent": the board model on the
// running event's record (its board, queue, inventory list and first drops) with the event's
// rules (EventBoardPolicy) and definitions; the highest level per chain is kept in the main
// save. It is built as soon as the scene starts and ticks once a game-clock second for the whole
// visit: the merge hint, the periodic save (every period writes the file, however long the
// player stays) and the refill of the player's one energy pool.

#include <functional>
#include <memory>
#include <string>

#include "board/board_controller.h"
#include "core/time/timer.h"
#include "events/event_data/event_ports.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

class BaseEventDataController;
class InfoDetailController;
class ListItemInfoPanelController;

class GameplayEventController final : public BoardController, public ITimer, public IEventScene {
 public:
  // Answers the event being played when the board starts (the kept EventDataManager owns it,
  // so it outlives the board); null leaves the board empty. Without one the board plays
  // EnteredEvent.
  using EventSource = std::function<BaseEventDataController*()>;
  explicit GameplayEventController(BoardServices services, EventSource event = {});

  // The event the player entered (EventDataManager's current one); else the saved limited-time
  // run while it is running, which becomes the current one. Null without the manager or a run.
  static BaseEventDataController* EnteredEvent(platform::World& world);
  ~GameplayEventController() override;

  // The event board of the world; null before one starts and once it is being destroyed.
  static GameplayEventController* Instance(const platform::World& world);

  // The event being played; null before the board starts or when there is none.
  BaseEventDataController* Event() const { return event_; }

  // The side panels of the board, which its items open.
  platform::WeakRef<InfoDetailController> EventInfoDetailController;
  platform::WeakRef<lumidell::ListItemInfoPanelController> ListItemInfoPanelController;
  // Where the queue button stands when the display offers no anchor.
  platform::WeakRef<platform::GameObject> tfInQueue;
  platform::WeakRef<platform::GameObject> goInQueue;
  // The reward queue's button template; the catalogue's when none is set.
  TemplateRef pfInQueueItem;
  int countPostData = 0;
  std::string BgMusic = "music_event";

  void InitGameBoard();
  void InitInQueueItem() override;
  void OnShowInfo(const ItemRef& iid) override;
  void OnReShowInfo(const ItemRef& iid) override;
  void ShowLisItemByItemTypeID(const std::string& ITemID) override;
  // The chain list on the ids slot `slot` of the container `itemID` takes.
  void ShowListSlotItremRequired(const std::string& itemID, int slot);
  std::string GetInitItemID(const std::string& RootID) override;
  // Regaining focus puts back every item a lost drag left hanging.
  void OnApplicationFocus(bool hasFocus);

  void OnTick() override;
  void OnAddTime(int) override {}

  // --- IEventScene: what the event data asks of the board while the scene is shown ----------
  bool IsBoardBuilt() const override { return isInit; }
  void DestroyItem(const ItemRef& iid) override { BoardController::DestroyItem(iid); }
  void CheckItemOnBoardTaskSoon() override { CheckItemOnBoardTask(); }
  void PlaySound(std::string_view name) override { BoardController::PlaySound(std::string(name)); }
  // The display's half: its level text and the reward icons, answered by the event display
  // when it sets itself here (nothing is shown without one; the rewards are paid already).
  void SetTextLevelEvent() override {
    if (displayScene) displayScene->SetTextLevelEvent();
  }
  void ShowTaskReward(const GameTask& task) override {
    if (displayScene) displayScene->ShowTaskReward(task);
  }
  IEventScene* displayScene = nullptr;

 protected:
  void Start() override;
  void OnDestroy() override;
  std::unique_ptr<BoardPolicy> MakeBoardPolicy() override;
  std::shared_ptr<const ItemDataBase> ItemDefinition(const std::string& id) const override;

 private:
  void PeriodicSave();

  EventSource source_;
  BaseEventDataController* event_ = nullptr;
  platform::KeptInstance<GameplayEventController, platform::KeepRule::FirstWins> instance_;
};

}  // namespace lumidell
