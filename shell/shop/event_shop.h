#pragma once
// The event scenes' shop: pack cards (always takable unless limited), coin and gem pack cards,
// free coin and gem cards, and item cards whose price rises with every purchase of the running
// event: min(MaxCost, BaseCost + purchases × Step). The purchase counts live in the event's save
// record, so a new event run starts every card at its base price again. Pages "1" (items and
// packs), "2" (coins) and "3" (gems); too few coins or gems open page "2" or "3" and nothing is
// paid. No daily state, no interstitial and no relax corner on closing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "shell/shop/shop_window.h"

namespace lumidell {
class GameDataEvent;
}

namespace lumidell::shell {

// The price of the next purchase after `bought` of them.
int EventItemPrice(int baseCost, int step, int maxCost, int bought);

// The base of a shop window opened on a page.
class UIShop : public platform::Component {
 public:
  virtual void OnShow(int panel) { (void)panel; }
};

// One item card of the event shop.
class Event1ShopTabItem_ItemController final : public platform::Component {
 public:
  // `currentEvent` is the running event's record; none outside an event.
  Event1ShopTabItem_ItemController(std::shared_ptr<ShopServices> services, std::function<GameDataEvent*()> currentEvent)
      : services_(std::move(services)), currentEvent_(std::move(currentEvent)) {}

  int Slot = 0;
  std::string ItemID;
  int number = 1;
  int BaseCost = 0;
  int Step = 0;
  int MaxCost = 0;
  bool isGemCost = false;
  int CurrentCost = 0;
  bool isEvent = true;
  platform::WeakRef<platform::Text> txtCost, txtNumber;
  platform::WeakRef<platform::Image> icon;
  platform::WeakRef<platform::GameObject> goBtnCost, goIconGem, goIconCoin;

  void SetUpData();
  void OnBtnBuyClick();
  // `number` deliveries of ItemID; the purchase count goes up before the save, so the save
  // holds both.
  void ClaimReward();

 private:
  std::shared_ptr<ShopServices> services_;
  std::function<GameDataEvent*()> currentEvent_;
};

class ShopEvent1Controller final : public UIShop {
 public:
  static constexpr double kCloseWait = 0.15;  // scaled time

  explicit ShopEvent1Controller(std::shared_ptr<ShopServices> services) : services_(std::move(services)) {}

  platform::WeakRef<platform::GameObject> Contain, Pages, Tabs;
  std::vector<platform::WeakRef<ShopPackageController>> SaleOfTheDay;
  std::vector<platform::WeakRef<ShopCoinGemItem>> ShopCoinItems, ShopGemItems;
  std::vector<platform::WeakRef<ShopCoinGemAdsItem>> ShopCoinGemAdsItems;
  std::vector<platform::WeakRef<Event1ShopTabItem_ItemController>> Event1ShopTabItem;

  void OnShow(int panel) override;
  void OnShow();
  void OnHide();
  bool IsOpen() const;
  std::string CurrentPage() const { return currentPage_; }
  void ShowPage(const std::string& name);

 private:
  platform::Routine DelayClose();
  std::shared_ptr<ShopServices> services_;
  std::string currentPage_;
};

// One item card's values.
struct EventShopCard {
  int slot = 0;
  std::string itemId;
  int number = 1;
  int baseCost = 0;
  int step = 0;
  int maxCost = 0;
  bool gems = false;
};

// The event 1 shop's item cards.
std::vector<EventShopCard> Event1ShopCards();

// The event shop's window on the event scene's canvas.
ShopEvent1Controller& BuildEventShopWindow(platform::GameObject& canvas, std::shared_ptr<ShopServices> services,
                                           std::function<GameDataEvent*()> currentEvent,
                                           const std::vector<EventShopCard>& cards);

}  // namespace lumidell::shell
