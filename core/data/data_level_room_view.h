#pragma once
// The room view's side of the player's data until the room view exists, and wherever no room
// view runs (tests, a headless check of the data): the houses of "DecorateConfig", and room
// bundles queued for download in the save without downloading them.

#include <memory>
#include <vector>

#include "core/data/house_data.h"
#include "core/ports/room_view.h"

namespace lumidell {

namespace platform {
class IAssetSource;
}

class IConfigTexts;
class IBundleManager;

class DataLevelRoomView final : public IRoomView {
 public:
  // "DecorateConfig" comes from `texts` (read at the first question). When a house is not
  // there, the packaged text of `packaged` (when given) replaces the list and is searched again.
  // Everything handed in must outlive this object.
  DataLevelRoomView(IConfigTexts& texts, const IBundleManager& bundles,
                    const platform::IAssetSource* packaged = nullptr);

  std::shared_ptr<const HouseData> GetHouseDataDefault(int ID) override;
  void CheckPreDownloadRoom(GameData& gameData, const std::string& roomBundle) override;

 private:
  std::shared_ptr<const HouseData> Find(int ID) const;

  IConfigTexts& texts_;
  const IBundleManager& bundles_;
  const platform::IAssetSource* packaged_;
  bool read_ = false;
  std::vector<std::shared_ptr<HouseData>> houses_;
};

}  // namespace lumidell
