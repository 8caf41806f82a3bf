#pragma once
// The merge board's rules without a scene: what a move, merge, swap, tap, sale, unlock,
// speed-up, time skip or clock tick does to the board's records. The model works on the save's
// own lists (the board, the inventory, the reward queue, the first drops, the highest level per
// chain and the opening chest), so the save stays the one place where the board lives and
// nothing is copied back. Definitions, the game clock, the random source, the id source and the
// player's currencies are handed in; where the main board and an event board part ways the
// model asks its BoardPolicy.
//
// Every command answers an Outcome: what it spawned, removed, moved and changed, which sounds
// and effects go with it and what it grants, or the reason it was refused (then nothing
// changed). The board's scene components turn gestures into these commands and outcomes into
// animations. In debug and sanitizer builds every command ends with a check that each record is
// in one list once and no two board records share a cell.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/model/board_policy.h"
#include "core/data/ingame_item_data.h"
#include "core/data/init_item_ids.h"
#include "core/data/item_data_base.h"
#include "core/data/key_value.h"

namespace lumidell {

namespace platform {
class IGuidSource;
class IRandom;
}  // namespace platform

// The player's purse, as far as the board spends from it.
class IBoardAccount {
 public:
  virtual ~IBoardAccount() = default;
  virtual int Energy() const = 0;
  virtual void AddEnergy(int amount) = 0;
  virtual int Gems() const = 0;
  virtual void AddGems(int amount) = 0;
  virtual int Coins() const = 0;
  virtual void AddCoins(int amount) = 0;
};

// The save's lists the board edits in place. onBoard, inventory and queue are required.
struct BoardLists {
  std::vector<ItemRef>* onBoard = nullptr;
  std::vector<ItemRef>* inventory = nullptr;
  std::vector<ItemRef>* queue = nullptr;
  std::vector<KeyValue>* unlockItemLevel = nullptr;  // highest level per chain
  std::string* currentUnlockChest = nullptr;         // the opening chest's InstanceID or ""
};

struct BoardModelParts {
  BoardLists lists;
  std::function<std::shared_ptr<const ItemDataBase>(const std::string&)> definitions;
  std::function<double()> now;  // the game clock
  platform::IRandom* random = nullptr;
  platform::IGuidSource* guids = nullptr;
  IBoardAccount* account = nullptr;
  BoardPolicy* policy = nullptr;
};

enum class Refusal {
  kNone,
  kNoItem,       // no record at that cell (or no such record)
  kCannotMove,   // cobwebbed or sealed
  kCellTaken,    // a move onto an occupied cell
  kCannotMerge,  // not the same id, last level, or a status that does not merge
  kCannotSwap,   // the occupant stays put
  kNoFreeCell,   // the board is full
  kNoEnergy,
  kNoStock,      // an empty producer, a closed chest
  kNothingToDo,  // the item does nothing on a tap (or is not free)
  kInventoryFull,
  kNotInInventory,
  kQueueEmpty,
  kNotEnoughGems,
  kNotEnoughCoins,  // an undo after the sale's coins were spent
  kNothingToUndo,
  kNotSellable,
  kNotLocked,       // an unlock of an item that is neither bubbled nor cobwebbed
  kNoClock,         // a speed-up of an item without a running clock
  kAnotherOpening,  // a chest starts opening while another one is
  kNoAmount,        // a consumable whose level its table does not reach
};
const char* RefusalName(Refusal refusal);

enum class BoardEffect {
  kSpawn,        // arrived or made: the spawn effect
  kSpawnPop,     // the pop of a merge result, a changed item, an opened carton
  kUseTimeSkip,  // a time skip moved one of its clocks
  kClockFilled,  // a speed-up filled its clock
};

struct BoardEffectCue {
  ItemRef item;
  BoardEffect effect;
};

// Something a command pays out, which the presenter flies to its counter (the flyers add it).
struct BoardGrant {
  enum class Currency { kCoins, kEnergy, kGems, kExperience, kEventExperience };
  Currency currency;
  int amount = 0;
};

// What a second tap on the selected item is: a drop from a producer or from an opened chest,
// collecting a consumable, or nothing.
enum class BoardTap { kNothing, kProduce, kDropFromOpened, kCollect };

struct BoardOutcome {
  Refusal refusal = Refusal::kNone;
  bool ok() const { return refusal == Refusal::kNone; }

