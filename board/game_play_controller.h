#pragma once
// The main merge board of the home scene "GamePlay". It lives beside the room view: its board
// view is hidden while the player looks at the rooms and shown when the player opens the board.
// Whether or not the view is shown it ticks once a game-clock second: the merge hint, the
// periodic save and the regeneration of energy. The items are built from the save the first
// time the board opens; later openings only refresh them.

#include <memory>
#include <string>

#include "board/board_controller.h"
#include "core/time/timer.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/part_registry.h"

namespace lumidell {

class InfoDetailController;
class ListItemInfoPanelController;
class MainBoardLink;

class GamePlayController final : public BoardController, public ITimer {
 public:
  static constexpr int kEnergyPeriodSeconds = 120;
  static constexpr int kMaxEnergy = 100;
  // Periodic saves after which only a hidden board uploads.
  static constexpr int kLocalOnlyPeriods = 49;

  explicit GamePlayController(BoardServices services);
  ~GamePlayController() override;

  // The main board of the world; null before one starts and once it is being destroyed.
  static GamePlayController* Instance(const platform::World& world);

  platform::WeakRef<platform::GameObject> BtnInventory;
  platform::WeakRef<platform::GameObject> goBtnTask;
  platform::WeakRef<platform::GameObject> goInQueue;
  platform::WeakRef<platform::GameObject> goGamePlay;
  // The side panels of the board, which the board's items open.
  platform::WeakRef<InfoDetailController> infoDetail;
  platform::WeakRef<ListItemInfoPanelController> listItemInfo;
  int countPostData = 0;
  std::string BgMusic = "music_main";

  void InitGameBoard();
  void HideGameBoard();
  bool IsInGamePlay() const override;
  void InitInQueueItem() override;
  void OnShowInfo(const ItemRef& iid) override;
  void OnReShowInfo(const ItemRef& iid) override;
  void ShowLisItemByItemTypeID(const std::string& ITemID) override;
  std::string GetInitItemID(const std::string& RootID) override;
  using BoardController::SpawnItemController;
  IItem* SpawnItemController(const ItemRef& iid, IHolder& ih, platform::Vec3 spawnpos) override;
  void CheckCanMerge() override;
  void EnableAllChestCanOpen(bool enable);
  void DoPassvieTutorial();
  void CheckPassiveInventoryTutorial();
  bool CheckShowPassiveInventory() const;
  void RerangeIHChildIndex();
  // Regaining focus puts back every item a lost drag left hanging.
  void OnApplicationFocus(bool hasFocus);

  void OnTick() override;
  void OnAddTime(int) override {}

  // One tick of the energy refill on `data` (the player's one energy pool, which the event
  // boards share), with its countdown on `display` when there is one.
  static void RegenerateEnergy(DataController& data, IBoardDisplay* display, double now);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void PeriodicSave();
  void RegenerateEnergy();

  platform::KeptInstance<GamePlayController, platform::KeepRule::FirstWins> instance_;
  std::unique_ptr<MainBoardLink> link_;
};

}  // namespace lumidell
