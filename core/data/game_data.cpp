/*
 * Starts a new record with all three of its stamps at the same time, and completes loaded items on
 * the main board and then the events.
 */
#include "core/data/game_data.h"

namespace lumidell {

GameData::GameData(double now, std::shared_ptr<lumidell::IAPData> shop)
    : EnergyTimeStamp(now), SaveTime(now), BeginningTime(now), IAPData(std::move(shop)) {}

void CompleteLoadedItems(GameData& data, platform::IGuidSource& guids) {
  // The cast selects the BoardState overload; without it this function would call itself without
  // end.
  CompleteLoadedItems(static_cast<BoardState&>(data), guids);
  for (GameDataEvent* event :
       {data.CurrentGameEvent.get(), data.CurrentGameSeasonEvent.get(), data.LastGameSeasonEvent.get()}) {
    if (event) CompleteLoadedItems(static_cast<BoardState&>(*event), guids);
  }
}

}  // namespace lumidell
