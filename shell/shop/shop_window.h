#pragma once
// The shop window of the home scene and its cards.
//
// ShopController shows the shop state of the save: today's two sale packs, the two daily offers
// (a free piggy-bank item and an energy item for a video), the five daily item slots with their
// refreshes, four boxes with rising prices, the coin and gem packs and their free-video cards,
// and besides that normal view a starter-offer view and a season-pack view. Pages "1" to "6":
// sale of the day, daily offers, item slots, boxes, coin packs, gem packs. Every purchase with
// coins or gems checks the balance first: short, the shop moves to page "5" (coins) or "6"
// (gems) and nothing is paid; otherwise the price is taken exactly, the goods granted and the save
// written at once. Packs with a price are bought through the store (purchases.h).
//
// Unlocked for good once task "0_1_9" is done: the display's shop buttons show from then on.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"
#include "shell/shop/purchases.h"

namespace lumidell {
class DataController;
class IGameClock;
class UIMainController;
class ResourceHelper;
namespace platform {
class Button;
class GameObject;
class ICalendarClock;
class Image;
class IRandom;
class Text;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::shell {

class IAdsService;
class ShopRules;

inline constexpr const char* kUnlockShopTask = "0_1_9";
inline constexpr const char* kShopTab3Task = "0_1_15";
inline constexpr int kGemRefreshPrice = 50;
inline constexpr const char* kPiggyItem = "34_3_1";
inline constexpr const char* kEnergyOfferItem = "21_7_1";

// What the shop's windows and cards are built with. The display pays the flights; where it is
// missing the goods are added to the save without a flight.
struct ShopServices {
  DataController& data;
  const platform::ICalendarClock& device;
  const IGameClock& gameClock;
  ShopRules* rules = nullptr;  // the home shop's daily state; none in the event scenes
  IAdsService& ads;
  IPurchaseService& store;
  platform::IRandom& random;
  ResourceHelper* catalogue = nullptr;
  std::function<UIMainController*()> display;
  // Opens the shop of the scene on a page (the coin or gem page when funds are short).
  std::function<void(int page)> openPage;
  // A box or slot reward that is a board item; the home display's item reward by default.
  std::function<void(const std::string& id, platform::GameObject& from)> spawnItem;
};

// The goods of a pack handed to the display: coins, gems and energy (a chain-22 id) fly to their
// counters, any other id arrives `Value` times as a reward. Without a display they go into the
// save directly.
void GrantPackContents(const ShopServices& services, const Pack& pack, const std::vector<platform::GameObject*>& from,
                       bool isEvent);

// One pack card: sale of the day, starter, season or event pack.
class ShopPackageController final : public platform::Component {
 public:
  explicit ShopPackageController(std::shared_ptr<ShopServices> services) : services_(std::move(services)) {}

  std::string PackeID;
  bool isEvent = false;
  int PackType = 1;  // 0: a sale pack of today
  bool isLimited = false;
  int limitedAmount = 0;
  bool isInitData = false;
  platform::WeakRef<platform::Text> txtTitle, txtPrice, txtQuota;
  platform::WeakRef<platform::GameObject> contain;
  platform::WeakRef<platform::Button> BtnBuy;
  platform::WeakRef<platform::GameObject> Grey;
  platform::WeakRef<platform::GameObject> RemoveAds;  // may be absent

  // Draws the card and shows it; `packType` -999 keeps the stored type.
  void SetUpData(bool canBuy, int packType);
  // The take button: asks the store; the grant follows an approval.
  void OnBtnBuyClick();
  // Grants the pack of an approved purchase.
  void OnFinishPurchase(const Pack& pack);
  int LimitedLeft() const;

 private:
  std::shared_ptr<ShopServices> services_;
  bool canBuy_ = true;
};

// One coin or gem pack card.
class ShopCoinGemItem final : public platform::Component {
 public:
  explicit ShopCoinGemItem(std::shared_ptr<ShopServices> services) : services_(std::move(services)) {}

  std::string PackeID;
  bool isEvent = false;
  platform::WeakRef<platform::Text> txtNumber, txtPrice;
  platform::WeakRef<platform::GameObject> spawnPos;
  platform::WeakRef<platform::GameObject> RemoveAds;

  void SetUpData();
  void OnBtnBuyClick();
  // Only the coins and gems of the pack.
  void OnFinishPurchase(const Pack& pack);

 private:
  std::shared_ptr<ShopServices> services_;
};

// One free coin (Type 0) or gem (Type 1) card: a video pays a random amount in [min, max).
class ShopCoinGemAdsItem final : public platform::Component {
 public:
  explicit ShopCoinGemAdsItem(std::shared_ptr<ShopServices> services) : services_(std::move(services)) {}

  int Type = 0;
  int RewardValueMin = 0;
  int RewardValueMax = 0;
  std::string AdsName;
  bool isEvent = false;
  platform::WeakRef<platform::GameObject> goBtnAds, goBtnAdsCoolDown, grayAllImage, SpawnPos;
  platform::WeakRef<platform::Text> txtAdsCoolDown;
  platform::WeakRef<platform::Button> btnWatchAds;
  // After a reward (the home shop then shows an interstitial on closing).
  std::function<void()> onClaimed;

  void SetUpData();
  void OnBtnAdsClick();
  void ClaimReward();
  int Amount() const;

 private:
  platform::Routine IECountDownAds();
  double Stamp() const;
  std::shared_ptr<ShopServices> services_;
  platform::RoutineHandle countdown_;
};

class ShopController;

// One daily item slot card.
class ShopTabItem_ItemController final : public platform::Component {
 public:
  explicit ShopTabItem_ItemController(std::shared_ptr<ShopServices> services) : services_(std::move(services)) {}