  // The command's main record: the merge result, the drop, the placed record, the moved item.
  ItemRef result;
  std::vector<ItemRef> spawned;  // new on the board, each with the record it flies from (below)
  std::vector<ItemRef> spawnedFrom;
  std::vector<ItemRef> removed;  // left the board (merged away, collected, stored, sold, changed)
  std::vector<ItemRef> moved;    // a new cell
  std::vector<ItemRef> changed;  // the same record, new status or stock
  std::vector<std::string> sounds;
  std::vector<BoardEffectCue> effects;
  std::vector<BoardGrant> grants;
  int timeSkipSeconds = 0;  // a collected time skip: every other clock user of the game moves on too
  // A video speed-up: the share of its period the moved clock shows now (1 or more: full).
  float clockShare = 0.0f;
  // What a tap was, also when it was refused (an empty producer shows its refill, a closed
  // chest does nothing).
  BoardTap tap = BoardTap::kNothing;
  // A record that did not fit on the board went to the reward queue.
  ItemRef queued;
  // Records that went to the reward queue (the ingredients of two merged containers).
  std::vector<ItemRef> queuedAll;
  // A filled recipe container matches a recipe: what it turns into ("" for none).
  std::string recipeTarget;
  // The container slot an ingredient went into; -1 for none.
  int containerSlot = -1;

  static BoardOutcome Refused(Refusal why) {
    BoardOutcome o;
    o.refusal = why;
    return o;
  }
};

class BoardModel {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kRows = 9;
  static constexpr double kBubbleSeconds = 60.0;
  static constexpr int kMaxBubbles = 5;
  static constexpr int kTimeSkipBubblePercent = 20;
  static constexpr const char* kExpiredBubbleID = "20_4_2";
  static constexpr const char* kTimeSkipBubbleID = "27_4_1";
  static constexpr const char* kUnknownItemID = "35_4_1";
  static constexpr const char* kMergeExpID = "36_4_1";
  static constexpr const char* kNoExpResultID = "36_4_5";
  static constexpr const char* kVanishID = "999_999_999";
  static constexpr int kExpLevel = 5;
  static constexpr int kInventoryCell = 999;

  explicit BoardModel(BoardModelParts parts);

  // --- what is where ------------------------------------------------------------------------
  const std::vector<ItemRef>& OnBoard() const { return *lists_.onBoard; }
  const std::vector<ItemRef>& Inventory() const { return *lists_.inventory; }
  const std::vector<ItemRef>& Queue() const { return *lists_.queue; }
  ItemRef At(Point cell) const;
  std::shared_ptr<const ItemDataBase> Definition(const ItemRef& record) const;
  std::shared_ptr<const ItemDataBase> Definition(const std::string& id) const;
  std::vector<Point> FreeCells() const;
  // The free cell nearest to `p` in the board's ring order; a random free cell when the ring
  // finds none; nullopt on a full board.
  std::optional<Point> NearestFreeCell(Point p) const;
  std::optional<Point> RandomFreeCell() const;
  int CountBubbles() const;
  static bool OnTheBoard(Point p) { return p.X >= 0 && p.X < kColumns && p.Y >= 0 && p.Y < kRows; }
  // Left, below, above, right: the cells a merge frees cartons in.
  static std::vector<Point> Orthogonal(Point p);
  // The eight surrounding cells, column by column: where automatic drops land.
  static std::vector<Point> Surrounding(Point p);
  bool IsMaxLevel(const ItemDataBase& d) const;
  // The item at `from` would merge with the one at `to`.
  bool CanMerge(Point from, Point to) const;
  // The price in gems of the speed-up that `record` would get now; 0 when it has no clock.
  int SpeedUpPrice(const ItemRef& record) const;
  int UnlockPrice(const ItemRef& record) const;

