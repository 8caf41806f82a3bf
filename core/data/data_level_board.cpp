#include "core/data/data_level_board.h"

#include <array>

#include "core/data/game_data.h"
#include "platform/base/log.h"

namespace lumidell {

void DataLevelBoard::RemoveIngameItemData(const ItemRef& iid) { std::erase(gameData_.IIDOnBoard, iid); }

ItemRef DataLevelBoard::PutItem(const std::string& ID, platform::IGuidSource& guids) {
  std::array<bool, kColumns * kRows> taken{};
  for (const auto& item : gameData_.IIDOnBoard) {
    if (!item || !item->Point) continue;
    const Point& p = *item->Point;
    if (p.X >= 0 && p.X < kColumns && p.Y >= 0 && p.Y < kRows) taken[static_cast<std::size_t>(p.ToArrayIndex())] = true;
  }
  for (int index = 0; index < kColumns * kRows; ++index) {
    if (taken[static_cast<std::size_t>(index)]) continue;
    auto item = std::make_shared<IngameItemData>(ID, std::make_shared<Point>(index), guids);
    gameData_.IIDOnBoard.push_back(item);
    return item;
  }
  platform::Log::Warning("PutItem: the board is full; " + ID + " was not placed");
  return nullptr;
}

}  // namespace lumidell
