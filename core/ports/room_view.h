#pragma once
// What the player's data asks of the room view: the configured houses ("DecorateConfig"), and
// the background fetch of a room bundle that a finished task points to. The room view of the
// home scene plugs itself into the world's parts as IRoomView; outside it the stand-in chosen at
// start-up (the data-only room view) answers.

#include <memory>
#include <string>

namespace lumidell {

class GameData;
class HouseData;

class IRoomView {
 public:
  virtual ~IRoomView() = default;
  // The configured house with that number; nullptr when there is none.
  virtual std::shared_ptr<const HouseData> GetHouseDataDefault(int ID) = 0;
  // Queues the room bundle for download into `gameData.PreDownLoadBundleQueue` (unless it is
  // cached already, which takes it off that queue instead).
  virtual void CheckPreDownloadRoom(GameData& gameData, const std::string& roomBundle) = 0;
};

}  // namespace lumidell
