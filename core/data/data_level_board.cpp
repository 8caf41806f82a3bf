/*
 * Forwards item removal and creation to the referenced board state, which holds all the data.
 */
#include "core/data/data_level_board.h"

#include "core/data/board_state.h"

namespace lumidell {

void DataLevelBoard::RemoveIngameItemData(const ItemRef& iid) { board_.RemoveItemOnBoard(iid); }

ItemRef DataLevelBoard::PutItem(const std::string& ID, platform::IGuidSource& guids) {
  return board_.PutItem(ID, guids);
}

}  // namespace lumidell