  // --- the player's commands ----------------------------------------------------------------
  // A drag ends over `to`: move onto a free cell, merge, or swap, in that order.
  BoardOutcome Drop(Point from, Point to);
  BoardOutcome Move(Point from, Point to);
  BoardOutcome Merge(Point from, Point to);
  BoardOutcome Swap(Point from, Point to);
  // The second tap on the selected item: produce, collect a consumable, drop from an open chest.
  // `settleUsedUp` and `applyTimeSkip` as for Produce and Collect.
  BoardOutcome Tap(Point at, bool settleUsedUp = true, bool applyTimeSkip = true);
  // One drop of the producer or open chest at `at` into the nearest free cell. A producer used
  // up by it vanishes or changes at once, unless `settleUsedUp` is false: the scene changes it
  // itself at the end of the frame.
  BoardOutcome Produce(Point at, bool settleUsedUp = true);
  // The consumable at `at` is collected: its amount is granted (the presenter's flyers pay
  // it). A time skip moves the board's clocks unless `applyTimeSkip` is false: then the scene
  // moves every clock user of the game, the board's among them.
  BoardOutcome Collect(Point at, bool applyTimeSkip = true);
  BoardOutcome StartOpening(Point at);
  BoardOutcome Store(Point at);
  // Onto a random free cell; the clocks, which stood still in the inventory, go on from where
  // they were.
  BoardOutcome TakeFromInventory(const ItemRef& record);
  // The given queue record (the head when none is given) onto a random free cell.
  BoardOutcome TakeFromQueue(const ItemRef& record = nullptr);
  // The given queue record onto the free cell `cell` (a tutorial's chosen cell).
  BoardOutcome TakeFromQueueTo(const ItemRef& record, Point cell);
  BoardOutcome Sell(Point at);
  BoardOutcome UndoSell();
  BoardOutcome Unlock(Point at);
  // For the price the player was shown, or the price of now.
  BoardOutcome SpeedUp(Point at, std::optional<int> price = std::nullopt);
  // The rewards of a watched video, for the record that was shown when it was asked for (on
  // the board or in the inventory), whatever became of it meanwhile: a gone record is refused.
  // The speed-up moves each empty stock clock on by a share of its period (the dearer the
  // speed-up, the smaller the share); the bubble reward frees the bubble.
  BoardOutcome VideoSpeedUp(const std::string& instanceID);
  BoardOutcome VideoBubble(const std::string& instanceID);
  static float VideoSpeedUpFactor(int speedUpCost);

  // --- recipe containers ----------------------------------------------------------------
  // The slot of the container `container` that takes `id`: the lowest free slot whose list
  // names it; -1 when none does, the record is no free container (a bubbled one takes
  // nothing) or its id has no recipe configuration. Gives a record without slots its three.
  int ContainerSlotFor(const ItemRef& container, const std::string& id) const;
  // The free item at `from` goes into the container at `to`: its id fills the container's
  // slot and its record leaves the board. `recipeTarget` names the recipe's target once every
  // slot in use is filled and the ingredients match one (the scene changes the container).
  BoardOutcome DropIntoContainer(Point from, Point to);
  // The target of the first recipe the container's filled slots match, slot by slot for as
  // many slots as the recipe lists; "" while a slot in use is empty or nothing matches.
  std::string RecipeTarget(const IngameItemData& container) const;
  // Takes the ingredient in `slot` of the container out as a fresh item onto a random free
  // cell, or into the reward queue on a full board.
  BoardOutcome TakeOutOfContainer(const ItemRef& container, int slot);

  // --- the clock's commands -----------------------------------------------------------------
  // Once per second of the game clock: bubbles expire, stocks recharge, chests open.
  BoardOutcome Tick();
  // Every clock of the board moves on by `seconds` (bubbles excepted), then a tick.
  BoardOutcome TimeSkip(int seconds);
  // Automatic droppers drop their stock into free neighbours.
  BoardOutcome AutoDrop();

