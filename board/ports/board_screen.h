#pragma once
// What the board's panels ask of the main display above them: the toast and the shop. The
// display plugs itself into the world's parts as IBoardScreen while its scene is loaded; with
// none plugged the panels write what they would have shown to the log.

#include <string>

namespace lumidell {

class IBoardScreen {
 public:
  virtual ~IBoardScreen() = default;
  // The notification strip with `text`, hidden again by itself.
  virtual void ShowInGameNotification(const std::string& text) = 0;
  // The shop at a page (5 coin packs, 6 gem packs; 2 and 3 on an event display) once the shop
  // is open to the player; nothing before.
  virtual void ShowShop(int PanelIndex) = 0;
};

}  // namespace lumidell
