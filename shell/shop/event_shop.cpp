/*
 * Sells event items whose price climbs with each purchase, and builds the three-page window that
 * holds them beside event, coin and gem packs. A purchase starts in OnBtnBuyClick, which reprices
 * the card, checks the balance and takes the currency; ClaimReward then hands over the items,
 * counts the purchase on the running event and saves, and analytics come last. The count kept per
 * slot by the event drives the price, so SetUpData has to run again whenever it changes.
 * BuildEventShopWindow returns the window hidden with no page active, and OnShow with a page
 * number refreshes the cards and picks the page.
 */
#include "shell/shop/event_shop.h"

#include <algorithm>
#include <utility>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/game_data_event.h"
#include "core/data/shop_pack_ids.h"
#include "core/ports/game_analytics.h"
#include "core/services/cloud_service_controller.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/hud/ui_main_controller.h"
#include "shell/shop/shop_builder.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Log;

// Price of the next purchase after `bought` earlier ones, capped at `maxCost`. With base 10, step
// 5 and cap 20 the prices run 10, 15, 20 and then stay at 20. A negative count is treated as 0,
// and the sum is made in long long so that a large count reaches the cap instead of overflowing
// int.
int EventItemPrice(int baseCost, int step, int maxCost, int bought) {
  const long long price = static_cast<long long>(baseCost) + static_cast<long long>(std::max(0, bought)) * step;
  return static_cast<int>(std::min<long long>(maxCost, price));
}

// --- item card -----------------------------------------------------------------------------------

void Event1ShopTabItem_ItemController::SetUpData() {
  // A catalogue supplied with the services takes precedence over the world's own.
  ResourceHelper* catalogue = services_->catalogue ? services_->catalogue : ResourceHelper::Instance(world());
  if (platform::Image* picture = icon.get(); picture && catalogue) catalogue->GetIconSprite(ItemID).ShowIn(*picture);
  if (GameObject* coin = goIconCoin.get()) coin->SetActive(!isGemCost);
  if (GameObject* gem = goIconGem.get()) gem->SetActive(isGemCost);
  GameDataEvent* event = currentEvent_ ? currentEvent_() : nullptr;
  // With no event running the count is taken as 0, so the card shows its base price; OnBtnBuyClick
  // still refuses to sell it.
  const int bought = event ? event->GetIAPShopSlot(Slot) : 0;
  CurrentCost = EventItemPrice(BaseCost, Step, MaxCost, bought);
  if (platform::Text* cost = txtCost.get()) cost->SetText(std::to_string(CurrentCost));
  if (platform::Text* count = txtNumber.get()) count->SetText("x" + std::to_string(number));
}

// The currency is taken before the items are handed over, and both come before the analytics.
// Every early return leaves the balance untouched.
void Event1ShopTabItem_ItemController::OnBtnBuyClick() {
  ShopServices& s = *services_;
  GameDataEvent* event = currentEvent_ ? currentEvent_() : nullptr;
  if (!event) {
    Log::Warning("Event shop: no event is running; nothing is sold");
    return;
  }
  // The purchase count may have changed since the card was last drawn, so the price is worked out
  // again before it is compared and charged.
  SetUpData();
  // Kept aside because ClaimReward ends in SetUpData, which moves CurrentCost on to the next
  // price; the spend logged below must be the amount actually paid.
  const int price = CurrentCost;
  GameData& save = s.data.GetGameData();
  // A balance equal to the price is enough. When it falls short, the player is sent to page 3 for
  // gems or 2 for coins, the numbers this window gives those pages.
  if ((isGemCost ? save.Gem : save.Gold) < price) {
    if (s.openPage) s.openPage(isGemCost ? 3 : 2);
    return;
  }
  if (isGemCost) {
    s.data.AddGem(-price, true);
  } else {
    s.data.AddGold(-price, true);
  }
  ClaimReward();
  // For an event with id 7 a gem purchase is logged as "game_event_7_buy_item_gem"; a card with
  // isEvent off logs plain "buy_item_gem".
  const std::string prefix = "game_event_" + std::to_string(event->EventID) + "_";
  const std::string name = isGemCost ? "buy_item_gem" : "buy_item_coin";
  s.data.Analytics().FASetEvent(isEvent ? prefix + name : name,
                                {{"source", CloudServiceController::ConvertTaskID2Number(ItemID)}});
  const std::string spent = isGemCost ? "gem_spend_item_buy" : "coin_spend_item_buy";
  LogEventSpendVirtualCurrency(s.data.Analytics(), isGemCost ? "gem" : "coin", isEvent ? prefix + spent : spent, price);
}