  int Slot = 0;
  platform::WeakRef<ShopController> window;  // the owner, told of a purchase
  platform::WeakRef<platform::GameObject> goBtnAds, goBtnCost, goIconGem, goIconCoin, goBtnAdsCoolDown, GrayAllImage;
  platform::WeakRef<platform::Text> txtCost, txtNumber, txtAdsCoolDown, txtName;
  platform::WeakRef<platform::Image> icon;
  platform::WeakRef<platform::Button> btnCost, btnAds;
  int coolDown = 0;

  void SetUpData();
  void OnBtnCostClic();
  void OnBtnAdsClick();
  void ClaimReward();

 private:
  platform::Routine IECountDownAds();
  std::shared_ptr<ShopServices> services_;
  platform::RoutineHandle countdown_;
};

class ShopController final : public platform::Component {
 public:
  static constexpr double kPageMoveDelay = 0.1;  // real time
  static constexpr double kCloseWait = 0.15;     // scaled time

  explicit ShopController(std::shared_ptr<ShopServices> services) : services_(std::move(services)) {}

  // --- placed in the scene ---------------------------------------------------------------------
  platform::WeakRef<platform::GameObject> Contain, GoShop, GoStarter, GoSSEvent, Pages, Tabs;
  std::vector<platform::WeakRef<platform::Text>> txtCountDown2Midnight;
  platform::WeakRef<platform::Text> txtCountDown2Noon;
  std::vector<platform::WeakRef<platform::Text>> BoxTabCost;
  std::vector<platform::WeakRef<ShopPackageController>> SaleOfTheDay, Starter, SSEventPack;
  std::vector<platform::WeakRef<platform::GameObject>> ShopTabBoxSpawnPos;
  std::vector<std::string> ShopTabBoxID;
  std::vector<int> ShopTabBoxBaseCost;
  std::vector<platform::WeakRef<platform::GameObject>> dailyOfferGrayAllImage, dailyOfferSpawnPos;
  std::vector<platform::WeakRef<platform::Button>> dailyOfferButton;
  std::vector<platform::WeakRef<ShopTabItem_ItemController>> ShopTabItem_ItemControllers;
  platform::WeakRef<platform::GameObject> ShopTabItemBtnRefreshAds;
  std::vector<platform::WeakRef<ShopCoinGemItem>> ShopCoinItems, ShopGemItems;
  std::vector<platform::WeakRef<ShopCoinGemAdsItem>> ShopCoinGemAdsItems;
  platform::WeakRef<platform::GameObject> Notification, CoinNotification, GemNotification;
  std::vector<platform::WeakRef<platform::GameObject>> goBtnShops;
  platform::WeakRef<platform::GameObject> goBtnStarterPack, GoSSEventSale;
  platform::WeakRef<platform::Text> txtSaleOffTag, SPTimeCount;
  // The page names in their order; a page of things all taken moves to the end.
  std::vector<std::string> pageOrder{"1", "2", "3", "4", "5", "6"};

  bool CheckShowRelaxCorner = true;
  bool canShowShop = false;
  bool isCountDownStarter = false;
  // Closing: the relax corner's offer where it opens, else the interstitial of the shop.
  std::function<bool()> showRelaxCorner;

  // --- operations ------------------------------------------------------------------------------
  void SetUpShopButton();
  void CheckBtnStarterPack();
  void ShowStarterPack();
  void OnShow(int panel);
  void OnShow();
  void OnShowShopIngame();
  void ShowSSEventPack();
  void CheckNotification();
  void SetUpData();
  void SetTextShopBox();
  void DoRefreshShopTabItem();
  ShopPackageController* GetShopPackageController(const std::string& packID) const;
  bool IsOpen() const;
  // The page now shown; "" while closed.
  std::string CurrentPage() const { return currentPage_; }
  void ShowPage(const std::string& name);
  int BoxPriceOf(int index);

  // --- buttons ---------------------------------------------------------------------------------
  void OnHide();
  void OnBtnClaimPiggyClick();
  void OnBtnClaimEnergyClick();
  void OnBtnShopTabItemBtnRefreshAdsClick();
  void OnBtnRereshGemClick();
  void OnBtnBuyBoxClick(int Index);

  ShopServices& services() const { return *services_; }

 private:
  platform::Routine IECountDownStarterPack();
  platform::Routine IECountDown2Midnight();
  platform::Routine DelayClose();
  void ArrangeTabs();
  void MovePageToEnd(const std::string& name);

  std::shared_ptr<ShopServices> services_;
  std::string currentPage_;
  platform::RoutineHandle midnight_;
  platform::RoutineHandle starterCountdown_;
};

}  // namespace lumidell::shell

namespace lumidell::shell {

// Grants, once the scene has started, the purchases the store approved that the game has not
// granted yet (the game was stopped between the store's approval and the save of the grant),
// from the packaged pack table "iap_packs"; then it saves once and removes itself.
class IAPSilentProcesser final : public platform::Component {
 public:
  static constexpr double kStartWait = 1.0;  // scaled time

  IAPSilentProcesser(DataController& data, IPurchaseService& store) : data_(data), store_(store) {}

  // The ids of the packs about to be granted, read from the store when the pass begins.
  std::vector<std::string> iapPacks;
  bool canProcessIAP = true;

  // One pack id of "iap_packs", straight into the save; false when the table lacks it.
  bool ProcessPurchase(const std::string& packId);

 protected:
  void Start() override;

 private:
  platform::Routine Run();
  Packs Table() const;

  DataController& data_;
  IPurchaseService& store_;
};

}  // namespace lumidell::shell