  // --- one record's clocks (the scene's items tick one by one) ------------------------------
  // The bubble has lived its minute.
  bool BubbleExpired(const IngameItemData& record) const;
  // The stock part's recharge: a step producer by whole periods, a whole-refill producer once
  // empty, a timed item once its time is up. True when the record's stock changed (or, for an
  // open chest, is there to show).
  bool Recharge(const ItemRef& record);
  // The stock clock's tick: true when the stock changed. `clockShare` gets the part of the
  // period that has passed while an empty stock waits, or stays as it is.
  bool TickStock(const ItemRef& record, float* clockShare = nullptr);
  // The automatic clock's tick, the same way.
  bool TickAutomatic(const ItemRef& record, float* clockShare = nullptr);
  // Moves the record's clocks back by `seconds` (never a bubble's); true when one moved.
  bool SkipClocks(const ItemRef& record, int seconds);
  // One automatic dropper's drops into its free neighbours.
  BoardOutcome AutoDropFrom(const ItemRef& record);

  // --- the scene's state the rules depend on ------------------------------------------------
  // Items change into others (expired bubbles, used-up producers) only while the board is shown.
  void SetShown(bool shown) { shown_ = shown; }
  bool Shown() const { return shown_; }
  // A rewarded video for this bubble is playing: it does not expire meanwhile.
  void SetWatchingAds(const std::string& instanceID, bool watching);

  // The record leaves the board and a fresh free record of `id` takes its cell, at the end of
  // the board list (an expired bubble, a used-up producer, a finished recipe).
  BoardOutcome ChangeItem(const ItemRef& record, const std::string& id);
  // A record whose id has no definition becomes the gem item in its place (the log names the
  // old id); answers the replacement, or `record` itself when it has a definition.
  ItemRef ReplaceUnknown(const ItemRef& record);
  // Records the highest level reached in the id's chain.
  void RecordChainLevel(const std::string& id);

  // True when each record is in exactly one list, once, and every board record has a cell of
  // its own on the board. Checked after every command in debug and sanitizer builds.
  bool InvariantHolds(std::string* why = nullptr) const;

 private:
  struct Located {
    ItemRef record;
    std::shared_ptr<const ItemDataBase> def;
  };
  double Now() const { return now_ ? now_() : 0.0; }
  // The board's or the inventory's record with this InstanceID.
  ItemRef Find(const std::string& instanceID) const;
  BoardPolicy& policy() const { return *policy_; }
  ItemRef NewRecord(const std::string& id, Point cell);
  void Place(BoardOutcome& o, const ItemRef& record, const ItemRef& from);
  void RemoveFromBoard(const ItemRef& record);
  void SetOpening(const std::string& instanceID);
  // The record was the opening chest: no chest is opening any more.
  void ClearOpening(const ItemRef& record);
  // Replaces `record` by a fresh NONE record of `id` in the same cell and list position.
  ItemRef ChangeInto(BoardOutcome& o, const ItemRef& record, const std::string& id);
  void FillMergeStock(IngameItemData& result, const ItemDataBase& resultDef, const ItemDataBase& merged,
                      const IngameItemData& target, const IngameItemData& dragged);
  void FreeCartons(BoardOutcome& o, Point around);
  void MergeSpawns(BoardOutcome& o, const ItemRef& result, const ItemDataBase& resultDef);
  BoardOutcome ProduceFrom(const ItemRef& record, const ItemDataBase& def, bool settleUsedUp);
  BoardOutcome CollectFrom(const ItemRef& record, const ItemDataBase& def, bool applyTimeSkip);
  // The producer's stock is used up: it vanishes or changes as its definition says.
  void EndOfStock(BoardOutcome& o, const ItemRef& record, const ItemDataBase& def);
  bool Recharge(const ItemRef& record, const ItemDataBase& def);
  void AutoDropInto(BoardOutcome& o, const ItemRef& record, const ItemDataBase& def);
  void TickRecord(BoardOutcome& o, const ItemRef& record);
  BoardOutcome Checked(BoardOutcome o) const;

  BoardLists lists_;
  std::function<std::shared_ptr<const ItemDataBase>(const std::string&)> definitions_;
  std::function<double()> now_;
  platform::IRandom* random_;
  platform::IGuidSource* guids_;
  IBoardAccount* account_;
  BoardPolicy* policy_;
  bool shown_ = true;
  std::unordered_set<std::string> watchingAds_;
  // The last sale, until it is undone or another item is sold.
  ItemRef sold_;
  int soldPrice_ = 0;
};

}  // namespace lumidell