// Hands over the goods and records the purchase, without checking or taking any payment;
// OnBtnBuyClick has done that by the time it calls here.
void Event1ShopTabItem_ItemController::ClaimReward() {
  ShopServices& s = *services_;
  GameDataEvent* event = currentEvent_ ? currentEvent_() : nullptr;
  GameObject* from = goIconGem.get() ? goIconGem.get() : &gameObject();
  UIMainController* display = s.display ? s.display() : nullptr;
  // What the card shows is what arrives: `number` of the item.
  for (int i = 0; i < std::max(1, number); ++i) {
    // The spawnItem hook, when set, replaces the display's SpawnReward. A copy the display fails
    // to give is logged and the loop carries on with the rest.
    if (s.spawnItem) {
      s.spawnItem(ItemID, *from);
    } else if (display) {
      if (auto given = display->SpawnReward(ItemID, *from, true); !given) {
        Log::Error("Event shop: " + ItemID + " was not given: " + given.message());
      }
    }
  }
  // Counted once per purchase, not per copy: a card giving 2 of an item moves its price up by one
  // step. It comes before SetUpData, which reads the count for the next price.
  if (event) event->AddIAPShopSlot(Slot);
  if (auto saved = s.data.SaveData(false); !saved) Log::Error("Event shop: the save failed: " + saved.message());
  SetUpData();
}

// --- the window ----------------------------------------------------------------------------------

bool ShopEvent1Controller::IsOpen() const { return Contain && Contain->activeSelf(); }

// Reopening redraws every card, so prices follow purchases and events that changed while the
// window was hidden. No page is selected here; that is left to ShowPage.
void ShopEvent1Controller::OnShow() {
  if (GameObject* contain = Contain.get()) contain->SetActive(true);
  for (const auto& card : SaleOfTheDay) {
    if (card) card->SetUpData(true, 1);
  }
  for (const auto& card : ShopCoinItems) {
    if (card) card->SetUpData();
  }
  for (const auto& card : ShopGemItems) {
    if (card) card->SetUpData();
  }
  for (const auto& card : ShopCoinGemAdsItems) {
    if (card) card->SetUpData();
  }
  for (const auto& card : Event1ShopTabItem) {
    if (card) card->SetUpData();
  }
}

// The number becomes the page's object name: 1 for items, 2 for coins, 3 for gems.
void ShopEvent1Controller::OnShow(int panel) {
  OnShow();
  ShowPage(std::to_string(panel));
}

// Pages and tabs are matched by object name, so the names given in BuildEventShopWindow are part
// of this method's contract.
void ShopEvent1Controller::ShowPage(const std::string& name) {
  GameObject* pages = Pages.get();
  if (!pages) return;
  bool found = false;
  // The name is looked for before anything is switched, so an unknown page leaves the current one
  // showing instead of blanking the window.
  for (int i = 0; i < pages->childCount(); ++i) found = found || pages->GetChild(i)->name() == name;
  if (!found) return;
  for (int i = 0; i < pages->childCount(); ++i) pages->GetChild(i)->SetActive(pages->GetChild(i)->name() == name);
  currentPage_ = name;
  if (GameObject* tabs = Tabs.get()) {
    for (int i = 0; i < tabs->childCount(); ++i) {
      GameObject* tab = tabs->GetChild(i);
      // Page "2" belongs to the tab named "ShopTab2"; the marks of the other tabs are cleared in
      // the same pass.
      if (GameObject* mark = tab->Find("Selected")) mark->SetActive(tab->name() == "ShopTab" + name);
    }
  }
}

void ShopEvent1Controller::OnHide() {
  if (!IsOpen()) return;
  StartCoroutine(DelayClose());
}

// The root stays active through the wait, so IsOpen keeps answering true until it ends. The page
// name is cleared only after the root is hidden.
platform::Routine ShopEvent1Controller::DelayClose() {
  co_await platform::WaitForSeconds{kCloseWait};
  if (GameObject* contain = Contain.get()) contain->SetActive(false);
  currentPage_.clear();
}

// --- content and layout --------------------------------------------------------------------------

