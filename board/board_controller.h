#pragma once
// The base of the two merge-board scene controllers (the main board and an event board). It
// holds the board model: the 7 x 9 slots, the live items on them, and the five lists of the save
// record it edits in place (never copies: a live item's record is the same object as its entry
// in IIDOnBoard). It answers the board's questions (which slot is at a cell, which cells are
// free, which item has a record), places new items, records the highest level per chain and
// picks the merge hint. It has no clock of its own: the derived board ticks it.
//
// Free cells are always computed from the records of IIDOnBoard, never from what the slots show.

#include <memory>
#include <string>
#include <vector>

#include "board/board_services.h"
#include "board/handle.h"
#include "board/iholder.h"
#include "board/iitem.h"
#include "board/model/board_model.h"
#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/ingame_item_data.h"
#include "core/data/init_item_ids.h"
#include "core/data/item_status.h"
#include "core/data/key_value.h"
#include "core/time/global_timer.h"
#include "core/tools/smart_pool.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

using ItemHandle = Handle<IItem>;
using HolderHandle = Handle<IHolder>;

class IBoardDisplay;

class BoardController : public platform::Component {
 public:
  static constexpr int MaxX = 7;
  static constexpr int MaxY = 9;
  static constexpr int CHECK_CAN_MERGE_TIME = 5;
  static constexpr int CHECK_CAN_SAVE_DATA_TIME = 10;

  explicit BoardController(BoardServices services);
  ~BoardController() override;

  // The managers are components of their own objects: each may go before the board does (a
  // scene being torn down), so the board holds them weakly and answers null once they are gone.
  DataController* data() const { return data_.get(); }
  GlobalTimer* gameClock() const { return clock_.get(); }
  ResourceHelper* resources() const { return resources_.get(); }
  hollern::tools::SmartPool* pool() const { return pool_.get(); }
  AudioController* audio() const { return audio_.get(); }
  platform::IRandom& random() const { return random_; }
  platform::IGuidSource& guids() const { return guids_; }
  ITaskNotification& taskPanel() const { return taskPanel_; }
  IBoardTutorial& tutorial() const { return tutorial_; }
  // The heads-up display of the board's scene; null when none is plugged.
  IBoardDisplay* Display() const;
  // "Now" on the game clock; 0 once the clock is gone.
  double Now() const;
  void PlaySound(const std::string& clip) const;

  // --- the bound lists of the save record (null until bound) --------------------------------
  std::vector<ItemRef>* IIDOnBoard = nullptr;
  std::vector<ItemRef>* ListItemInQueue = nullptr;
  std::vector<ItemRef>* IIDInInventory = nullptr;
  std::vector<KeyValue>* CurrentUnlockItemLevel = nullptr;
  std::vector<InitItemIDs>* ListInitItemIDs = nullptr;

  std::vector<int> IndexDefault;
  int CheckCanMergeTime = 10;
  int CheckCanSaveDataTime = 10;
  std::vector<HolderHandle> ItemHolders;
  std::vector<ItemHandle> ItemControllers;
  std::vector<ItemHandle> ItemDoCanMergeAnimation;
  platform::WeakRef<platform::GameObject> itemHoldersContain;
  TemplateRef pfIem;
  bool isInit = false;
  ItemHandle icCanMerge1;
  ItemHandle icCanMerge2;
  ItemHandle CurrentMoveItem;
  ItemHandle CurrentSelectedItem;

  bool GlobalMove() const { return _GlobalMove; }
  // False comes back to true by itself 0.5 s of real time later.
  void SetGlobalMove(bool value);

  // --- overridable --------------------------------------------------------------------------
  virtual void OnReShowInfo(const ItemRef& iid);
  virtual void OnShowInfo(const ItemRef& iid);
  virtual void ShowLisItemByItemTypeID(const std::string& ITemID);
  virtual void CheckCanMerge();
  // Puts the record's item on the slot; null when no item object could be made.
  virtual IItem* SpawnItemController(const ItemRef& iid, IHolder& ih, platform::Vec3 spawnpos);
  virtual bool IsInGamePlay() const { return true; }
  // The next scripted first drop of a producer root ("chain_type"); "" when there is none.
  virtual std::string GetInitItemID(const std::string& RootID);
  // Shows or refreshes the reward queue's button.
  virtual void InitInQueueItem() {}

  // The board's rules over the bound lists, for readers that plan on the board (the bot); null
  // until the lists are bound.
  const BoardModel* Model() const { return model_.get(); }
  BoardModel* MutableModel() { return model_.get(); }

