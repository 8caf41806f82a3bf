/*
 * Applies the player's commands and the passing of time to the item records on the board, in the
 * inventory and in the reward queue. A command looks up the record and its definition, refuses
 * with a reason when a rule fails, and otherwise edits the shared lists and reports the result in
 * a BoardOutcome. Rules that differ between boards are asked of the policy; prices and energy go
 * through the account. Small helpers place, remove and replace records and keep the opening chest
 * and the best level of each chain in step. Checked then tests the lists in checking builds.
 */
#include "board/model/board_model.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "core/data/board_state.h"
#include "core/data/game_rules.h"
#include "core/data/number_text.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace lumidell {

using platform::Log;

namespace {

// Debug builds and sanitizer builds check the board after every command.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define LUMIDELL_BOARD_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Clang reports its sanitizers through __has_feature, while GCC defines this macro instead, so
// both ways are asked.
#define LUMIDELL_BOARD_SANITIZED 1
#endif
#if !defined(NDEBUG) || defined(LUMIDELL_BOARD_SANITIZED)
constexpr bool kCheckInvariant = true;
#else
constexpr bool kCheckInvariant = false;
#endif

// A null record or one without a Point matches no cell, so lookups built on this need no check of
// their own.
bool SameCell(const ItemRef& r, Point p) { return r && r->Point && *r->Point == p; }

// Levels count from 1 and the table from 0, so level 3 reads index 2. Level 0 or a level past the
// end gives nullopt, which CollectFrom turns into a refusal before the item is used up.
template <std::size_t N>
std::optional<int> AmountAtLevel(const std::array<int, N>& table, int level) {
  if (level < 1 || level > static_cast<int>(N)) return std::nullopt;
  return table[static_cast<std::size_t>(level - 1)];
}

// Absent or unreadable text counts as 0, so a chain entry with a broken value is overwritten by
// the first positive level reached.
int TextAsInt(const std::optional<std::string>& text) {
  if (!text) return 0;
  auto value = ParseIntText(std::string_view(*text));
  return value.ok() ? *value : 0;
}

}  // namespace

const char* RefusalName(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNone: return "none";
    case Refusal::kNoItem: return "no item there";
    case Refusal::kCannotMove: return "the item cannot move";
    case Refusal::kCellTaken: return "the cell is taken";
    case Refusal::kCannotMerge: return "the items do not merge";
    case Refusal::kCannotSwap: return "the occupant stays put";
    case Refusal::kNoFreeCell: return "the board is full";
    case Refusal::kNoEnergy: return "no energy";
    case Refusal::kNoStock: return "nothing to drop";
    case Refusal::kNothingToDo: return "the item does nothing";
    case Refusal::kInventoryFull: return "the inventory is full";
    case Refusal::kNotInInventory: return "not in the inventory";
    case Refusal::kQueueEmpty: return "the queue is empty";
    case Refusal::kNotEnoughGems: return "not enough gems";
    case Refusal::kNotEnoughCoins: return "not enough coins";
    case Refusal::kNothingToUndo: return "nothing to undo";
    case Refusal::kNotSellable: return "not for sale";
    case Refusal::kNotLocked: return "not locked";
    case Refusal::kNoClock: return "no clock to speed up";
    case Refusal::kAnotherOpening: return "another chest is opening";
    case Refusal::kNoAmount: return "no amount for that level";
  }
  // Reached only by a value outside the listed cases. Leaving out a default label lets a
  // compiler's switch warning point at an enumerator that was added without a text.
  return "?";
}

// Asking uses the answer up: the front id is erased from the shared list, so call this only when a
// drop will surely follow. A nextFirstDrop callback takes precedence over the list. An empty
// string means nothing is scripted, and ProduceFrom then picks the drop at random.
std::string MainBoardPolicy::NextFirstDrop(const std::string& root) {
  if (facts_.nextFirstDrop) return facts_.nextFirstDrop(root);
  if (!facts_.initItemIDs) return "";
  for (InitItemIDs& entry : *facts_.initItemIDs) {
    if (entry.ItemIDRoots != root) continue;
    if (entry.DropIDs.empty()) return "";
    std::string id = entry.DropIDs.front();
    entry.DropIDs.erase(entry.DropIDs.begin());
    return id;
  }
  return "";
}

// The fallback is static because a reference is returned; a local object would be gone before the
// caller could read it.
const DoubleBubbleConfig& MainBoardPolicy::BubbleConfig() const {
  static const DoubleBubbleConfig kNone;
  return facts_.bubbles ? *facts_.bubbles : kNone;
}

BoardModel::BoardModel(BoardModelParts parts)
    : lists_(parts.lists),
      definitions_(std::move(parts.definitions)),
      now_(std::move(parts.now)),
      random_(parts.random),
      guids_(parts.guids),
      account_(parts.account),
      policy_(parts.policy) {
  // These parts are used without a null check later on. The chain levels and the opening chest are
  // left out of the test because they may be absent, and their users check for that.
  assert(lists_.onBoard && lists_.inventory && lists_.queue && random_ && guids_ && account_ && policy_);
}

// --- lookups ------------------------------------------------------------------------------

ItemRef BoardModel::At(Point cell) const {
  // The first match is returned, which is enough because the invariant allows one record per cell.
  // Merge breaks that for a moment, so it makes no cell lookup until the target is gone.
  for (const ItemRef& r : *lists_.onBoard) {
    if (SameCell(r, cell)) return r;
  }
  return nullptr;
}

// Without a lookup function nothing has a definition, and commands that need one refuse.
std::shared_ptr<const ItemDataBase> BoardModel::Definition(const std::string& id) const {
  return definitions_ ? definitions_(id) : nullptr;
}

std::shared_ptr<const ItemDataBase> BoardModel::Definition(const ItemRef& record) const {
  return record && record->ID ? Definition(*record->ID) : nullptr;
}

std::vector<Point> BoardModel::FreeCells() const {
  // Marks the taken cells first and then walks the indexes, so the result is in index order. This
  // relies on Point(i) being the reverse of ToArrayIndex. Records without a Point or off the board
  // take no cell.
  std::array<bool, kColumns * kRows> taken{};
  for (const ItemRef& r : *lists_.onBoard) {
    if (r && r->Point && OnTheBoard(*r->Point)) taken[static_cast<std::size_t>(r->Point->ToArrayIndex())] = true;
  }
  std::vector<Point> free;
  for (int i = 0; i < kColumns * kRows; ++i) {
    if (!taken[static_cast<std::size_t>(i)]) free.emplace_back(i);
  }
  return free;
}

std::optional<Point> BoardModel::RandomFreeCell() const {
  const std::vector<Point> free = FreeCells();
  if (free.empty()) return std::nullopt;
  const int n = static_cast<int>(free.size());
  // The clamp keeps the index valid even if the random source returns the upper bound: with 5 free
  // cells a draw of 5 becomes 4.
  return free[static_cast<std::size_t>(std::clamp(random_->Range(0, n), 0, n - 1))];
}

// Searches square rings around p, growing by one cell each time, and returns the first free cell
// it meets. From (2,2) the first ring is tried as (3,2), (3,3), (2,3), (1,3), (1,2), (1,1), (2,1),
// (3,1). The order is fixed, so equal boards give equal results. Cells outside the board are
// passed over by isFree.
std::optional<Point> BoardModel::NearestFreeCell(Point p) const {
  const std::vector<Point> freeList = FreeCells();
  if (freeList.empty()) return std::nullopt;
  std::array<bool, kColumns * kRows> free{};
  for (Point c : freeList) free[static_cast<std::size_t>(c.ToArrayIndex())] = true;
  auto isFree = [&](Point c) { return OnTheBoard(c) && free[static_cast<std::size_t>(c.ToArrayIndex())]; };
  // The largest distance from p to a board edge, so that for a cell on the board the last ring
  // reaches the far corner. Corner cells are tested by two sides of a ring, which costs a little
  // time but changes nothing.
  const int rings = std::max({p.X, kColumns - p.X, p.Y, kRows - p.Y});
  for (int i = 1; i <= rings; ++i) {
    // Right column upwards from the row, the top row leftwards, the left column downwards, the
    // bottom row rightwards, the right column up to the row.
    for (int k = 0; k <= i; ++k) {
      if (isFree({p.X + i, p.Y + k})) return Point(p.X + i, p.Y + k);
    }
    for (int k = 0; k <= 2 * i; ++k) {
      if (isFree({p.X + i - k, p.Y + i})) return Point(p.X + i - k, p.Y + i);
    }
    for (int k = 0; k <= 2 * i; ++k) {
      if (isFree({p.X - i, p.Y + i - k})) return Point(p.X - i, p.Y + i - k);
    }
    for (int k = 0; k <= 2 * i; ++k) {
      if (isFree({p.X - i + k, p.Y - i})) return Point(p.X - i + k, p.Y - i);
    }
    for (int k = 0; k <= i; ++k) {
      if (isFree({p.X + i, p.Y - i + k})) return Point(p.X + i, p.Y - i + k);
    }
  }
  // The rings start at distance 1 and never test p itself. If p is the last free cell, this is
  // where it is found.
  return RandomFreeCell();
}

