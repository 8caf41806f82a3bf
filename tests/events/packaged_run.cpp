/*
 * Loads event texts from the resource folder and copies a run's recorded items into a map from (X,
 * Y) to id and status, on which a test then plays merges one after another. The merges change that
 * copy alone: the record keeps its items, and the run serves to look items up in its table.
 * Problems are reported as test failures, so the board functions have to run inside a test.
 */
#include "tests/events/packaged_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lumidell::eventtest {

std::filesystem::path PackagedResources() {
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env != nullptr && *env != '\0') return env;
  return LUMIDELL_SOURCE_RESOURCES;
}

platform::Result<std::string> PackagedTexts::GetEventText(std::string_view name) {
  return store_.LoadText("Event/" + std::string(name));
}

Board ReadBoard(const BaseEventDataController& run, const GameDataEvent& record) {
  Board board;
  for (const auto& item : record.IIDOnBoard) {
    if (item->Point == nullptr) {
      ADD_FAILURE() << item->ID.value_or("") << " has no cell";
      continue;
    }
    const auto point = std::make_pair(item->Point->X, item->Point->Y);
    EXPECT_TRUE(board.emplace(point, Cell{item->ID.value_or(""), item->ITEM_STATUS}).second) << "two items on a cell";
    EXPECT_NE(run.GetItemDataBase(item->ID.value_or("")), nullptr) << item->ID.value_or("");
  }
  return board;
}

void Merge(Board& board, const BaseEventDataController& run, std::pair<int, int> from, std::pair<int, int> onto) {
  SCOPED_TRACE("merge onto (" + std::to_string(onto.first) + "," + std::to_string(onto.second) + ")");
  // A failed ASSERT leaves this function with the board unchanged, but the calling test goes on,
  // so its later merges start from the unmerged board.
  ASSERT_TRUE(board.count(from) && board.count(onto));
  Cell& target = board.at(onto);
  ASSERT_EQ(board.at(from).id, target.id);
  ASSERT_EQ(board.at(from).status, ITEM_STATUS::NONE);
  ASSERT_EQ(target.status, ITEM_STATUS::NONE);
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    auto n = board.find({onto.first + dx, onto.second + dy});
    if (n != board.end()) {
      EXPECT_NE(n->second.status, ITEM_STATUS::SEAL_TO_NONE);
    }
  }
  const ItemDataBase* item = run.GetItemDataBase(target.id);
  ASSERT_NE(item, nullptr) << target.id;
  target.id = item->MergeID.value_or("");
  board.erase(from);
}

}  // namespace lumidell::eventtest