  // --- binding and record lists -------------------------------------------------------------
  // Takes effect only until the first build; also makes the board's model over the lists.
  void InitInGameData(std::vector<ItemRef>& onBoard, std::vector<ItemRef>& inQueue, std::vector<ItemRef>& inInventory,
                      std::vector<KeyValue>& unlockItemLevel, std::vector<InitItemIDs>& initItemIDs);
  void AddIngameItemData(const ItemRef& iid);
  void RemoveIngameItemData(const ItemRef& iid);
  void RemoveItemController(const IItem* ic);
  void DestroyItem(const ItemRef& iid);

  // --- lookups ------------------------------------------------------------------------------
  IHolder* GetItemHolder(Point point) const;
  IItem* GetItemController(const std::string& instanceID) const;
  IItem* GetItemControllerByItemID(const std::string& ItemID) const;
  // Left, below, above, right.
  std::vector<IHolder*> GetNeighbor10Point(Point point) const;
  std::vector<IHolder*> GetNeighborsPoint(Point point) const;
  IHolder* GetEmptyItemHolderNearest(Point p) const;
  IHolder* GetRandomEmptyItemHolder() const;
  int CountBubbleItem() const;
  // The live items, in the order they were put on the board.
  std::vector<IItem*> LiveItems() const;
  // The free flat indices, ascending.
  std::vector<int> FreeIndices() const;

  // --- placing ------------------------------------------------------------------------------
  // "" places nothing.
  IItem* SpawnItemController(const std::string& ID, IHolder& ih, platform::Vec3 spawnpos, ITEM_STATUS itemStatus);

  // --- highest level per chain --------------------------------------------------------------
  void SetCurrentUnlockItemLevel(const std::string& ID);
  void SetCurrentUnlockItemLevel(int ID, int Value);
  int GetCurrentUnlockItemLevel(int ID) const;

  // --- hint and wiggles ---------------------------------------------------------------------
  void AddItemDoCanMergeAnimation(IItem* it);
  void KillCanMergeAnimation();
  void CheckKillCanMergeAnimation(const IItem* ic);
  void ReSetCanMerge(const IItem* ic);
  void CheckItemDoCanMergeAnimation();
  bool IsHintPair(const IItem* ic) const { return icCanMerge1.Is(ic) || icCanMerge2.Is(ic); }

  // --- other --------------------------------------------------------------------------------
  void CheckItemOnBoardTask();
  void CheckSubTypeDrop();
  void OnUseItemSpeedUp(int sec);
  void OnDeselectCurrentItem();

  // Where the pointer is in the world, for a dragged item (the board's camera).
  platform::Vec3 ScreenToWorldPoint(platform::Vec2 screen) const;
  // An item object left the scene without OnRemove (its scene went, it was destroyed): the
  // board forgets every reference to it.
  void ForgetItem(const IItem* item);

  // For the derived board's first build: collects the slots below itemHoldersContain, fills
  // IndexDefault and makes the live items from IIDOnBoard. A record that is off the board or on
  // a cell another record already holds goes to the nearest free cell; with none left it waits
  // in the reward queue, so no item is ever lost.
  void BuildBoardFromRecords();
  IItem* PlaceSavedItem(const ItemRef& iid, IHolder& ih);
  void CollectItemHolders();

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Where this board's rules differ from the main board's; the main board's by default.
  virtual std::unique_ptr<BoardPolicy> MakeBoardPolicy();
  // The definitions the board's rules use: the main game's by default.
  virtual std::shared_ptr<const ItemDataBase> ItemDefinition(const std::string& id) const;

 private:
  platform::Routine SubTypeDropSweep();
  class Account;
  static bool OnBoard(Point p) { return p.X >= 0 && p.X < MaxX && p.Y >= 0 && p.Y < MaxY; }

  platform::WeakRef<DataController> data_;
  platform::WeakRef<GlobalTimer> clock_;
  platform::WeakRef<ResourceHelper> resources_;
  platform::WeakRef<hollern::tools::SmartPool> pool_;
  platform::WeakRef<AudioController> audio_;
  platform::IRandom& random_;
  platform::IGuidSource& guids_;
  ITaskNotification& taskPanel_;
  IBoardTutorial& tutorial_;
  bool _GlobalMove = true;
  std::unique_ptr<Account> account_;
  std::unique_ptr<BoardPolicy> policy_;
  std::unique_ptr<BoardModel> model_;
};

}  // namespace lumidell