int BoardModel::CountBubbles() const {
  return static_cast<int>(std::count_if(lists_.onBoard->begin(), lists_.onBoard->end(), [](const ItemRef& r) {
    return r && r->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE;
  }));
}

// Cells over the edge are left out, so a corner has two neighbours. Diagonals do not count here:
// FreeCartons spreads through touching sides only.
std::vector<Point> BoardModel::Orthogonal(Point p) {
  std::vector<Point> out;
  for (Point c : {Point(p.X - 1, p.Y), Point(p.X, p.Y - 1), Point(p.X, p.Y + 1), Point(p.X + 1, p.Y)}) {
    if (OnTheBoard(c)) out.push_back(c);
  }
  return out;
}

// All eight neighbours that lie on the board, column by column from the left, each from its lower
// y upwards. AutoDropInto fills free cells in this order, so changing it changes where automatic
// drops land.
std::vector<Point> BoardModel::Surrounding(Point p) {
  std::vector<Point> out;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if ((dx != 0 || dy != 0) && OnTheBoard({p.X + dx, p.Y + dy})) out.emplace_back(p.X + dx, p.Y + dy);
    }
  }
  return out;
}

// A missing, empty or "0" MergeID each mean that no next level exists. Merge reads MergeID without
// testing it again and depends on this answer.
bool BoardModel::IsMaxLevel(const ItemDataBase& d) const {
  return !d.MergeID || d.MergeID->empty() || *d.MergeID == "0";
}

bool BoardModel::CanMerge(Point from, Point to) const {
  const ItemRef dragged = At(from);
  const ItemRef target = At(to);
  // Both ids must be equal and present. The test for the same record matters when from and to are
  // one cell, since an item would otherwise merge with itself.
  if (!dragged || !target || dragged == target || !dragged->ID || dragged->ID != target->ID) return false;
  const auto def = Definition(dragged);
  if (!def || IsMaxLevel(*def)) return false;
  // The dragged item is free or bubbled (it moves); a bubble never merges.
  if (dragged->ITEM_STATUS != ITEM_STATUS::NONE || !dragged->CanMove()) return false;
  return policy().CanMergeOnto(target->ITEM_STATUS);
}

