#pragma once
// The kinds of panel. Many name no panel of this game; the values are kept as they are because
// panels and tutorials compare them.

#include <cstdint>

namespace lumidell::ui {

enum class PanelType : std::int32_t {
  none = 0,
  mainMenu = 1,
  salePack = 2,
  setting = 3,
  ItemMessagePanel = 4,
  UnlockFurniture = 5,
  ShopController = 6,
  ItemDecoController = 7,
  ChangeFurniture = 8,
  SelectHouseController = 9,
  LevelSelectorController = 10,
  LanguagesPanel = 11,
  RateUsController = 12,
  StarterPackPanelController = 13,
  DailyRewardController = 14,
  IceCreamController = 15,
  EnergyPanelController = 16,
  CompleteRoomGiftPanel = 17,
  NewRoomPanel = 18,
  RewardPanelController = 19,
  Tutorial = 20,
  QuitGamePanel = 21,
  UpgradeWithRubyPanel = 22,
  GameController = 23,
  Pause = 24,
  LosePanelController = 25,
  WinPanelController = 26,
  FreeItemPanel = 27,
  UseItemPanel = 28,
  BuyOrWatchAdsItemPanel = 29,
  GamePlayBuyRuby = 30,
  RestaurantUnlockPanel = 31,
  KeyPanelController = 32,
  NotepadPanel = 33,
  Sharing = 34,
  VideosAdsPanel = 35,
  quitSalePack = 36,
  DailyOfferPanel = 37,
};

}  // namespace lumidell::ui
