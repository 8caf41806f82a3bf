#include "core/data/game_data.h"

namespace lumidell {

GameData::GameData(double now, std::shared_ptr<lumidell::IAPData> shop)
    : EnergyTimeStamp(now), SaveTime(now), BeginningTime(now), IAPData(std::move(shop)) {}

void CompleteLoadedItems(GameData& data, platform::IGuidSource& guids) {
  CompleteLoadedItems(data.IIDOnBoard, guids);
  CompleteLoadedItems(data.IIDInInventory, guids);
  CompleteLoadedItems(data.ListItemInQueue, guids);
  for (GameDataEvent* event : {data.CurrentGameEvent.get(), data.CurrentGameSeasonEvent.get()}) {
    if (!event) continue;
    CompleteLoadedItems(event->IIDOnBoard, guids);
    CompleteLoadedItems(event->IIDInInventory, guids);
    CompleteLoadedItems(event->ListItemInQueue, guids);
  }
}

}  // namespace lumidell