// The gem price falls in step with the time left. With a period of 3600 seconds, 900 of them gone
// and a SpeedUpCost of 40, it is 2700 * 40 / 3600 = 30. A result of 0 means that no clock is
// waiting; a running one costs at least 1.
int BoardModel::SpeedUpPrice(const ItemRef& record) const {
  const auto d = Definition(record);
  if (!record || !d) return 0;
  auto price = [&](double stamp, int period) {
    if (period <= 0) return 1;
    const double p = std::trunc((period - (Now() - stamp)) * d->SpeedUpCost / period);
    // Written as a negated comparison so that a value that is not a number also ends at 1. The
    // test after it keeps the conversion to int in range, for example when a stamp lies far in the
    // future.
    if (!(p >= 1.0)) return 1;
    if (p > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(p);
  };
  const ItemKind kind = d->Kind();
  // The clocks are looked at in turn and a later match replaces the earlier price; prices are not
  // added up. SpeedUp fills every waiting stock for this single price.
  int cost = 0;
  if (kind.IsTimed() && record->UnlockStart == 1) cost = price(record->DropItemTimeStamp, d->StackRecharge);
  if (kind.IsStepProducer() && record->CurrentItemCandrop == 0)
    cost = price(record->DropItemTimeStamp, d->StackRecharge);
  if (d->SubType == 1 && record->CurrentSubTypeItemCandrop == 0) {
    cost = price(record->SubTypeDropTimeStamp, d->SubTypeRecharge);
  }
  return cost;
}

// The division is in whole numbers and comes before the multiplication. A Cost of 60 gives 60 / 25
// = 2, so a bubble costs 2 gems and a cobweb 2 * 7 = 14. A Cost below 25 gives 0, which is raised
// to 1.
int BoardModel::UnlockPrice(const ItemRef& record) const {
  const auto d = Definition(record);
  if (!record || !d) return 0;
  if (record->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) return std::max(d->Cost / 25, 1);
  if (record->ITEM_STATUS == ITEM_STATUS::COBWEBBED) return std::max((d->Cost / 25) * 7, 1);
  return 0;
}

// --- records ------------------------------------------------------------------------------

ItemRef BoardModel::NewRecord(const std::string& id, Point cell) {
  // The record belongs to no list yet. It gets a Point object of its own, so that two records
  // never share one.
  return std::make_shared<IngameItemData>(id, std::make_shared<Point>(cell), *guids_);
}

// Keeps the highest level reached in each chain. For "12_3_5" the chain is 12 and the level 5: a
// stored 4 becomes 5, a stored 7 stays, and a chain not seen before gets a new entry. Ids with
// fewer than two underscores or with unreadable numbers are ignored, as is the call when no list
// was supplied.
void BoardModel::RecordChainLevel(const std::string& id) {
  if (!lists_.unlockItemLevel) return;
  // The chain and the level are read; the type between them is not.
  const auto first = id.find('_');
  const auto second = first == std::string::npos ? std::string::npos : id.find('_', first + 1);
  if (second == std::string::npos) return;
  const auto third = id.find('_', second + 1);
  auto chain = ParseIntText(std::string_view(id).substr(0, first));
  auto level =
      ParseIntText(std::string_view(id).substr(second + 1, third == std::string::npos ? third : third - second - 1));
  if (!chain.ok() || !level.ok()) return;
  for (KeyValue& entry : *lists_.unlockItemLevel) {
    if (!entry.Key || TextAsInt(entry.Key) != *chain) continue;
    if (TextAsInt(entry.Value) < *level) entry.Value = std::to_string(*level);
    return;
  }
  lists_.unlockItemLevel->emplace_back(std::to_string(*chain), std::to_string(*level));
}

// The caller must have set the record's Point to a free cell, because nothing is tested here.
// spawned and spawnedFrom grow together: the entry at one index is the source of the record at the
// same index in the other, and null means that it came from no item on the board.
void BoardModel::Place(BoardOutcome& o, const ItemRef& record, const ItemRef& from) {
  lists_.onBoard->push_back(record);
  if (record->ID) RecordChainLevel(*record->ID);
  o.spawned.push_back(record);
  o.spawnedFrom.push_back(from);
}

// Takes the record off the board along with what refers to it by instance id. Without the second
// step a chest that is gone would still count as opening, and StartOpening would refuse the
// others.
void BoardModel::RemoveFromBoard(const ItemRef& record) {
  std::erase(*lists_.onBoard, record);
  ClearOpening(record);
  watchingAds_.erase(record->InstanceID);
}

// The policy may keep the opening chest itself, in which case it returns true and the shared field
// is left alone. An empty id means that no chest is opening.
void BoardModel::SetOpening(const std::string& instanceID) {
  if (policy().SetOpeningChest(instanceID)) return;
  if (lists_.currentUnlockChest) *lists_.currentUnlockChest = instanceID;
}

// Clears the mark only when it names this very record, so removing some other item does not stop a
// chest that is opening.
void BoardModel::ClearOpening(const ItemRef& record) {
  if (lists_.currentUnlockChest && !lists_.currentUnlockChest->empty() &&
      *lists_.currentUnlockChest == record->InstanceID) {
    SetOpening("");
  }
}

// Puts a new record with a new identity on the same cell instead of editing the old one. The old
// record goes first so that the cell is never held twice, and it is reported both as removed and
// as the source of the new one. Returns null when the record has left the board.
ItemRef BoardModel::ChangeInto(BoardOutcome& o, const ItemRef& record, const std::string& id) {
  if (std::find(lists_.onBoard->begin(), lists_.onBoard->end(), record) == lists_.onBoard->end()) return nullptr;
  RemoveFromBoard(record);
  auto fresh = NewRecord(id, record->Point ? *record->Point : Point(0, 0));
  lists_.onBoard->push_back(fresh);
  RecordChainLevel(id);
  o.removed.push_back(record);
  o.spawned.push_back(fresh);
  o.spawnedFrom.push_back(record);
  o.effects.push_back({fresh, BoardEffect::kSpawnPop});
  o.effects.push_back({fresh, BoardEffect::kSpawn});
  return fresh;
}

BoardOutcome BoardModel::ChangeItem(const ItemRef& record, const std::string& id) {
  // An item that left the board meanwhile stays gone: a change must not bring its record back.
  if (!record || id.empty() ||
      std::find(lists_.onBoard->begin(), lists_.onBoard->end(), record) == lists_.onBoard->end()) {
    return BoardOutcome::Refused(Refusal::kNoItem);
  }
  BoardOutcome o;
  o.result = ChangeInto(o, record, id);
  return Checked(std::move(o));
}

// Swaps a record whose id has no definition for the gem item. The returned record may be a
// different one, so callers must go on with it and not with the one they passed in.
ItemRef BoardModel::ReplaceUnknown(const ItemRef& record) {
  // The last test stops the replacement from repeating when kUnknownItemID has no definition
  // either.
  if (!record || Definition(record) || record->ID == kUnknownItemID) return record;
  Log::Warning("Board: no definition for " + record->ID.value_or("(no id)") + "; it becomes " + kUnknownItemID);
  auto fresh = NewRecord(kUnknownItemID, record->Point ? *record->Point : Point(0, 0));
  // The slot in the list is overwritten in place, so the order of the inventory and the queue
  // stays as it was.
  for (std::vector<ItemRef>* list : {lists_.onBoard, lists_.inventory, lists_.queue}) {
    auto it = std::find(list->begin(), list->end(), record);
    if (it != list->end()) *it = fresh;
  }
  RecordChainLevel(kUnknownItemID);
  return fresh;
}

// An instance id in this set keeps TickRecord from breaking an overdue bubble while its video
// plays. The id also leaves the set when the item is removed from the board or the bubble is
// freed, so a call with false may find nothing to erase.
void BoardModel::SetWatchingAds(const std::string& instanceID, bool watching) {
  if (watching) {
    watchingAds_.insert(instanceID);
  } else {
    watchingAds_.erase(instanceID);
  }
}

// --- moves --------------------------------------------------------------------------------

BoardOutcome BoardModel::Drop(Point from, Point to) {
  const ItemRef dragged = At(from);
  if (!dragged) return BoardOutcome::Refused(Refusal::kNoItem);
  if (!dragged->CanMove()) return BoardOutcome::Refused(Refusal::kCannotMove);
  // Tested before the target cell is looked up, because At(to) would find the dragged item itself
  // there. Putting an item back succeeds and reports no move.
  if (from == to) {
    BoardOutcome o;
    o.result = dragged;
    return o;
  }
  // An empty target moves, a matching item merges and anything else swaps. Swap comes last because
  // it would also accept a pair that can merge.
  if (!At(to)) return Move(from, to);
  if (CanMerge(from, to)) return Merge(from, to);
  return Swap(from, to);
}

BoardOutcome BoardModel::Move(Point from, Point to) {
  const ItemRef item = At(from);
  if (!item) return BoardOutcome::Refused(Refusal::kNoItem);
  if (!item->CanMove()) return BoardOutcome::Refused(Refusal::kCannotMove);
  if (!OnTheBoard(to)) return BoardOutcome::Refused(Refusal::kNoFreeCell);
  if (At(to)) return BoardOutcome::Refused(Refusal::kCellTaken);
  BoardOutcome o;
  // A new Point object replaces the old one instead of being written into, so whoever still holds
  // the old pointer keeps reading the old cell.
  item->Point = std::make_shared<Point>(to);
  o.result = item;
  o.moved.push_back(item);
  return Checked(std::move(o));
}

BoardOutcome BoardModel::Swap(Point from, Point to) {
  const ItemRef item = At(from);
  const ItemRef occupant = At(to);
  if (!item) return BoardOutcome::Refused(Refusal::kNoItem);
  if (!item->CanMove()) return BoardOutcome::Refused(Refusal::kCannotMove);
  // Without another item on the target this is a plain move, and Move also refuses a cell outside
  // the board.
  if (!occupant || occupant == item) return Move(from, to);
  if (!policy().CanSwap(occupant->ITEM_STATUS)) return BoardOutcome::Refused(Refusal::kCannotSwap);
  BoardOutcome o;
  // Must come before the search below, which counts taken cells from the records: by now the
  // target is held by the dragged item and the origin is empty.
  item->Point = std::make_shared<Point>(to);
  // The origin, which the dragged record has just left, counts as free: the occupant goes
  // there only when the ring order finds no free cell before it.
  const Point away = NearestFreeCell(to).value_or(from);
  occupant->Point = std::make_shared<Point>(away);
  o.result = item;
  o.moved = {item, occupant};
  return Checked(std::move(o));
}

// --- merge --------------------------------------------------------------------------------

void BoardModel::FillMergeStock(IngameItemData& result, const ItemDataBase& resultDef, const ItemDataBase& merged,
                                const IngameItemData& target, const IngameItemData& dragged) {
  // An ordinary item has no stock to hand on, so a result made from two of them starts with a
  // fresh stock. Otherwise the stocks of both merged items are carried over.
  const bool fromOrdinary = merged.Kind().IsOrdinary();
  if (resultDef.Kind().IsProducer()) {
    if (fromOrdinary && resultDef.Kind().IsStepProducer()) {
      result.Stack = 1;
      // Until the first producer task is done, a new step producer made from ordinary items starts
      // with just 2 drops instead of a full stack.
      result.CurrentItemCandrop = policy().FirstProducerTaskDone() ? resultDef.NumberDropPerStack : 2;
    } else if (fromOrdinary) {
      result.Stack = resultDef.MaxStack;
      result.CurrentItemCandrop = resultDef.MaxItemCanDrop();
    } else {
      // A definition without drops per stack would divide by zero; it counts as one stack.
      int stacks = merged.NumberDropPerStack > 0
                       ? (target.CurrentItemCandrop + dragged.CurrentItemCandrop) / merged.NumberDropPerStack
                       : 1;
      // Only whole stacks carry over. Stocks of 7 and 5 with 4 per stack give 12 / 4 = 3 stacks,
      // and a result with 6 per stack starts at 18. A sum below one stack, such as 1 + 2, is
      // raised to one stack, so the new producer is not empty unless its definition gives no
      // drops.
      if (stacks <= 0) stacks = 1;
      result.Stack = stacks;
      result.CurrentItemCandrop = stacks * resultDef.NumberDropPerStack;
    }
    result.DropItemTimeStamp = Now();
    result.DropItemPoint = resultDef.DropItemPoint;
  }
  // The automatic stock is counted apart from the tapped one, with its own stamp and stack size.
  // Here zero stacks stay zero, and the item then waits for its first automatic recharge.
  if (resultDef.SubType == 1) {
    if (fromOrdinary) {
      result.StackSubType = 1;
    } else {
      result.StackSubType =
          merged.DropPerStackSubType > 0
              ? (target.CurrentSubTypeItemCandrop + dragged.CurrentSubTypeItemCandrop) / merged.DropPerStackSubType
              : 0;
    }
    result.CurrentSubTypeItemCandrop = result.StackSubType * resultDef.DropPerStackSubType;
    result.SubTypeDropPoint = resultDef.SubTypeDropPoint;
    result.SubTypeDropTimeStamp = Now();
  }
}

void BoardModel::FreeCartons(BoardOutcome& o, Point around) {
  // A freed sealed-to-free item frees its own neighbours in turn, so a connected group opens at
  // once and every carton beside one of them becomes a cobweb.
  std::vector<Point> centres{around};
  // The list of centres grows while it is walked, so it is read by index; an iterator could be
  // invalidated by push_back. The walk ends because a freed item is no longer SEAL_TO_NONE and
  // cannot be added twice.
  for (std::size_t next = 0; next < centres.size(); ++next) {
    for (Point c : Orthogonal(centres[next])) {
      const ItemRef n = At(c);
      if (!n) continue;
      if (n->ITEM_STATUS == ITEM_STATUS::SEAL_CARTON) {
        // A carton that turns into a cobweb does not become a centre, so the opening stops there.
        // After a merge at (2,2) a carton on (3,2) changes, while one on (4,2) behind it stays
        // closed.
        n->ITEM_STATUS = ITEM_STATUS::COBWEBBED;
        o.changed.push_back(n);
        o.effects.push_back({n, BoardEffect::kSpawnPop});
      } else if (n->ITEM_STATUS == ITEM_STATUS::SEAL_TO_NONE && policy().OpensSealToNone()) {
        n->ITEM_STATUS = ITEM_STATUS::NONE;
        // The freed item may never have had a stock, so a producer starts with one full stack and
        // its clock begins now. The same is done below for an automatic stock. An item without a
        // definition is freed all the same.
        if (const auto d = Definition(n)) {
          if (d->Kind().IsProducer()) {
            n->Stack = 1;
            n->CurrentItemCandrop = d->NumberDropPerStack;
            n->DropItemTimeStamp = Now();
            n->DropItemPoint = d->DropItemPoint;
          }
          if (d->SubType == 1) {
            n->StackSubType = 1;
            n->CurrentSubTypeItemCandrop = d->DropPerStackSubType;
            n->SubTypeDropPoint = d->SubTypeDropPoint;
            n->SubTypeDropTimeStamp = Now();
          }
        }
        o.changed.push_back(n);
        o.effects.push_back({n, BoardEffect::kSpawnPop});
        centres.push_back(c);
      }
    }
  }
}

void BoardModel::MergeSpawns(BoardOutcome& o, const ItemRef& result, const ItemDataBase& resultDef) {
  const std::string id = result->ID.value_or("");
  const Point at = *result->Point;
  // The result must already be on the board and both merged records off it, because bubbles are
  // counted and free cells are searched from the board list.
  if (policy().MergeMayDropBubble()) {
    const auto& excluded = policy().BubbleConfig().NoneDropBubble;
    if (std::find(excluded.begin(), excluded.end(), id) == excluded.end()) {
      const int percent = resultDef.GetDropDoubleBubblePercent(policy().TaskWants(id), policy().BubbleConfig());
      // With 15 percent, draws from 0 to 14 pass and 15 or more fail, and 0 percent never passes.
      // The limit counts the bubbles on the board now, so a merge at the limit spawns no further
      // one.
      if (random_->Range(0, 100) < percent && CountBubbles() < kMaxBubbles) {
        if (const auto cell = NearestFreeCell(at)) {
          // A second draw decides what the bubble holds: usually a copy of the merge result,
          // sometimes the time skip item.
          const std::string bubbleID = random_->Range(0, 100) < kTimeSkipBubblePercent ? kTimeSkipBubbleID : id;
          auto bubble = NewRecord(bubbleID, *cell);
          bubble->ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
          bubble->BubbleTimeStamp = Now();
          Place(o, bubble, result);
          o.sounds.emplace_back("sfx_bubble_spawn");
        }
      }
    }
  }
  if (resultDef.ItemLevel >= kExpLevel && id != kNoExpResultID) {
    // Searched after the bubble was placed, so the two cannot land on one cell. On a full board
    // the extra item is left out and the merge still succeeds.
    if (const auto cell = NearestFreeCell(at)) {
      auto exp = NewRecord(kMergeExpID, *cell);
      Place(o, exp, result);
      o.effects.push_back({exp, BoardEffect::kSpawn});
    }
  }
}

BoardOutcome BoardModel::Merge(Point from, Point to) {
  if (!CanMerge(from, to)) return BoardOutcome::Refused(At(from) ? Refusal::kCannotMerge : Refusal::kNoItem);
  const ItemRef dragged = At(from);
  const ItemRef target = At(to);
  const auto merged = Definition(dragged);
  BoardOutcome o;
  // The dragged record goes first, and merged keeps the definition alive for the steps below. The
  // stocks are still read from the two records after they leave the lists, since the local
  // pointers hold them.
  RemoveFromBoard(dragged);
  auto result = NewRecord(*merged->MergeID, to);
  auto resultDef = Definition(result);
  // The level is held to 0 through 8, so a merge of level 12 items plays the same clip as one of
  // level 8.
  o.sounds.push_back("sfx_merge_0" + std::to_string(std::clamp(merged->ItemLevel, 0, 8)));
  if (resultDef) FillMergeStock(*result, *resultDef, *merged, *target, *dragged);
  // From here until the target is removed, two records stand on the same cell. ReplaceUnknown
  // copes because it searches by record and not by cell, but a lookup with At in between could
  // return the wrong one.
  lists_.onBoard->push_back(result);
  RecordChainLevel(*result->ID);
  if (!resultDef) {
    // A next level without a definition: the result is the gem item.
    result = ReplaceUnknown(result);
    resultDef = Definition(result);
  }
  RemoveFromBoard(target);
  o.removed = {dragged, target};
  o.result = result;
  // The merged containers' ingredients are not lost with them: fresh items of their ids wait
  // in the reward queue, the dragged container's first.
  for (const ItemRef& container : {dragged, target}) {
    if (!container->Type8SlotIDs) continue;
    for (const std::string& id : *container->Type8SlotIDs) {
      if (id.empty()) continue;
      // The record gets no Point because it waits in the queue; the cell is set when it is taken
      // out. A policy that accepts it into its own queue returns true, and then the shared list is
      // left alone.
      auto back = std::make_shared<IngameItemData>(id, nullptr, *guids_);
      if (!policy().AddToQueue(back)) lists_.queue->push_back(back);
      o.queuedAll.push_back(back);
    }
  }
  // Runs once both merged records are gone and the result stands on the cell. The neighbours
  // change before anything spawns beside them.
  FreeCartons(o, to);
  o.effects.push_back({result, BoardEffect::kSpawnPop});
  o.effects.push_back({result, BoardEffect::kSpawn});
  if (resultDef) MergeSpawns(o, result, *resultDef);
  // The merge's own tick: a result whose stock is due refills at once.
  TickRecord(o, result);
  return Checked(std::move(o));
}

// --- recipe containers --------------------------------------------------------------------

namespace {

// A container may come without a slot list, for instance when it is new. Three empty ids are put
// in so that slots can be read and written by index.
void EnsureSlots(IngameItemData& container) {
  if (!container.Type8SlotIDs || container.Type8SlotIDs->empty()) container.Type8SlotIDs = FixedArray<std::string>(3);
}

}  // namespace

// Returns the first empty slot that accepts the id, or -1. Although the method is const, it may
// give the container its slot list, and DropIntoContainer relies on that when it writes into the
// slot afterwards.
int BoardModel::ContainerSlotFor(const ItemRef& container, const std::string& id) const {
  const auto def = Definition(container);
  if (!container || !def || !def->Kind().IsRecipeContainer() || container->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    return -1;
  }
  const ItemType8Config* config = policy().RecipeConfig(container->ID.value_or(""));
  if (!config) return -1;
  EnsureSlots(*container);
  const auto& slots = *container->Type8SlotIDs;
  for (int slot = 0; slot < 3; ++slot) {
    const std::vector<std::string>* accepted = config->SlotIds(slot);
    // A slot is passed over when the recipe gives it no ids, when the list is too short for it, or
    // when it already holds something. If two slots accept the same id, the second one takes the
    // next such item.
    if (!accepted || static_cast<std::size_t>(slot) >= slots.size() || !slots[static_cast<std::size_t>(slot)].empty())
      continue;
    if (std::find(accepted->begin(), accepted->end(), id) != accepted->end()) return slot;
  }
  return -1;
}

// Returns the id the container turns into, or an empty string while it is incomplete or when no
// recipe fits. It changes nothing; the caller has to carry out the change.
std::string BoardModel::RecipeTarget(const IngameItemData& container) const {
  const ItemType8Config* config = policy().RecipeConfig(container.ID.value_or(""));
  if (!config || !container.Type8SlotIDs) return "";
  const auto& slots = *container.Type8SlotIDs;
  auto filled = [&](std::size_t i) { return i < slots.size() ? slots[i] : std::string(); };
  for (int i = 0; i < 3; ++i) {
    // Each slot the recipe configuration uses must be filled before any recipe is compared, so a
    // short recipe cannot complete a container that is still waiting for an item.
    if (config->GetSlotCount(i) > 0 && filled(static_cast<std::size_t>(i)).empty()) return "";
  }
  for (const ItemType8Receipt& recipe : config->Receipts) {
    if (recipe.Source.empty() || recipe.Source.size() > 3) continue;
    bool matches = true;
    // Ingredients are compared by position. A source of two ids is checked against the first two
    // slots, and the same ids in swapped slots do not match. The first recipe that fits wins.
    for (std::size_t i = 0; i < recipe.Source.size() && matches; ++i) matches = recipe.Source[i] == filled(i);
    if (matches) return recipe.Target.value_or("");
  }
  return "";
}

BoardOutcome BoardModel::DropIntoContainer(Point from, Point to) {
  const ItemRef dragged = At(from);
  const ItemRef container = At(to);
  if (!dragged || !container || dragged == container) return BoardOutcome::Refused(Refusal::kNoItem);
  if (dragged->ITEM_STATUS != ITEM_STATUS::NONE || !dragged->ID) return BoardOutcome::Refused(Refusal::kCannotMerge);
  const int slot = ContainerSlotFor(container, *dragged->ID);
  if (slot < 0) return BoardOutcome::Refused(Refusal::kCannotMerge);
  BoardOutcome o;
  (*container->Type8SlotIDs)[static_cast<std::size_t>(slot)] = *dragged->ID;
  // The container keeps just the id, so the dragged record ends here along with its stock and
  // clocks. Taking the item out again makes a new record.
  RemoveFromBoard(dragged);
  o.removed.push_back(dragged);
  o.changed.push_back(container);
  o.result = container;
  o.containerSlot = slot;
  o.recipeTarget = RecipeTarget(*container);
  return Checked(std::move(o));
}

BoardOutcome BoardModel::TakeOutOfContainer(const ItemRef& container, int slot) {
  if (!container || !container->Type8SlotIDs || slot < 0 ||
      static_cast<std::size_t>(slot) >= container->Type8SlotIDs->size()) {
    return BoardOutcome::Refused(Refusal::kNoItem);
  }
  std::string& held = (*container->Type8SlotIDs)[static_cast<std::size_t>(slot)];
  if (held.empty()) return BoardOutcome::Refused(Refusal::kNothingToDo);
  BoardOutcome o;
  const std::optional<Point> cell = RandomFreeCell();
  // Built before held is cleared, because held refers to the slot itself and would otherwise pass
  // on an empty id. Without a free cell the record gets no Point and goes to the queue, so taking
  // an item out works on a full board too.
  auto record = std::make_shared<IngameItemData>(held, cell ? std::make_shared<Point>(*cell) : nullptr, *guids_);
  held.clear();
  o.changed.push_back(container);
  o.result = record;
  if (cell) {
    Place(o, record, container);
  } else {
    if (!policy().AddToQueue(record)) lists_.queue->push_back(record);
    o.queued = record;
  }
  return Checked(std::move(o));
}

// --- taps ---------------------------------------------------------------------------------

BoardOutcome BoardModel::Tap(Point at, bool settleUsedUp, bool applyTimeSkip) {
  const ItemRef record = At(at);
  if (!record) return BoardOutcome::Refused(Refusal::kNoItem);
  const auto def = Definition(record);
  // Cobwebbed, sealed and bubbled items do not react to a tap, nor do items without a definition.
  if (!def || record->ITEM_STATUS != ITEM_STATUS::NONE) return BoardOutcome::Refused(Refusal::kNothingToDo);
  const ItemKind kind = def->Kind();
  BoardTap tap = BoardTap::kNothing;
  BoardOutcome o;
  if (kind.IsConsumable()) {
    tap = BoardTap::kCollect;
    o = CollectFrom(record, *def, applyTimeSkip);
  } else if (policy().ProducesOnceOpen(kind)) {
    tap = BoardTap::kDropFromOpened;
    // UnlockStart is 0 before opening, 1 while the clock runs and 2 once open. Before 2 the tap is
    // refused, whatever stock the record holds.
    o = record->UnlockStart == 2 ? ProduceFrom(record, *def, settleUsedUp) : BoardOutcome::Refused(Refusal::kNoStock);
  } else if (kind.IsProducer()) {
    tap = BoardTap::kProduce;
    o = ProduceFrom(record, *def, settleUsedUp);
  } else {
    o = BoardOutcome::Refused(Refusal::kNothingToDo);
  }
  // Set after the call because the called method returns a whole new outcome. A refused tap also
  // carries it, so the caller can tell which action failed.
  o.tap = tap;
  return o;
}

// Unlike Tap, this does not look at the item's kind, its status or whether a chest is open; a
// caller that needs those rules has to check them first.
BoardOutcome BoardModel::Produce(Point at, bool settleUsedUp) {
  const ItemRef record = At(at);
  const auto def = Definition(record);
  if (!record || !def) return BoardOutcome::Refused(Refusal::kNoItem);
  return ProduceFrom(record, *def, settleUsedUp);
}

BoardOutcome BoardModel::ProduceFrom(const ItemRef& record, const ItemDataBase& def, bool settleUsedUp) {
  // An empty stock drops nothing (an open chest that was used up, a producer refilling).
  if (record->CurrentItemCandrop <= 0) return BoardOutcome::Refused(Refusal::kNoStock);
  // The cell is found before energy is taken, so a full board costs the player nothing. It stays
  // free until the drop is placed, since nothing else is put on the board in between.
  const auto cell = NearestFreeCell(*record->Point);
  if (!cell) {
    Log::Info("DropItemWhenClick no slot");
    return BoardOutcome::Refused(Refusal::kNoFreeCell);
  }
  if (def.Kind().CostsEnergy()) {
    if (account_->Energy() <= 0) return BoardOutcome::Refused(Refusal::kNoEnergy);
    account_->AddEnergy(-1);
  }
  BoardOutcome o;
  o.sounds.emplace_back("sfx_spawn_manual");
  record->CurrentItemCandrop -= 1;
  record->Stack = record->CurrentItemCandrop == 0 ? 0 : 1;
  // The scripted drop is asked for only now, after the refusals, because asking erases it from the
  // list. The key is type id and type: 12 and 3 give "12_3".
  std::string id = policy().NextFirstDrop(std::to_string(def.ItemTypeID) + "_" + std::to_string(def.ItemType));
  if (id.empty()) id = record->GetItemCanDropID(def, *random_);
  o.changed.push_back(record);
  if (!id.empty()) {
    auto drop = NewRecord(id, *cell);
    if (ItemKind(record->GetItemType()).DropsCobwebbed()) drop->ITEM_STATUS = ITEM_STATUS::COBWEBBED;
    Place(o, drop, record);
    if (drop->ITEM_STATUS == ITEM_STATUS::NONE) o.effects.push_back({drop, BoardEffect::kSpawn});
    o.result = drop;
  }
  // An item that still has automatic stock stays on the board even when its tapped stock has run
  // out.
  if (settleUsedUp && record->CurrentItemCandrop == 0 && record->CurrentSubTypeItemCandrop <= 0) {
    EndOfStock(o, record, def);
  }
  return Checked(std::move(o));
}

// Decides what becomes of a used-up item. With no last id it stays and may refill; with kVanishID
// it is removed; any other id replaces it on its cell.
void BoardModel::EndOfStock(BoardOutcome& o, const ItemRef& record, const ItemDataBase& def) {
  const std::string last = def.DropItemLastID.value_or("");
  if (last.empty()) return;
  if (last == kVanishID) {
    RemoveFromBoard(record);
    o.removed.push_back(record);
    return;
  }
  // While shown_ is not set the item stays as it is, with its stock at zero.
  if (shown_) ChangeInto(o, record, last);
}

BoardOutcome BoardModel::Collect(Point at, bool applyTimeSkip) {
  const ItemRef record = At(at);
  const auto def = Definition(record);
  if (!record || !def) return BoardOutcome::Refused(Refusal::kNoItem);
  if (!def->Kind().IsConsumable() || record->ITEM_STATUS != ITEM_STATUS::NONE) {
    return BoardOutcome::Refused(Refusal::kNothingToDo);
  }
  return CollectFrom(record, *def, applyTimeSkip);
}

// The item's type selects the table and the currency, and its level selects the amount. Currencies
// are reported as grants in the outcome and are not paid into the account here, so the caller has
// to pay them out.
BoardOutcome BoardModel::CollectFrom(const ItemRef& record, const ItemDataBase& def, bool applyTimeSkip) {
  const int level = def.ItemLevel;
  std::optional<int> amount;
  std::optional<BoardGrant::Currency> currency;
  std::string sound;
  bool skip = false;
  auto pays = [&](std::optional<int> a, BoardGrant::Currency c, const char* clip) {
    amount = a;
    currency = c;
    sound = clip;
  };
  switch (def.ItemTypeID) {
    case 20: pays(AmountAtLevel(rules::kGoldItem, level), BoardGrant::Currency::kCoins, "sfx_collect_coins"); break;
    case 22: pays(AmountAtLevel(rules::kEnergyItem, level), BoardGrant::Currency::kEnergy, "sfx_collect_energy"); break;
    case 35: pays(AmountAtLevel(rules::kGemItem, level), BoardGrant::Currency::kGems, "sfx_collect_gems"); break;
    case 36:
      pays(AmountAtLevel(rules::kExpItem, level), BoardGrant::Currency::kExperience, "sfx_collect_experience");
      break;
    // The event's own EXP, silent: the event board adds it to the running event.
    case 1023:
    case 1123: pays(AmountAtLevel(rules::kExpItem, level), BoardGrant::Currency::kEventExperience, ""); break;
    case 27:
      amount = AmountAtLevel(rules::kTimeSkipItem, level);
      skip = true;
      sound = "sfx_activate_timeskip";
      break;
    // Other consumables are used up without a grant or a sound. The 0 matters, because an empty
    // amount would be refused below and the item would stay.
    default: amount = 0; break;
  }
  if (!amount) return BoardOutcome::Refused(Refusal::kNoAmount);
  BoardOutcome o;
  // Must come before the time skip, which walks the records on the board and should not touch the
  // item being used.
  RemoveFromBoard(record);
  o.removed.push_back(record);
  if (!sound.empty()) o.sounds.push_back(sound);
  if (currency) o.grants.push_back({*currency, *amount});
  if (skip) o.timeSkipSeconds = *amount;
  if (skip && applyTimeSkip) {
    BoardOutcome skipped = TimeSkip(*amount);
    o.changed = std::move(skipped.changed);
    o.effects = std::move(skipped.effects);
    o.spawned = std::move(skipped.spawned);
    o.spawnedFrom = std::move(skipped.spawnedFrom);
    // Appended instead of moved over the list, because removed already holds the collected item.
    for (ItemRef& r : skipped.removed) o.removed.push_back(r);
  }
  return Checked(std::move(o));
}

BoardOutcome BoardModel::StartOpening(Point at) {
  const ItemRef record = At(at);
  const auto def = Definition(record);
  if (!record || !def) return BoardOutcome::Refused(Refusal::kNoItem);
  if (!def->Kind().IsTimed() || record->UnlockStart != 0 || record->ITEM_STATUS != ITEM_STATUS::NONE) {
    return BoardOutcome::Refused(Refusal::kNothingToDo);
  }
  const bool oneAtATime = policy().OpensOneAtATime(def->Kind());
  // Kinds that may open side by side skip this test, and they do not set the mark below either.
  if (oneAtATime && lists_.currentUnlockChest && !lists_.currentUnlockChest->empty()) {
    return BoardOutcome::Refused(Refusal::kAnotherOpening);
  }
  BoardOutcome o;
  // 1 means that the clock runs. The stamp holds the start and not the end, so a time skip
  // shortens the wait by moving the stamp back.
  record->UnlockStart = 1;
  record->DropItemTimeStamp = Now();
  if (oneAtATime) SetOpening(record->InstanceID);
  o.result = record;
  o.changed.push_back(record);
  return Checked(std::move(o));
}

// --- inventory and queue ------------------------------------------------------------------

BoardOutcome BoardModel::Store(Point at) {
  const ItemRef record = At(at);
  if (!record) return BoardOutcome::Refused(Refusal::kNoItem);
  if (record->ITEM_STATUS != ITEM_STATUS::NONE) return BoardOutcome::Refused(Refusal::kCannotMove);
  // Tested before the item leaves the board, so a full inventory leaves everything in place.
  if (static_cast<long long>(lists_.inventory->size()) >= policy().InventorySlots()) {
    return BoardOutcome::Refused(Refusal::kInventoryFull);
  }
  BoardOutcome o;
  RemoveFromBoard(record);
  record->Point = std::make_shared<Point>(kInventoryCell, kInventoryCell);
  record->InInventoryTimeStamp = Now();
  // An opening chest starts over: RemoveFromBoard has already cleared the opening mark, and with
  // UnlockStart at 0 the player can start it again later. Opened chests keep their state and their
  // stock.
  if (const auto d = Definition(record); d && d->Kind().IsChest() && record->UnlockStart == 1) record->UnlockStart = 0;
  AddToInventory(*lists_.inventory, record);
  o.removed.push_back(record);
  o.result = record;
  return Checked(std::move(o));
}

BoardOutcome BoardModel::TakeFromInventory(const ItemRef& record) {
  auto it = std::find(lists_.inventory->begin(), lists_.inventory->end(), record);
  if (!record || it == lists_.inventory->end()) return BoardOutcome::Refused(Refusal::kNotInInventory);
  const auto cell = RandomFreeCell();
  if (!cell) return BoardOutcome::Refused(Refusal::kNoFreeCell);
  BoardOutcome o;
  lists_.inventory->erase(it);
  record->Point = std::make_shared<Point>(*cell);
  // Time spent in the inventory does not count. An item with a stamp of 900 that was stored at
  // 1000 and taken out at 1600 gets the stamp 1500, so 100 seconds have passed both before and
  // after.
  const double stored = Now() - record->InInventoryTimeStamp;
  // A stamp of 0 stands for a clock that was never started and must stay 0; adding the stored time
  // would make it look started.
  if (record->DropItemTimeStamp != 0) record->DropItemTimeStamp += stored;
  if (record->SubTypeDropTimeStamp != 0) record->SubTypeDropTimeStamp += stored;
  Place(o, record, nullptr);
  o.result = record;
  o.sounds.emplace_back("sfx_spawn_manual");
  return Checked(std::move(o));
}

BoardOutcome BoardModel::TakeFromQueue(const ItemRef& wanted) {
  if (lists_.queue->empty()) return BoardOutcome::Refused(Refusal::kQueueEmpty);
  // A null wanted takes the front of the queue, while a given record may be taken from any
  // position.
  auto it = wanted ? std::find(lists_.queue->begin(), lists_.queue->end(), wanted) : lists_.queue->begin();
  if (it == lists_.queue->end()) return BoardOutcome::Refused(Refusal::kNoItem);
  const auto cell = RandomFreeCell();
  if (!cell) return BoardOutcome::Refused(Refusal::kNoFreeCell);
  BoardOutcome o;
  // Copied before the erase, which destroys the list's own pointer.
  const ItemRef record = *it;
  lists_.queue->erase(it);
  record->Point = std::make_shared<Point>(*cell);
  Place(o, record, nullptr);
  o.result = record;
  o.sounds.emplace_back("sfx_spawn_manual");
  return Checked(std::move(o));
}

BoardOutcome BoardModel::TakeFromQueueTo(const ItemRef& wanted, Point cell) {
  auto it = std::find(lists_.queue->begin(), lists_.queue->end(), wanted);
  if (!wanted || it == lists_.queue->end()) return BoardOutcome::Refused(Refusal::kNoItem);
  // A cell outside the board is refused with the same reason as a taken one. This version never
  // looks for another cell, and the record stays in the queue.
  if (!OnTheBoard(cell) || At(cell)) return BoardOutcome::Refused(Refusal::kCellTaken);
  BoardOutcome o;
  lists_.queue->erase(it);
  wanted->Point = std::make_shared<Point>(cell);
  Place(o, wanted, nullptr);
  o.result = wanted;
  o.sounds.emplace_back("sfx_spawn_manual");
  return Checked(std::move(o));
}

// --- the information bar's commands -------------------------------------------------------

BoardOutcome BoardModel::Sell(Point at) {
  const ItemRef record = At(at);
  const auto def = Definition(record);
  if (!record || !def) return BoardOutcome::Refused(Refusal::kNoItem);
  if (!def->IsSellable() || record->ITEM_STATUS != ITEM_STATUS::NONE)
    return BoardOutcome::Refused(Refusal::kNotSellable);
  BoardOutcome o;
  RemoveFromBoard(record);
  account_->AddCoins(def->SellPrice);
  // Only the latest sale can be undone, because a new one overwrites the record and its price. The
  // price is stored apart so that the undo takes back exactly what was paid.
  sold_ = record;
  soldPrice_ = def->SellPrice;
  o.removed.push_back(record);
  o.result = record;
  return Checked(std::move(o));
}

BoardOutcome BoardModel::UndoSell() {
  if (!sold_) return BoardOutcome::Refused(Refusal::kNothingToUndo);
  // The coins of the sale are spent already: taking them back would leave a debt.
  if (account_->Coins() < soldPrice_) return BoardOutcome::Refused(Refusal::kNotEnoughCoins);
  BoardOutcome o;
  const ItemRef record = sold_;
  // Cleared before anything else changes, so one sale cannot be undone twice. A refusal above
  // leaves it set, and the player can try again after earning coins.
  sold_.reset();
  account_->AddCoins(-soldPrice_);
  soldPrice_ = 0;
  o.result = record;
  std::optional<Point> cell;
  // The old cell is used if it is still free, then a random one, and on a full board the item goes
  // to the queue. An undo that can be paid for therefore always gives the item back.
  if (record->Point && OnTheBoard(*record->Point) && !At(*record->Point)) cell = *record->Point;
  if (!cell) cell = RandomFreeCell();
  if (!cell) {
    if (!policy().AddToQueue(record)) lists_.queue->push_back(record);
    o.queued = record;
    return Checked(std::move(o));
  }
  record->Point = std::make_shared<Point>(*cell);
  Place(o, record, nullptr);
  return Checked(std::move(o));
}

BoardOutcome BoardModel::Unlock(Point at) {
  const ItemRef record = At(at);
  if (!record) return BoardOutcome::Refused(Refusal::kNoItem);
  const bool bubble = record->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE;
  if (!bubble && record->ITEM_STATUS != ITEM_STATUS::COBWEBBED) return BoardOutcome::Refused(Refusal::kNotLocked);
  // UnlockPrice returns 0 for an item without a definition; the floor of 1 keeps such an item from
  // being unlocked for nothing.
  const int price = std::max(UnlockPrice(record), 1);
  if (account_->Gems() < price) return BoardOutcome::Refused(Refusal::kNotEnoughGems);
  BoardOutcome o;
  account_->AddGems(-price);
  record->ITEM_STATUS = ITEM_STATUS::NONE;
  watchingAds_.erase(record->InstanceID);
  o.sounds.emplace_back(bubble ? "sfx_bubble_get" : "sfx_cowebbed_break");
  o.changed.push_back(record);
  o.result = record;
  return Checked(std::move(o));
}

BoardOutcome BoardModel::SpeedUp(Point at, std::optional<int> shownPrice) {
  const ItemRef record = At(at);
  const auto def = Definition(record);
  if (!record || !def) return BoardOutcome::Refused(Refusal::kNoItem);
  const ItemKind kind = def->Kind();
  const bool opening = kind.IsTimed() && record->UnlockStart == 1;
  const bool tapStock = kind.IsStepProducer() && record->CurrentItemCandrop == 0;
  const bool autoStock = def->SubType == 1 && record->CurrentSubTypeItemCandrop == 0;
  if (!opening && !tapStock && !autoStock) return BoardOutcome::Refused(Refusal::kNoClock);
  // The caller may pass the price the player saw, so that the charge does not differ from the
  // display when time passes between showing and tapping. Without it the price is worked out now.
  const int price = shownPrice.value_or(SpeedUpPrice(record));
  if (account_->Gems() < price) return BoardOutcome::Refused(Refusal::kNotEnoughGems);
  BoardOutcome o;
  account_->AddGems(-price);
  const double now = Now();
  if (opening) {
    record->CurrentItemCandrop = def->MaxItemCanDrop();
    // The mark is cleared so that the next chest can start. UnlockStart 2 then makes the stock
    // available to Tap.
    if (policy().OpensOneAtATime(kind)) SetOpening("");
    record->UnlockStart = 2;
  }
  if (tapStock) {
    record->CurrentItemCandrop = def->NumberDropPerStack;
    record->DropItemTimeStamp = now;
    record->Stack = 1;
  }
  if (autoStock) {
    record->CurrentSubTypeItemCandrop = def->DropPerStackSubType;
    record->SubTypeDropTimeStamp = now;
    record->StackSubType = 1;
  }
  o.changed.push_back(record);
  o.effects.push_back({record, BoardEffect::kClockFilled});
  o.result = record;
  return Checked(std::move(o));
}

float BoardModel::VideoSpeedUpFactor(int speedUpCost) {
  if (speedUpCost > 40) return 0.125f;
  if (speedUpCost < 20) return 0.25f;
  return 0.166f;
}

// Searches the board and the inventory but not the queue, so an item stored while its video played
// is still found. An empty id matches nothing.
ItemRef BoardModel::Find(const std::string& instanceID) const {
  if (instanceID.empty()) return nullptr;
  for (const std::vector<ItemRef>* list : {lists_.onBoard, lists_.inventory}) {
    for (const ItemRef& r : *list) {
      if (r && r->InstanceID == instanceID) return r;
    }
  }
  return nullptr;
}

BoardOutcome BoardModel::VideoSpeedUp(const std::string& instanceID) {
  const ItemRef record = Find(instanceID);
  const auto def = Definition(record);
  if (!record || !def) return BoardOutcome::Refused(Refusal::kNoItem);
  const double now = Now();
  const float share = VideoSpeedUpFactor(def->SpeedUpCost);
  BoardOutcome o;
  bool moved = false;
  auto advance = [&](double& stamp, int period) {
    // The stamp moves back by a share of the whole period. With a period of 3600 and a share of
    // 0.25 it moves 900 seconds; if 900 had already passed, clockShare becomes 0.25 + 0.25 = 0.5.
    // No stock is filled here, since the next tick sees the earlier stamp and refills if it is
    // due.
    const double before = stamp;
    stamp = before - share * period;
    o.clockShare = share + static_cast<float>((now - before) / period);
    moved = true;
  };
  if (def->Kind().IsStepProducer() && record->CurrentItemCandrop == 0 && def->StackRecharge > 0) {
    advance(record->DropItemTimeStamp, def->StackRecharge);
  }
  if (def->SubType == 1 && record->CurrentSubTypeItemCandrop == 0 && def->SubTypeRecharge > 0) {
    advance(record->SubTypeDropTimeStamp, def->SubTypeRecharge);
  }
  if (!moved) return BoardOutcome::Refused(Refusal::kNoClock);
  o.changed.push_back(record);
  o.result = record;
  return Checked(std::move(o));
}

BoardOutcome BoardModel::VideoBubble(const std::string& instanceID) {
  const ItemRef record = Find(instanceID);
  if (!record) return BoardOutcome::Refused(Refusal::kNoItem);
  if (record->ITEM_STATUS != ITEM_STATUS::DOUBLE_BUBBLE) return BoardOutcome::Refused(Refusal::kNotLocked);
  BoardOutcome o;
  o.sounds.emplace_back("sfx_bubble_get");
  // The same release as in Unlock, but without a price, because the video pays for it.
  record->ITEM_STATUS = ITEM_STATUS::NONE;
  watchingAds_.erase(record->InstanceID);
  o.changed.push_back(record);
  o.result = record;
  return Checked(std::move(o));
}

// --- the clock ----------------------------------------------------------------------------

bool BoardModel::Recharge(const ItemRef& record, const ItemDataBase& def) {
  const ItemKind kind = def.Kind();
  if (kind.RefilledWhole()) {
    // Refilled whole once empty; the stamp stays where the merge put it. The refill is a
    // change, so the producer shows its stock on the tick that refills it.
    if (record->CurrentItemCandrop != 0) return false;
    record->CurrentItemCandrop = def.MaxItemCanDrop();
    return record->CurrentItemCandrop != 0;
  }
  if (kind.IsTimed()) {
    if (record->UnlockStart == 2) return true;
    if (record->UnlockStart != 1) return false;
    const float elapsed = static_cast<float>(Now() - record->DropItemTimeStamp);
    if (elapsed < static_cast<float>(def.StackRecharge)) return false;
    record->CurrentItemCandrop = def.MaxItemCanDrop();
    // Cleared when the chest opens by itself, just as SpeedUp does, so that another chest can be
    // started.
    if (policy().OpensOneAtATime(kind)) SetOpening("");
    record->UnlockStart = 2;
    return true;
  }
  if (def.StackRecharge > 0) record->SetCurrentItemCandrop(def, Now());
  return true;
}

bool BoardModel::BubbleExpired(const IngameItemData& record) const {
  return record.ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE && Now() - record.BubbleTimeStamp >= kBubbleSeconds;
}

bool BoardModel::Recharge(const ItemRef& record) {
  const auto def = Definition(record);
  return record && def && Recharge(record, *def);
}

bool BoardModel::TickStock(const ItemRef& record, float* clockShare) {
  const auto def = Definition(record);
  // A StackRecharge of 0 means that the stock never refills. Returning here also avoids a division
  // by zero below.
  if (!record || !def || def->StackRecharge == 0) return false;
  const double now = Now();
  const float d = static_cast<float>(now - record->DropItemTimeStamp);
  if (d < 0.0f) {
    // The device clock went back: the period starts again from now.
    record->DropItemTimeStamp = now;
    record->Stack = 0;
  }
  if (d >= static_cast<float>(def->StackRecharge)) return Recharge(record, *def);
  if (record->Stack <= 0 && clockShare) *clockShare = d / static_cast<float>(def->StackRecharge);
  return false;
}

bool BoardModel::TickAutomatic(const ItemRef& record, float* clockShare) {
  const auto def = Definition(record);
  if (!record || !def) return false;
  const double now = Now();
  const float d = static_cast<float>(now - record->SubTypeDropTimeStamp);
  if (d < 0.0f) {
    record->SubTypeDropTimeStamp = now;
    record->StackSubType = 0;
  }
  if (d >= static_cast<float>(def->SubTypeRecharge)) {
    // The amount and the new stamp are left to the record. True is returned for each due period,
    // even if the stock was already full.
    record->SetCurrentSubTypeItemCandrop(*def, now);
    return true;
  }
  if (record->StackSubType <= 0 && record->CurrentSubTypeItemCandrop <= 0 && def->SubTypeRecharge > 0 && clockShare) {
    *clockShare = d / static_cast<float>(def->SubTypeRecharge);
  }
  return false;
}

bool BoardModel::SkipClocks(const ItemRef& record, int seconds) {
  const auto def = Definition(record);
  if (!record || !def) return false;
  bool moved = false;
  // Skipping moves the start stamps back: with 600 seconds, a stamp of 5000 becomes 4400 and the
  // clock looks 600 seconds further on. Nothing refills here; TimeSkip ticks the records
  // afterwards.
  if (def->SubType == 1) {
    record->SubTypeDropTimeStamp -= seconds;
    moved = true;
  }
  // Only a free producer's stock runs; a bubble's own minute never moves.
  if (def->Kind().IsProducer() && record->ITEM_STATUS == ITEM_STATUS::NONE) {
    record->DropItemTimeStamp -= seconds;
    moved = true;
  }
  if (def->Kind().IsTimed() && record->UnlockStart == 1) {
    record->DropItemTimeStamp -= seconds;
    moved = true;
  }
  return moved;
}

void BoardModel::TickRecord(BoardOutcome& o, const ItemRef& record) {
  const auto def = Definition(record);
  // Handled before the definition is tested, so a bubble around an unknown id expires as well. A
  // bubble whose video is playing waits, and the first tick after the watch ends breaks it.
  if (record->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    if (BubbleExpired(*record) && !watchingAds_.contains(record->InstanceID) && shown_) {
      ChangeInto(o, record, kExpiredBubbleID);
      o.sounds.emplace_back("sfx_bubble_break");
    }
    return;
  }
  if (!def || record->ITEM_STATUS != ITEM_STATUS::NONE) return;
  bool changed = false;
  const ItemKind kind = def->Kind();
  if (kind.IsProducer()) {
    const int before = record->CurrentItemCandrop;
    const double stampBefore = record->DropItemTimeStamp;
    // A step producer's recharge reports every due tick; a change is what the player sees.
    if (TickStock(record)) changed = record->CurrentItemCandrop != before || record->DropItemTimeStamp != stampBefore;
  }
  if (def->SubType == 1) {
    const int before = record->CurrentSubTypeItemCandrop;
    if (TickAutomatic(record)) changed = changed || record->CurrentSubTypeItemCandrop != before;
  }
  if (kind.IsTimed() && record->UnlockStart == 1) {
    const float elapsed = static_cast<float>(Now() - record->DropItemTimeStamp);
    // Recharge stands first in the condition so that it runs even when changed is already true;
    // the other order would skip it.
    if (elapsed >= static_cast<float>(def->StackRecharge)) changed = Recharge(record, *def) || changed;
  }
  // A merge ticks its result with an outcome that already holds other changes, so a record is
  // listed here once at most.
  if (changed && std::find(o.changed.begin(), o.changed.end(), record) == o.changed.end()) o.changed.push_back(record);
}

BoardOutcome BoardModel::Tick() {
  BoardOutcome o;
  // Walks a copy, because an expired bubble is replaced during the loop and that changes the board
  // list. The replacement is not in the copy and gets its first tick next time.
  const std::vector<ItemRef> records = *lists_.onBoard;
  for (const ItemRef& record : records) {
    if (record) TickRecord(o, record);
  }
  return Checked(std::move(o));
}

BoardOutcome BoardModel::TimeSkip(int seconds) {
  BoardOutcome o;
  const std::vector<ItemRef> records = *lists_.onBoard;
  // All clocks are moved before any record is ticked, so the time skip effects come first in the
  // outcome, ahead of what the ticks add.
  for (const ItemRef& record : records) {
    if (record && SkipClocks(record, seconds)) {
      o.effects.push_back({record, BoardEffect::kUseTimeSkip});
      o.changed.push_back(record);
    }
  }
  for (const ItemRef& record : records) {
    // The copy may hold records that have left the board, and ticking those could report changes
    // for items that are gone.
    if (record && std::find(lists_.onBoard->begin(), lists_.onBoard->end(), record) != lists_.onBoard->end()) {
      TickRecord(o, record);
    }
  }
  return Checked(std::move(o));
}

// Drops one unit into each free neighbour until the stock or the cells run out. A stock of 3 with
// five free neighbours fills the first three and leaves 0; a stock of 5 with two free ones leaves
// 3. Needs a Point on the record.
void BoardModel::AutoDropInto(BoardOutcome& o, const ItemRef& record, const ItemDataBase& def) {
  if (def.SubType != 1 || record->CurrentSubTypeItemCandrop == 0) return;
  for (Point c : Surrounding(*record->Point)) {
    if (At(c)) continue;
    if (record->CurrentSubTypeItemCandrop <= 0) {
      record->CurrentSubTypeItemCandrop = 0;
      return;
    }
    record->CurrentSubTypeItemCandrop -= 1;
    // The stack falls to 0 with the last unit, and that is what lets TickAutomatic report the
    // progress of the recharge again.
    record->StackSubType = record->CurrentSubTypeItemCandrop == 0 ? 0 : 1;
    const std::string id = record->GetItemSubTypeCanDropID(def, *random_);
    // An empty pick uses up a unit and plays its sound; the neighbour stays empty.
    o.sounds.emplace_back("sfx_spawn_auto");
    if (std::find(o.changed.begin(), o.changed.end(), record) == o.changed.end()) o.changed.push_back(record);
    if (!id.empty()) {
      auto drop = NewRecord(id, c);
      Place(o, drop, record);
      o.effects.push_back({drop, BoardEffect::kSpawn});
    }
    if (record->CurrentSubTypeItemCandrop == 0) return;
  }
}

BoardOutcome BoardModel::AutoDropFrom(const ItemRef& record) {
  const auto def = Definition(record);
  if (!record || !def || !record->Point) return BoardOutcome::Refused(Refusal::kNoItem);
  BoardOutcome o;
  AutoDropInto(o, record, *def);
  return Checked(std::move(o));
}

BoardOutcome BoardModel::AutoDrop() {
  BoardOutcome o;
  // The copy is needed because Place adds to the board list during the walk. New drops do not drop
  // anything themselves in this round. Cells are looked up live, so what one item fills is taken
  // for the next.
  const std::vector<ItemRef> records = *lists_.onBoard;
  for (const ItemRef& record : records) {
    if (const auto def = Definition(record)) AutoDropInto(o, record, *def);
  }
  return Checked(std::move(o));
}

// --- the invariant ------------------------------------------------------------------------

bool BoardModel::InvariantHolds(std::string* why) const {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  std::unordered_map<const IngameItemData*, int> seen;
  std::array<const IngameItemData*, kColumns * kRows> cells{};
  for (const ItemRef& r : *lists_.onBoard) {
    if (!r) return fail("a null record on the board");
    // Compared by address and not by instance id, so this finds one record listed twice, not two
    // records with the same id.
    if (++seen[r.get()] > 1) return fail("record " + r->InstanceID + " twice");
    if (!r->Point || !OnTheBoard(*r->Point)) return fail("record " + r->InstanceID + " off the board");
    auto& cell = cells[static_cast<std::size_t>(r->Point->ToArrayIndex())];
    if (cell) return fail("two records on cell " + std::to_string(r->Point->X) + "_" + std::to_string(r->Point->Y));
    cell = r.get();
  }
  for (const std::vector<ItemRef>* list : {lists_.inventory, lists_.queue}) {
    for (const ItemRef& r : *list) {
      if (!r) return fail("a null record in a list");
      if (++seen[r.get()] > 1) return fail("record " + r->InstanceID + " in two places");
    }
  }
  return true;
}

// Commands hand their outcome through here once the lists are settled. Calling it halfway through
// a merge would fail, because two records share a cell there.
BoardOutcome BoardModel::Checked(BoardOutcome o) const {
  if constexpr (kCheckInvariant) {
    std::string why;
    if (!InvariantHolds(&why)) {
      // Logged before the assert so that the reason is written down before the program stops. In a
      // sanitizer build with NDEBUG the assert vanishes, and the log line is the only sign.
      Log::Error("BoardModel: " + why);
      assert(false && "board invariant broken");
    }
  }
  return o;
}

}  // namespace lumidell