std::vector<EventShopCard> Event1ShopCards() {
  return {
      {0, "1001_1_2", 1, 10, 5, 20, false}, {1, "1002_1_2", 1, 15, 5, 30, false}, {2, "1009_1_2", 2, 20, 10, 50, false},
      {3, "1003_1_3", 1, 5, 2, 11, true},   {4, "1010_1_2", 1, 8, 4, 16, true},   {5, "1023_4_3", 1, 6, 3, 15, true},
  };
}

// Builds the whole window once under `canvas`. The cards share one services object, and the item
// cards get `currentEvent` as a function they call on each refresh and purchase, so an event that
// starts or ends later is noticed without rebuilding.
ShopEvent1Controller& BuildEventShopWindow(GameObject& canvas, std::shared_ptr<ShopServices> services,
                                           std::function<GameDataEvent*()> currentEvent,
                                           const std::vector<EventShopCard>& cards) {
  // The controller sits on this outer holder and not on the frame it hides, so closing the window
  // does not deactivate the object running the DelayClose coroutine.
  GameObject& holder = theme::Stretch(canvas, "ShopEvent1Controller");
  auto& shop = holder.AddComponent<ShopEvent1Controller>(services);
  theme::PanelFrame frame = theme::BuildPanelFrame(
      holder, "EventShopContain",
      {.title = "Event shop", .cardSize = {1020.0, 1700.0}, .closeButton = true, .sortingOrder = 30});
  shop.Contain = *frame.root;
  theme::AddPanelAnimator(*frame.root);
  if (frame.close) frame.close->onClick.Add(shop, [&shop] { shop.OnHide(); });
  GameObject& content = *frame.content;

  GameObject& tabs = theme::Place(content, "Tabs", {0.0, 680.0}, {900.0, 110.0});
  shop.Tabs = tabs;
  const char* labels[] = {"Items", "Coins", "Gems"};
  for (int i = 0; i < 3; ++i) {
    // Tab index 0 opens page "1"; the same string names the tab, which is how ShowPage finds its
    // mark.
    const std::string page = std::to_string(i + 1);
    platform::Button& tab = theme::MakeButton(tabs, "ShopTab" + page, {(i - 1) * 300.0, 0.0}, {260.0, 90.0}, labels[i],
                                              theme::ButtonStyle::Secondary);
    GameObject& mark = theme::Place(tab.gameObject(), "Selected", {0.0, -58.0}, {200.0, 12.0});
    theme::Fill(mark, theme::colors::kRibbon, 6.0).SetRaycastTarget(false);
    mark.SetActive(false);
    tab.onClick.Add(shop, [&shop, page] { shop.ShowPage(page); });
  }
  const platform::Vec2 pagesSize{940.0, 1280.0};
  GameObject& pages = theme::Place(content, "Pages", {0.0, -40.0}, pagesSize);
  shop.Pages = pages;
  GameObject& items = theme::Place(pages, "1", {0.0, 0.0}, pagesSize);
  // At most six cards are placed, in three columns and two rows: index 4 lands at x 0, y 20. A
  // third row would be at y -380, on top of the event packs at -420.
  for (std::size_t i = 0; i < cards.size() && i < 6; ++i) {
    const EventShopCard& c = cards[i];
    const platform::Vec2 at{(static_cast<double>(i % 3) - 1.0) * 310.0, 420.0 - 400.0 * static_cast<double>(i / 3)};
    GameObject& card = ShopWell(items, "EventItem" + std::to_string(c.slot), at, {290.0, 370.0});
    auto& item = card.AddComponent<Event1ShopTabItem_ItemController>(services, currentEvent);
    item.Slot = c.slot;
    item.ItemID = c.itemId;
    item.number = c.number;
    item.BaseCost = c.baseCost;
    item.Step = c.step;
    item.MaxCost = c.maxCost;
    item.isGemCost = c.gems;
    auto& icon = theme::Place(card, "icon", {0.0, 80.0}, {150.0, 150.0}).AddComponent<platform::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    item.icon = icon;
    item.txtNumber = ShopLabel(card, "txtNumber", {0.0, -30.0}, {260.0, 60.0}, "", theme::TextStyle::Heading);
    platform::Button& buy = theme::MakeButton(card, "BtnCost", {0.0, -125.0}, {240.0, 96.0}, "");
    item.goBtnCost = buy.gameObject();
    if (auto* label = buy.gameObject().Find("Face/Label")) {
      // Moved right of centre to leave room for the currency icon at x -70.
      label->SetAnchoredPosition({28.0, 0.0});
      item.txtCost = *label->GetComponent<platform::Text>();
    }
    // Both icons are made in the same spot, and SetUpData shows the one matching isGemCost.
    item.goIconCoin = theme::Place(buy.gameObject(), "IconCoin", {-70.0, 4.0}, {60.0, 60.0});
    theme::Emoji(*item.goIconCoin, "\xF0\x9F\xAA\x99");
    item.goIconGem = theme::Place(buy.gameObject(), "IconGem", {-70.0, 4.0}, {60.0, 60.0});
    theme::Emoji(*item.goIconGem, "\xF0\x9F\x92\x8E");
    buy.onClick.Add(item, [&item] { item.OnBtnBuyClick(); });
    // OnShow refreshes only what these lists hold, so a card left out would keep its empty labels.
    shop.Event1ShopTabItem.emplace_back(item);
  }
  // The event packs under the items, always takable (only limited packs run out).
  for (std::size_t i = 0; i < shop_packs::kEventPacks.size(); ++i) {
    const std::string id = shop_packs::kEventPacks[i];
    GameObject& card = ShopWell(items, "Pack_" + id, {(i == 0 ? -235.0 : 235.0), -420.0}, {450.0, 400.0});
    auto& pack = card.AddComponent<ShopPackageController>(services);
    pack.PackeID = id;
    pack.isEvent = true;
    pack.txtTitle = ShopLabel(card, "txtTitle", {0.0, 160.0}, {420.0, 70.0}, id, theme::TextStyle::Body);
    GameObject& contain = theme::Place(card, "contain", {0.0, 20.0}, {420.0, 150.0});
    contain.SetLocalScale({0.6, 0.6, 1.0});
    pack.contain = contain;
    platform::Button& buy = theme::MakeButton(card, "BtnBuy", {0.0, -140.0}, {260.0, 96.0}, "");
    pack.BtnBuy = buy;
    if (auto* label = buy.gameObject().Find("Face/Label")) pack.txtPrice = *label->GetComponent<platform::Text>();
    buy.onClick.Add(pack, [&pack] { pack.OnBtnBuyClick(); });
    shop.SaleOfTheDay.emplace_back(pack);
  }
  // Coins and gems: the packs of the home shop, and a free card each.
  for (int gems = 0; gems < 2; ++gems) {
    GameObject& page = theme::Place(pages, gems ? "3" : "2", {0.0, 0.0}, pagesSize);
    const auto& ids = gems ? shop_packs::kGemPacks : shop_packs::kCoinPacks;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // Two columns, filled left to right: index 3 lands at x 230, y 200 - 420 = -220.
      const platform::Vec2 at{i % 2 == 0 ? -230.0 : 230.0, 200.0 - 420.0 * static_cast<double>(i / 2)};
      GameObject& card = ShopWell(page, std::string("Pack_") + ids[i], at, {440.0, 390.0});
      auto& item = card.AddComponent<ShopCoinGemItem>(services);
      item.PackeID = ids[i];
      item.isEvent = true;
      theme::Emoji(theme::Place(card, "Icon", {0.0, 90.0}, {140.0, 140.0}),
                   gems ? "\xF0\x9F\x92\x8E" : "\xF0\x9F\xAA\x99");
      // Looked up by name, so the icon has to be placed before this line.
      item.spawnPos = *card.Find("Icon");
      item.txtNumber = ShopLabel(card, "txtNumber", {0.0, -20.0}, {400.0, 70.0}, "", theme::TextStyle::Heading);
      platform::Button& buy = theme::MakeButton(card, "BtnBuy", {0.0, -125.0}, {300.0, 100.0}, "");
      if (auto* label = buy.gameObject().Find("Face/Label")) item.txtPrice = *label->GetComponent<platform::Text>();
      buy.onClick.Add(item, [&item] { item.OnBtnBuyClick(); });
      (gems ? shop.ShopGemItems : shop.ShopCoinItems).emplace_back(item);
    }
  }
  // All pages start hidden; the first successful ShowPage turns one on.
  for (int i = 0; i < pages.childCount(); ++i) pages.GetChild(i)->SetActive(false);
  frame.root->SetActive(false);
  return shop;
}

}  // namespace lumidell::shell
