#pragma once
// What the main board asks of the heads-up display of its scene: paying out collected rewards,
// offering energy, the energy countdown and the shop's dots. The display plugs itself into the
// world's parts as IBoardDisplay while its scene is loaded. Without one the board pays straight
// into the player's data, so a collected item is never lost unpaid.

#include <string>

namespace lumidell {

namespace platform {
class GameObject;
}

class IBoardDisplay {
 public:
  virtual ~IBoardDisplay() = default;
  // Each adds the amount at once and shows it flying from `from` to its counter.
  virtual void SpawnRewardCoin(int value, platform::GameObject& from, bool ajustSpawnPos) = 0;
  virtual void SpawnRewardGem(int value, platform::GameObject& from, bool ajustSpawnPos) = 0;
  virtual void SpawnRewardEnergy(int value, platform::GameObject& from, bool ajustSpawnPos) = 0;
  virtual void SpawnRewardEXP(int value, platform::GameObject& from, bool ajustSpawnPos) = 0;
  // A tapped producer without energy.
  virtual void ShowBuyEnergy() = 0;
  virtual void UpdateTextEnergyCountTime(bool active, const std::string& text) = 0;
  // The shop button's notification dots, refreshed when the board opens.
  virtual void CheckShopNotification() = 0;
  // Where the reward queue's button stands; null when the display has no such place.
  virtual platform::GameObject* QueueAnchor() = 0;
};

}  // namespace lumidell
