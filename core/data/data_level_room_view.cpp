/*
 * Looks houses up in a list that is filled on demand, and keeps a record's bundle queue in line
 * with what the bundle manager reports. Houses are handed out as shared pointers, so one a caller
 * holds stays alive when a later read changes the list.
 */
#include "core/data/data_level_room_view.h"

#include <algorithm>

#include "core/data/game_data.h"
#include "core/ports/bundle_manager.h"
#include "core/ports/config_texts.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"

namespace lumidell {

DataLevelRoomView::DataLevelRoomView(IConfigTexts& texts, const IBundleManager& bundles,
                                     const platform::IAssetSource* packaged)
    : texts_(texts), bundles_(bundles), packaged_(packaged) {}

std::shared_ptr<const HouseData> DataLevelRoomView::Find(int ID) const {
  for (const auto& house : houses_) {
    if (house->ID == ID) return house;
  }
  return nullptr;
}

std::shared_ptr<const HouseData> DataLevelRoomView::GetHouseDataDefault(int ID) {
  if (!read_) {
    // Set before the attempt, so a missing text is logged once and not asked for again.
    read_ = true;
    if (auto text = texts_.GetText("DecorateConfig"); text) {
      (void)ReadDecorateConfig(*text, houses_);
    } else {
      platform::Log::Error("No DecorateConfig: " + text.message());
    }
  }
  if (auto house = Find(ID)) return house;
  if (packaged_ == nullptr) return nullptr;
  // A remote text may lack a house that the packaged one has.
  if (auto text = packaged_->LoadText("DecorateConfig"); text) (void)ReadDecorateConfig(*text, houses_);
  return Find(ID);
}

void DataLevelRoomView::CheckPreDownloadRoom(GameData& gameData, const std::string& roomBundle) {
  auto& queue = gameData.PreDownLoadBundleQueue;
  if (bundles_.HasPredownload(roomBundle)) {
    // Erases every entry of that name, including repeats.
    std::erase(queue, roomBundle);
    return;
  }
  // Appended only when absent, so repeated calls leave one entry and keep the queue's order.
  if (std::find(queue.begin(), queue.end(), roomBundle) == queue.end()) queue.push_back(roomBundle);
}

}  // namespace lumidell
