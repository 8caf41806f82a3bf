/*
 * Works on the lists of one board, where an item is on the board, in the inventory or in the queue
 * simply by being listed there. Removal goes by the record's pointer, not by its item id, so two
 * items of the same id stay distinct. Moving an item between lists takes two calls, one to remove
 * it and one to add it. The board queries share one test for a free item, while PutItem counts a
 * cell as taken whatever the status of the item on it.
 */
#include "core/data/board_state.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/data/game_rules.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

namespace lumidell {
namespace {

// A null entry or an item without an id matches nothing, so the callers need no checks of their
// own.
bool IsFree(const ItemRef& item, std::string_view id) {
  return item && item->ITEM_STATUS == ITEM_STATUS::NONE && item->ID && *item->ID == id;
}

template <class List>
bool Holds(const List& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Takes out one entry at most, unlike RemoveItemOnBoard; a record that is not listed leaves the
// list as it was.
void EraseFirst(std::vector<ItemRef>& list, const ItemRef& iid) {
  if (auto it = std::find(list.begin(), list.end(), iid); it != list.end()) list.erase(it);
}

}  // namespace

bool BoardState::HasItem(std::string_view ItemID) const {
  return std::any_of(IIDOnBoard.begin(), IIDOnBoard.end(), [&](const ItemRef& item) { return IsFree(item, ItemID); });
}

int BoardState::CountItem(std::string_view ItemID) const {
  return static_cast<int>(
      std::count_if(IIDOnBoard.begin(), IIDOnBoard.end(), [&](const ItemRef& item) { return IsFree(item, ItemID); }));
}

ItemRef BoardState::GetRandomIngameItemData(std::string_view ID, platform::IRandom* random) const {
  std::vector<ItemRef> candidates;
  for (const ItemRef& item : IIDOnBoard) {
    if (IsFree(item, ID)) candidates.push_back(item);
  }
  if (candidates.empty()) return nullptr;
  if (random == nullptr) {
    platform::Log::Error("GetRandomIngameItemData: no random source; the first item is taken");
    return candidates.front();
  }
  const int pick = random->Range(0, static_cast<int>(candidates.size()));
  // The clamp keeps the index inside the list even if the source returns its upper bound: with 3
  // candidates, a pick of 3 becomes 2.
  return candidates[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(candidates.size()) - 1))];
}

void BoardState::RemoveItemOnBoard(const ItemRef& iid) { std::erase(IIDOnBoard, iid); }

ItemRef BoardState::PutItem(const std::string& ID, platform::IGuidSource& guids) {
  std::array<bool, rules::kBoardCells> taken{};
  for (const auto& item : IIDOnBoard) {
    if (!item || !item->Point) continue;
    const Point& p = *item->Point;
    // The range test has to come before ToArrayIndex, as a point off the board could index outside
    // `taken`. Such an item, like one without a point, blocks no cell.
    if (p.X >= 0 && p.X < rules::kBoardColumns && p.Y >= 0 && p.Y < rules::kBoardRows) {
      taken[static_cast<std::size_t>(p.ToArrayIndex())] = true;
    }
  }
  for (int index = 0; index < rules::kBoardCells; ++index) {
    if (taken[static_cast<std::size_t>(index)]) continue;
    auto item = std::make_shared<IngameItemData>(ID, std::make_shared<Point>(index), guids);
    IIDOnBoard.push_back(item);
    return item;
  }
  platform::Log::Warning("PutItem: the board is full; " + ID + " was not placed");
  return nullptr;
}

bool BoardState::CanPutItemInInventory(int inventorySlot) const {
  // The size is compared as a signed number, so a negative slot count gives false; 5 items in 6
  // slots leave room, 6 do not.
  return static_cast<long long>(IIDInInventory.size()) < inventorySlot;
}

void BoardState::AddItemInventory(const ItemRef& iid) { AddToInventory(IIDInInventory, iid); }

// The capacity is not looked at here; a caller that has a limit asks CanPutItemInInventory first.
void AddToInventory(std::vector<ItemRef>& inventory, const ItemRef& iid) {
  if (!iid) return;
  inventory.push_back(iid);
  // Equal keys keep the order they came in, so a second copy goes after the first.
  std::stable_sort(inventory.begin(), inventory.end(), [](const ItemRef& a, const ItemRef& b) {
    // Type 12 at level 3 gives 12003, so the type decides first and the level within it, as long
    // as levels stay below 1000. A null entry counts as 0 instead of being dereferenced.
    auto key = [](const ItemRef& item) {
      return item ? static_cast<long long>(item->GetItemTypeID()) * 1000 + item->GetItemLevel() : 0LL;
    };
    return key(a) < key(b);
  });
}

void BoardState::RemoveItemInventory(const ItemRef& iid) { EraseFirst(IIDInInventory, iid); }

void BoardState::AddItemInQueue(const ItemRef& iid) {
  if (iid) ListItemInQueue.push_back(iid);
}

void BoardState::RemoveItemInQueue(const ItemRef& iid) { EraseFirst(ListItemInQueue, iid); }

bool BoardState::IsDoneTask(std::string_view TaskID) const { return Holds(DoneTasks, TaskID); }

bool BoardState::IsInCurrentTask(std::string_view TaskID) const { return Holds(CurrentTasks, TaskID); }

void BoardState::RemoveCheckFADoneTasks(std::string_view TaskID) { std::erase(CheckFADoneTasks, TaskID); }

void CompleteLoadedItems(BoardState& board, platform::IGuidSource& guids) {
  CompleteLoadedItems(board.IIDOnBoard, guids);
  CompleteLoadedItems(board.IIDInInventory, guids);
  CompleteLoadedItems(board.ListItemInQueue, guids);
}

}  // namespace lumidell
