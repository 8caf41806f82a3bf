/*
 * Runs the shop window and its cards: it shows the save's shop state, takes payment by store
 * purchase, coins, gems or rewarded video, and hands out what was bought. Cards and window share
 * one ShopServices and read the IAPData anew at each refresh, so a handler changes the save first
 * and then calls SetUpData to redraw. Opening the window applies the daily rules before the cards
 * are filled, and coroutines then drive the countdowns and the half-day roll. Purchases the store
 * still holds as unconsumed are granted separately by IAPSilentProcesser, which works on the save
 * without the window.
 */
#include "shell/shop/shop_window.h"

#include <algorithm>
#include <utility>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "core/ports/game_analytics.h"
#include "core/ports/player_classify.h"
#include "core/ports/reminders.h"
#include "core/ports/translations.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/game_clock.h"
#include "core/time/tool_helper.h"
#include "core/ui/gray_all_image.h"
#include "platform/base/asset_store.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/json/reader.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/ads_service.h"
#include "shell/hud/ui_main_controller.h"
#include "shell/shop/shop_rules.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Log;

namespace {

// The catalogue of the scene, once it runs.
ResourceHelper* Catalogue(const ShopServices& s, platform::World& world) {
  // A catalogue given in the services wins over the scene's instance. Callers check for null and
  // leave the icon as it is.
  return s.catalogue ? s.catalogue : ResourceHelper::Instance(world);
}

// A failure is logged and the caller carries on, so one bad item does not keep the rest of a pack
// from being given.
void Report(const platform::Status& status) {
  if (!status) Log::Error("Shop: a reward was not given: " + status.message());
}

void Save(DataController& data) {
  if (auto saved = data.SaveData(false); !saved) Log::Error("Shop: the save failed: " + saved.message());
}

// A snapshot of the direct children in child order. OnFinishPurchase relies on that order to match
// item i of a pack to cell i of its card.
std::vector<GameObject*> ChildrenOf(const GameObject& parent) {
  std::vector<GameObject*> out;
  for (int i = 0; i < parent.childCount(); ++i) out.push_back(parent.GetChild(i));
  return out;
}

// The grey component is added on first use, so scene objects need no preparation. A reference
// whose object is gone is ignored.
void SetGrey(const platform::WeakRef<GameObject>& object, bool grey) {
  GameObject* go = object.get();
  if (!go) return;
  auto* gray = go->GetComponent<ui::GrayAllImage>();
  if (!gray) gray = &go->AddComponent<ui::GrayAllImage>();
  if (grey) {
    gray->DoGray();
  } else {
    gray->UndoGray();
    gray->Status = ui::GrayAllImage::kNormal;
  }
}

void SetInteractable(const platform::WeakRef<platform::Button>& button, bool on) {
  if (platform::Button* b = button.get()) b->SetInteractable(on);
}

// Replaces the first "{0}" alone: "{0} left" with "3" gives "3 left". A translation without the
// mark comes back unchanged.
std::string Format(std::string pattern, const std::string& first) {
  const auto at = pattern.find("{0}");
  if (at != std::string::npos) pattern.replace(at, 3, first);
  return pattern;
}

// The shop's own calendar date and hour of a stamp.
platform::CalendarTime DateOf(double stamp) { return platform::FromSecondsSince2000(stamp); }

// Takes the price or takes nothing. When the balance is short it opens page 6 for gems or page 5
// for coins and returns false, and the caller must then deliver nothing. A balance equal to the
// price is enough. The save is left to the caller, so that payment and goods are stored together.
bool Spend(const ShopServices& s, bool gems, int price, const std::string& source) {
  DataController& data = s.data;
  const GameData& save = data.GetGameData();
  const int balance = gems ? save.Gem : save.Gold;
  if (balance < price) {
    if (s.openPage) s.openPage(gems ? 6 : 5);
    return false;
  }
  if (gems) {
    data.AddGem(-price, true);
  } else {
    data.AddGold(-price, true);
  }
  LogEventSpendVirtualCurrency(data.Analytics(), gems ? "gem" : "coin", source, price);
  return true;
}

// The shared path of the pack cards. An unknown pack id stops before the store is asked. The
// callback holds its own share of the services, because the store may answer after the card that
// asked is gone. On approval `grant` is handed to GrantPurchaseOnce first and `after` runs last,
// so a card redraws from the state the grant left behind; any other outcome changes nothing here.
void BuyThroughStore(const std::shared_ptr<ShopServices>& services, const std::string& packId,
                     std::function<void(const Pack&)> grant, std::function<void()> after) {
  ShopServices& s = *services;
  const Pack* pack = FindPack(s.data.PacksIAPData, packId);
  if (!pack) {
    Log::Error("Shop: no pack \"" + packId + "\" in IAP_Config; nothing to buy");
    return;
  }
  PurchaseRequest request{
      .packId = packId, .price = pack->Price, .title = GameText(s.data.world(), pack->PackName.value_or(packId))};
  s.store.Purchase(request, [services, grant = std::move(grant), after = std::move(after)](
                                PurchaseOutcome outcome, const StorePurchase& purchase) {
    if (outcome != PurchaseOutcome::Approved) return;
    GrantPurchaseOnce(services->data, services->store, purchase, services->data.PacksIAPData, [&grant](const Pack& p) {
      if (grant) grant(p);
    });
    if (after) after();
  });
}

void LogIapOnTask(const ShopServices& s, const std::string& packId) {
  s.data.Analytics().FASetEvent("iap_on_task", {{"source", packId}, {"level_name", s.data.GetCurrentTopTask()}});
}

}  // namespace

// --- pack contents -----------------------------------------------------------------------------

void GrantPackContents(const ShopServices& s, const Pack& pack, const std::vector<GameObject*>& from, bool isEvent) {
  // With a display and a start object, rewards are spawned on screen through the display; without
  // either, the same amounts go straight into the data. Each branch must do one or the other,
  // never both, or the reward would be paid twice.
  UIMainController* display = s.display ? s.display() : nullptr;
  DataController& data = s.data;
  // The prefix goes on the analytics source alone: an event pack logs "event_coin_earn_iap" where
  // a normal one logs "coin_earn_iap".
  const std::string prefix = isEvent ? "event_" : "";
  for (std::size_t i = 0; i < pack.Items.size(); ++i) {
    const KeyValue& item = pack.Items[i];
    const std::string key = item.Key.value_or("");
    // A missing or unreadable amount becomes 0 and is skipped together with zero and negative
    // ones, so a bad row can never take currency away.
    const int value = item.GetValueToInt().value_or(0);
    if (value <= 0) continue;
    // Item i starts from object i, and items beyond the list share the last object. With three
    // items and one start object all three start there; an empty list gives null and so the direct
    // route.
    GameObject* start = i < from.size() ? from[i] : (from.empty() ? nullptr : from.back());
    const auto parts = ParseItemId(key);
    if (key == "Coin") {
      LogEventEarnVirtualCurrency(data.Analytics(), "coin", prefix + "coin_earn_iap", value);
      if (display && start)
        display->SpawnRewardCoin(value, *start, false);
      else
        data.AddGold(value, true);
    } else if (key == "Gem") {
      LogEventEarnVirtualCurrency(data.Analytics(), "gem", prefix + "gem_earn_iap", value);
      if (display && start)
        display->SpawnRewardGem(value, *start, false);
      else
        data.AddGem(value, true);
    } else if (parts && parts->chain == 22) {
      // For chain 22 the value is an amount of energy, not a number of pieces. This test has to
      // stand before the item branch, which would otherwise hand out such an id piece by piece if
      // the item table knows it.
      LogEventEarnVirtualCurrency(data.Analytics(), "energy", prefix + "iap", value);
      if (display && start)
        display->SpawnRewardEnergy(value, *start, false);
      else
        data.AddEnergy(value, true);
    } else if (parts && data.GetItemDataBase(key)) {
      for (int n = 0; n < value; ++n) {
        if (display && start) {
          Report(display->SpawnReward(key, *start, false));
        } else {
          // A new record for each piece: a single shared one would put the same object into the
          // queue several times.
          auto record = std::make_shared<IngameItemData>(key, std::make_shared<Point>(0, 0), data.Guids());
          record->ITEM_STATUS = ITEM_STATUS::NONE;
          data.AddItemInQueue(record, true);
        }
      }
    } else {
      Log::Warning("Shop: the pack item \"" + key + "\" is not an item; left out");
    }
  }
}

// --- pack card -----------------------------------------------------------------------------------

int ShopPackageController::LimitedLeft() const {
  // The count of purchases lives in the preferences under "limited" plus the pack id, not in the
  // save. Without preferences nothing counts as taken and the full limitedAmount is left. The
  // result can be negative, so SetUpData clamps the number it shows. The cast is there because
  // this method is const and the world is reached through a non-const call.
  const auto* preferences = const_cast<ShopPackageController*>(this)->world().services().Get<platform::IPreferences>();
  const int taken = preferences ? preferences->GetInt("limited" + PackeID, 0) : 0;
  return limitedAmount - taken;
}

// Can be called again and again: the item cells are built once, while the button, the texts and
// the grey state are set each time. A packType of -999 keeps the present PackType. The card is
// switched on at the end, so a caller that wants it hidden must switch it off afterwards.
void ShopPackageController::SetUpData(bool canBuy, int packType) {
  if (packType != -999) PackType = packType;
  const Pack* pack = FindPack(services_->data.PacksIAPData, PackeID);
  // The flag is set only once the pack is found, so a card set up before the pack table is filled
  // builds its cells on a later call.
  if (!isInitData && pack) {
    if (GameObject* parent = contain.get()) {
      const double n = static_cast<double>(pack->Items.size());
      for (std::size_t i = 0; i < pack->Items.size(); ++i) {
        const KeyValue& item = pack->Items[i];
        GameObject& cell = parent->CreateChild("Item");
        cell.SetSizeDelta({110.0, 110.0});
        // Centres the row with a spacing of 190: three items stand at x = -190, 0 and 190, two at
        // -95 and 95.
        cell.SetAnchoredPosition({(static_cast<double>(i) - (n - 1.0) / 2.0) * 190.0, 20.0});
        auto& image = cell.AddComponent<platform::Image>();
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        const std::string key = item.Key.value_or("");
        if (ResourceHelper* catalogue = Catalogue(*services_, world())) {
          const IconSprite icon = key == "Coin"  ? catalogue->IconCoin
                                  : key == "Gem" ? catalogue->IconGem
                                                 : catalogue->GetIconSprite(key);
          icon.ShowIn(image);
        }
        GameObject& count = cell.CreateChild("Count");
        count.SetSizeDelta({180.0, 50.0});
        count.SetAnchoredPosition({0.0, -80.0});
        theme::AddText(count, "x" + item.Value.value_or("0"), theme::TextStyle::Body);
      }
    }
    isInitData = true;
  }
  // Keeps the caller's answer without the limit or the missing-pack test. OnBtnBuyClick checks the
  // limit again for itself, and the refresh after a purchase starts from this value.
  canBuy_ = canBuy;
  bool takable = canBuy && pack != nullptr;
  if (isLimited) {
    const int left = LimitedLeft();
    SetText(txtQuota, std::to_string(std::max(0, left)));
    if (left <= 0) takable = false;
  }
  SetGrey(platform::WeakRef<GameObject>(gameObject()), !takable);
  SetInteractable(BtnBuy, takable);
  if (pack) {
    SetText(txtTitle, GameText(world(), pack->PackName.value_or(PackeID)));
    SetText(txtPrice, PriceText(pack->Price));
  }
  // Shown while the player's recorded purchase value is still zero or less.
  SetActive(RemoveAds, services_->data.GetGameData().user_iap_value <= 0);
  gameObject().SetActive(true);
}

// The limit is read again at the tap, since the count may have changed since the card was drawn.
// The callbacks hold a weak reference because the card can be destroyed while the store dialog is
// open.
void ShopPackageController::OnBtnBuyClick() {
  if (!canBuy_ || (isLimited && LimitedLeft() <= 0)) return;
  platform::WeakRef<ShopPackageController> self(*this);
  BuyThroughStore(
      services_, PackeID,
      [self](const Pack& pack) {
        if (ShopPackageController* card = self.get()) card->OnFinishPurchase(pack);
      },
      [self] {
        ShopPackageController* card = self.get();
        if (!card) return;
        bool takable = card->canBuy_;
        // Today's sale pack (type 0) can be bought once, so its card locks at once. Other types
        // stay open and are closed by their limit, if they have one.
        if (card->PackType == 0) takable = false;
        card->SetUpData(takable, -999);
      });
}

void ShopPackageController::OnFinishPurchase(const Pack& pack) {
  ShopServices& s = *services_;
  LogIapOnTask(s, PackeID);
  // The rules mark the pack as taken in the save. For a starter pack this also ends the starter
  // offer that CheckBtnStarterPack shows.
  if (IAPData* shop = s.data.GetGameData().IAPData.get(); shop && s.rules)
    s.rules->OnPackTaken(*shop, PackeID, PackType);
  std::vector<GameObject*> from;
  if (GameObject* parent = contain.get()) {
    for (GameObject* child : ChildrenOf(*parent)) from.push_back(child);
  }
  // A card without item cells lets its rewards start from the card itself, so the list given to
  // GrantPackContents is never empty.
  if (from.empty()) from.push_back(&gameObject());
  GrantPackContents(s, pack, from, isEvent);
  if (isLimited) {
    if (auto* preferences = world().services().Get<platform::IPreferences>()) {
      // Counted during the grant, before the card's SetUpData runs as the `after` step; that
      // refresh then already shows the reduced number and locks the card at 0.
      preferences->SetInt("limited" + PackeID, preferences->GetInt("limited" + PackeID, 0) + 1);
    }
  }
}

// --- coin and gem pack card ----------------------------------------------------------------------

void ShopCoinGemItem::SetUpData() {
  // A card whose pack is missing or empty hides itself. Otherwise the amount shown is that of the
  // first item, even if the pack holds more.
  const Pack* pack = FindPack(services_->data.PacksIAPData, PackeID);
  if (!pack || pack->Items.empty()) {
    gameObject().SetActive(false);
    return;
  }
  SetText(txtNumber, pack->Items.front().Value.value_or("0"));
  SetText(txtPrice, PriceText(pack->Price));
  SetActive(RemoveAds, services_->data.GetGameData().user_iap_value <= 0);
}

void ShopCoinGemItem::OnBtnBuyClick() {
  platform::WeakRef<ShopCoinGemItem> self(*this);
  BuyThroughStore(
      services_, PackeID,
      [self](const Pack& pack) {
        if (ShopCoinGemItem* card = self.get()) card->OnFinishPurchase(pack);
      },
      [self] {
        if (ShopCoinGemItem* card = self.get()) card->SetUpData();
      });
}

void ShopCoinGemItem::OnFinishPurchase(const Pack& pack) {
  ShopServices& s = *services_;
  LogIapOnTask(s, PackeID);
  Log::Info("OnFinishPurchase");
  // Builds a reduced pack with the Coin and Gem items only, so anything else listed in the pack is
  // not given by this card. The single start object serves every item, because GrantPackContents
  // falls back to the last entry.
  Pack money;
  for (const KeyValue& item : pack.Items) {
    if (item.Key && (*item.Key == "Coin" || *item.Key == "Gem")) money.Items.push_back(item);
  }
  GameObject* start = spawnPos.get() ? spawnPos.get() : &gameObject();
  GrantPackContents(s, money, {start}, isEvent);
}

// --- free coin and gem card ----------------------------------------------------------------------

double ShopCoinGemAdsItem::Stamp() const {
  // Without shop state the stamp is 0, which makes any ordinary cooldown look long over.
  const IAPData* shop = services_->data.GetGameData().IAPData.get();
  if (!shop) return 0;
  return Type == 0 ? shop->ShopCoinAdsTimeStamp : shop->ShopGemAdsTimeStamp;
}

// The quota is tested before the cooldown: with no videos left today the button is locked and no
// countdown runs, however old the last claim is.
void ShopCoinGemAdsItem::SetUpData() {
  const int coolDown = services_->ads.GetAdsSettingByName(AdsName).adsCooldown;
  // Stops a countdown from an earlier call, so that two routines never write the same text.
  if (countdown_) StopCoroutine(countdown_);
  if (services_->ads.GetRemainQuota(AdsName) <= 0) {
    SetInteractable(btnWatchAds, false);
    SetActive(goBtnAds, true);
    SetActive(goBtnAdsCoolDown, false);
    SetGrey(grayAllImage, true);
    return;
  }
  SetInteractable(btnWatchAds, true);
  SetGrey(grayAllImage, false);
  const double now = services_->gameClock.GetUnixTimeStampNow(false);
  // With a cooldown of 300 and a stamp of 1000, the card counts down at 1200 (200 passed) and
  // offers the video from 1300 on.
  if (now - Stamp() >= coolDown) {
    SetActive(goBtnAds, true);
    SetActive(goBtnAdsCoolDown, false);
    services_->data.Analytics().FASetEvent("ads_show", {{"source", AdsName}});
  } else {
    SetActive(goBtnAds, false);
    SetActive(goBtnAdsCoolDown, true);
    // The routine is started only on an active object. A card refreshed while hidden gets its
    // countdown from the next SetUpData after it is shown.
    if (gameObject().activeInHierarchy()) countdown_ = StartCoroutine(IECountDownAds());
  }
}

platform::Routine ShopCoinGemAdsItem::IECountDownAds() {
  const int coolDown = services_->ads.GetAdsSettingByName(AdsName).adsCooldown;
  while (true) {
    // The stamp is read on each tick, so the remaining time follows the save. When it reaches
    // zero, SetUpData swaps the countdown for the video button.
    const double left = Stamp() + coolDown - services_->gameClock.GetUnixTimeStampNow(false);
    if (left <= 0) break;
    SetText(txtAdsCoolDown, ToolHelper::GetTextTime(left, true));
    co_await platform::WaitForSeconds{1.0};
  }
  SetUpData();
}

// The reward is given in the callback handed to the ads service, not at the tap. The weak
// reference covers a card destroyed while the video plays.
void ShopCoinGemAdsItem::OnBtnAdsClick() {
  platform::WeakRef<ShopCoinGemAdsItem> self(*this);
  services_->ads.ShowVideoReward(
      AdsName,
      [self] {
        if (ShopCoinGemAdsItem* card = self.get()) card->ClaimReward();
      },
      nullptr);
}

int ShopCoinGemAdsItem::Amount() const { return services_->random.Range(RewardValueMin, RewardValueMax); }

void ShopCoinGemAdsItem::ClaimReward() {
  ShopServices& s = *services_;
  // Drawn once and reused, so the amount paid and the amount in the analytics agree.
  const int amount = Amount();
  UIMainController* display = s.display ? s.display() : nullptr;
  GameObject* start = SpawnPos.get() ? SpawnPos.get() : &gameObject();
  if (Type == 1) {
    if (display)
      display->SpawnRewardGem(amount, *start, true);
    else
      s.data.AddGem(amount, true);
  } else {
    if (display)
      display->SpawnRewardCoin(amount, *start, true);
    else
      s.data.AddGold(amount, true);
  }
  // The stamp must be written before the save and before SetUpData below; otherwise the card would
  // redraw as ready and offer the next video at once.
  if (IAPData* shop = s.data.GetGameData().IAPData.get()) {
    (Type == 1 ? shop->ShopGemAdsTimeStamp : shop->ShopCoinAdsTimeStamp) = s.gameClock.GetUnixTimeStampNow(false);
  }
  const std::string prefix = isEvent ? "event_" : "";
  LogEventEarnVirtualCurrency(s.data.Analytics(), Type == 1 ? "gem" : "coin",
                              prefix + (Type == 1 ? "gem_earn_ads" : "coin_earn_ads"), amount);
  Save(s.data);
  if (onClaimed) onClaimed();
  SetUpData();
}

// --- item slot card ------------------------------------------------------------------------------

void ShopTabItem_ItemController::SetUpData() {
  ShopServices& s = *services_;
  // Kept in the member because IECountDownAds reads it there on each tick.
  coolDown = s.ads.GetAdsSettingByName("Ad_ShopItem").adsCooldown;
  if (countdown_) StopCoroutine(countdown_);
  IAPData* shop = s.data.GetGameData().IAPData.get();
  const ShopItemData* sid = shop ? GetShopItemData(*shop, Slot) : nullptr;
  if (!sid || !sid->ID) {
    // A slot the roll could not fill shows nothing.
    gameObject().SetActive(false);
    return;
  }
  // A new roll can fill a slot that an earlier one left empty, so the card has to be switched on
  // again here.
  gameObject().SetActive(true);
  ResourceHelper* catalogue = Catalogue(s, world());
  if (platform::Image* picture = icon.get(); picture && catalogue) catalogue->GetIconSprite(*sid->ID).ShowIn(*picture);
  SetText(txtName, GameText(world(), "name_" + *sid->ID));
  const bool left = sid->Current > 0;
  if (sid->Ads == 1) {
    SetActive(goBtnAds, true);
    SetActive(goBtnCost, false);
    SetActive(goBtnAdsCoolDown, false);
    // Only a slot with purchases left can show the countdown. A used-up one keeps its video
    // button, which the last block greys and locks.
    if (left) {
      SetInteractable(btnAds, true);
      SetGrey(GrayAllImage, false);
      SetText(txtNumber, Format(GameText(world(), "txt_left"), std::to_string(sid->Current)));
      const double now = s.gameClock.GetUnixTimeStampNow(false);
      if (now - shop->ShopTabItem_Slot0AdsTimeStamp >= coolDown) {
        s.data.Analytics().FASetEvent("ads_show", {{"source", std::string("Ad_ShopItem")}});
      } else {
        SetActive(goBtnAds, false);
        SetActive(goBtnAdsCoolDown, true);
        if (gameObject().activeInHierarchy()) countdown_ = StartCoroutine(IECountDownAds());
      }
    }
  } else {
    SetActive(goBtnAds, false);
    SetActive(goBtnCost, true);
    // Any key other than "Coin" counts as gems. OnBtnCostClic makes the same test, and the two
    // must agree or the icon would show one currency and the tap charge another.
    const bool coins = sid->Cost.Key.value_or("") == "Coin";
    SetActive(goIconCoin, coins);
    SetActive(goIconGem, !coins);
    SetActive(goBtnAdsCoolDown, false);
    SetText(txtCost, sid->Cost.Value.value_or(""));
    if (left) {
      SetInteractable(btnCost, true);
      SetGrey(GrayAllImage, false);
      SetText(txtNumber, Format(GameText(world(), "txt_left"), std::to_string(sid->Current)));
    }
  }
  // Used up: the card stays visible but grey until a new roll, and the lock goes on the button
  // that matches the kind of slot.
  if (!left) {
    SetGrey(GrayAllImage, true);
    SetText(txtNumber, "");
    SetInteractable(sid->Ads == 1 ? btnAds : btnCost, false);
  }
}

platform::Routine ShopTabItem_ItemController::IECountDownAds() {
  while (true) {
    const IAPData* shop = services_->data.GetGameData().IAPData.get();
    const double stamp = shop ? shop->ShopTabItem_Slot0AdsTimeStamp : 0;
    const double left = stamp + coolDown - services_->gameClock.GetUnixTimeStampNow(false);
    if (left <= 0) break;
    SetText(txtAdsCoolDown, ToolHelper::GetTextTime(left, true));
    co_await platform::WaitForSeconds{1.0};
  }
  SetUpData();
}

// Everything that could refuse the sale is checked before Spend, so no price is taken for a slot
// that is empty, used up or meant for a video.
void ShopTabItem_ItemController::OnBtnCostClic() {
  ShopServices& s = *services_;
  IAPData* shop = s.data.GetGameData().IAPData.get();
  const ShopItemData* sid = shop ? GetShopItemData(*shop, Slot) : nullptr;
  if (!sid || !sid->ID || sid->Ads == 1 || sid->Current <= 0) return;
  const bool gems = sid->Cost.Key.value_or("") != "Coin";
  // A missing or unreadable price becomes -1 and is refused below. Passed on to Spend, it would
  // satisfy the balance test and add currency instead of taking it.
  const int price = sid->Cost.GetValueToInt().value_or(-1);
  if (price < 0) {
    Log::Error("Shop: the slot " + std::to_string(Slot) + " has no price; not sold");
    return;
  }
  // A copy for the analytics event, which is sent after ClaimReward; it does not depend on the
  // slot entry still being in the list by then.
  const std::string id = *sid->ID;
  // Payment comes first and ClaimReward second. ClaimReward saves, so the lower balance and the
  // lower slot count are stored together.
  if (!Spend(s, gems, price, gems ? "gem_spend_item_buy" : "coin_spend_item_buy")) return;
  ClaimReward();
  s.data.Analytics().FASetEvent(gems ? "buy_item_gem" : "buy_item_coin",
                                {{"item", CloudServiceController::ConvertTaskID2Number(id)}});
}

void ShopTabItem_ItemController::OnBtnAdsClick() {
  platform::WeakRef<ShopTabItem_ItemController> self(*this);
  services_->ads.ShowVideoReward(
      "Ad_ShopItem",
      [self] {
        ShopTabItem_ItemController* card = self.get();
        if (!card) return;
        // The cooldown stamp goes in before ClaimReward, because that call both saves and redraws
        // the card with it.
        if (IAPData* shop = card->services_->data.GetGameData().IAPData.get()) {
          shop->ShopTabItem_Slot0AdsTimeStamp = card->services_->gameClock.GetUnixTimeStampNow(false);
        }
        card->ClaimReward();
      },
      nullptr);
}

// The common end of a paid and a video purchase. It finds the slot again and checks the count
// itself, since the list may have been rolled anew while a video played.
void ShopTabItem_ItemController::ClaimReward() {
  ShopServices& s = *services_;
  IAPData* shop = s.data.GetGameData().IAPData.get();
  ShopItemData* sid = shop ? GetShopItemData(*shop, Slot) : nullptr;
  if (!sid || !sid->ID || sid->Current <= 0) return;
  sid->Current -= 1;
  const std::string id = *sid->ID;
  const auto parts = ParseItemId(id);
  GameObject* from = icon.get() ? &icon->gameObject() : &gameObject();
  UIMainController* display = s.display ? s.display() : nullptr;
  // Ids of these four chains go to the display when there is one. Everything else goes to
  // spawnItem first, with the display as the fallback.
  const bool currency = parts && (parts->chain == 20 || parts->chain == 22 || parts->chain == 35 || parts->chain == 36);
  if (currency && display) {
    Report(display->SpawnReward(id, *from, true));
  } else if (s.spawnItem) {
    GameObject* priceIcon = goIconGem.get() ? goIconGem.get() : from;
    s.spawnItem(id, *priceIcon);
  } else if (display) {
    Report(display->SpawnReward(id, *from, true));
  }
  Save(s.data);
  // Having taken something, the player does not get the relax corner on closing; OnHide reads this
  // flag.
  if (ShopController* owner = window.get()) owner->CheckShowRelaxCorner = false;
  SetUpData();
}

// --- the window ----------------------------------------------------------------------------------

bool ShopController::IsOpen() const { return Contain && Contain->activeSelf(); }

void ShopController::SetUpShopButton() {
  // Once unlocked, the shop stays unlocked for this window's life and the task is not asked about
  // again.
  if (!canShowShop) canShowShop = services_->data.IsDoneTask(kUnlockShopTask);
  for (const auto& button : goBtnShops) SetActive(button, canShowShop);
  CheckBtnStarterPack();
}

void ShopController::CheckBtnStarterPack() {
  // While the shop is locked both offer buttons are hidden and the starter window is left alone.
  if (!canShowShop) {
    SetActive(goBtnStarterPack, false);
    SetActive(GoSSEventSale, false);
    return;
  }
  IAPData* shop = services_->data.GetGameData().IAPData.get();
  if (!shop) return;
  SetActive(goBtnStarterPack, !shop->BuyedStarterPack && services_->data.IsDoneTask(kUnlockShopTask));
  // Has to run before the countdown starts, because the routine works out its end time once, from
  // the stamp it finds at that moment.
  if (services_->rules) services_->rules->MoveStarterWindow(*shop);
  if (shop->BuyedStarterPack) return;
  // The routine sets isCountDownStarter itself when it begins, which keeps repeated calls from
  // starting a second one.
  if (!isCountDownStarter && gameObject().activeInHierarchy())
    starterCountdown_ = StartCoroutine(IECountDownStarterPack());
  const bool first = services_->rules && shop->SaleOfTheDayPack && !shop->SaleOfTheDayPack->empty() &&
                     (*shop->SaleOfTheDayPack)[0] == services_->rules->roles().starterPack1;
  SetText(txtSaleOffTag, first ? "35% \n Off" : "70% \n Off");
}

platform::Routine ShopController::IECountDownStarterPack() {
  isCountDownStarter = true;
  const IAPData* shop = services_->data.GetGameData().IAPData.get();
  const double end = (shop ? shop->StarterPackTimeStamp : 0) + kStarterWindow;
  while (true) {
    const double left = end - services_->gameClock.GetUnixTimeStampNow(false);
    if (left <= 0) SetActive(goBtnStarterPack, false);
    SetText(SPTimeCount, ToolHelper::GetTextTimeLarge(std::max(0.0, left), false));
    co_await platform::WaitForSeconds{1.0};
  }
}

// Does nothing once a starter pack is bought. Otherwise it shows the same sale packs as page 1 on
// the starter cards: a card is matched by pack id, the first pack stands at y = 250 and the second
// at -330, and a card not on offer today is hidden. A missing taken flag counts as not taken.
void ShopController::ShowStarterPack() {
  CheckShowRelaxCorner = false;
  IAPData* shop = services_->data.GetGameData().IAPData.get();
  if (!shop || shop->BuyedStarterPack) return;
  SetActive(Contain, true);
  SetActive(GoStarter, true);
  SetActive(GoShop, false);
  SetActive(GoSSEvent, false);
  currentPage_ = "starter";
  const auto& packs = shop->SaleOfTheDayPack;
  const auto& taken = shop->BuyedSaleOfTheDayPack;
  for (const auto& ref : Starter) {
    ShopPackageController* card = ref.get();
    if (!card) continue;
    bool shown = false;
    for (std::size_t i = 0; packs && i < packs->size() && i < 2; ++i) {
      if ((*packs)[i] == card->PackeID) {
        card->SetUpData(!(taken && i < taken->size() && (*taken)[i]), 0);
        card->gameObject().SetAnchoredPosition({0.0, i == 0 ? 250.0 : -330.0});
        shown = true;
      }
    }
    if (!shown) card->gameObject().SetActive(false);
  }
}

void ShopController::OnShow() {
  SetActive(GoShop, true);
  SetActive(GoStarter, false);
  SetActive(GoSSEvent, false);
  CheckShowRelaxCorner = true;
  // The window must be active before SetUpData, since the cards start their countdowns only when
  // they are active in the scene.
  SetActive(Contain, true);
  SetUpData();
  // Opening the window again before the old routine has been stopped would otherwise leave two of
  // them ticking.
  if (midnight_) StopCoroutine(midnight_);
  midnight_ = StartCoroutine(IECountDown2Midnight());
}

// The page is chosen after the set-up, which may have changed the tab order. The number is turned
// into the page's name, so 5 opens "5".
void ShopController::OnShow(int panel) {
  OnShow();
  ShowPage(std::to_string(panel));
}

void ShopController::OnShowShopIngame() {
  const IAPData* shop = services_->data.GetGameData().IAPData.get();
  auto all = [](const std::optional<FixedArray<bool>>& flags) {
    return flags && flags->size() >= 2 && (*flags)[0] && (*flags)[1];
  };
  // Page 2 while a daily offer is still open; with both taken, page 1 while a sale pack is left,
  // and page 3 after that. Missing or short flags count as not taken, so a save without them opens
  // page 2.
  int page = 2;
  if (shop && all(shop->BuyedDailyOfferPack)) page = all(shop->BuyedSaleOfTheDayPack) ? 3 : 1;
  OnShow(page);
}

void ShopController::ShowPage(const std::string& name) {
  GameObject* pages = Pages.get();
  if (!pages) return;
  bool found = false;
  // The name is looked up before any page is switched, so an unknown name leaves the present page
  // standing instead of an empty window.
  for (GameObject* child : ChildrenOf(*pages)) found = found || child->name() == name;
  if (!found) return;
  for (GameObject* child : ChildrenOf(*pages)) child->SetActive(child->name() == name);
  currentPage_ = name;
  ArrangeTabs();
}

void ShopController::MovePageToEnd(const std::string& name) {
  // The other pages keep their order: moving "1" in 1 to 6 gives 2, 3, 4, 5, 6, 1. A page already
  // last stays there, so repeated calls do no harm.
  auto it = std::find(pageOrder.begin(), pageOrder.end(), name);
  if (it == pageOrder.end()) return;
  pageOrder.erase(it);
  pageOrder.push_back(name);
}

void ShopController::ArrangeTabs() {
  GameObject* tabs = Tabs.get();
  if (!tabs) return;
  // The tab buttons stand in the page order, the current page's tab marked.
  const std::vector<GameObject*> children = ChildrenOf(*tabs);
  // Shares a width of 1000 among the pages. With six, each tab gets about 166.7, the first centred
  // at -416.7 and the last at 416.7. The minimum of 1 avoids a division by zero when the order is
  // empty.
  const double width = 1000.0 / static_cast<double>(std::max<std::size_t>(1, pageOrder.size()));
  for (std::size_t i = 0; i < pageOrder.size(); ++i) {
    for (GameObject* tab : children) {
      if (tab->name() != "ShopTab" + pageOrder[i]) continue;
      tab->SetAnchoredPosition({-500.0 + width * (static_cast<double>(i) + 0.5), 0.0});
      if (GameObject* mark = tab->Find("Selected")) mark->SetActive(pageOrder[i] == currentPage_);
    }
  }
}

void ShopController::SetUpData() {
  ShopServices& s = *services_;
  // Sale cards are hidden first, because the loop below switches on just those of today's packs;
  // yesterday's card would otherwise remain.
  for (const auto& card : SaleOfTheDay) {
    if (card) card->gameObject().SetActive(false);
  }
  IAPData* shop = s.data.GetGameData().IAPData.get();
  if (!shop) return;
  // The new day's set-up has to come before anything is read, or the cards would show yesterday's
  // packs and flags.
  if (s.rules && ToolHelper::IsPassNextDay(DateOf(shop->RefreshTimeStamp), s.device)) s.rules->SetUpIAPData(*shop);
  // The code below indexes both flags directly, so an absent or short list is replaced by two open
  // ones.
  if (!shop->BuyedSaleOfTheDayPack || shop->BuyedSaleOfTheDayPack->size() < 2) {
    shop->BuyedSaleOfTheDayPack = FixedArray<bool>{false, false};
  }
  if (!shop->BuyedDailyOfferPack || shop->BuyedDailyOfferPack->size() < 2) {
    shop->BuyedDailyOfferPack = FixedArray<bool>{false, false};
  }
  const auto& taken = *shop->BuyedSaleOfTheDayPack;
  for (std::size_t i = 0; shop->SaleOfTheDayPack && i < shop->SaleOfTheDayPack->size() && i < 2; ++i) {
    // A pack without a card shows nothing.
    if (ShopPackageController* card = GetShopPackageController((*shop->SaleOfTheDayPack)[i])) {
      card->SetUpData(!taken[i], 0);
      card->gameObject().SetAnchoredPosition({0.0, i == 0 ? 220.0 : -300.0});
    }
  }
  // A page with nothing left to take goes behind the others. If this and the daily offers are both
  // finished, a fresh order of 1 to 6 becomes 3, 4, 5, 6, 1, 2.
  if (taken[0] && taken[1]) MovePageToEnd("1");
  const auto& offers = *shop->BuyedDailyOfferPack;
  for (std::size_t i = 0; i < 2; ++i) {
    if (i < dailyOfferGrayAllImage.size()) SetGrey(dailyOfferGrayAllImage[i], offers[i]);
    if (i < dailyOfferButton.size()) SetInteractable(dailyOfferButton[i], !offers[i]);
  }
  if (offers[0] && offers[1]) MovePageToEnd("2");
  for (const auto& slot : ShopTabItem_ItemControllers) {
    if (slot) slot->SetUpData();
  }
  SetActive(ShopTabItemBtnRefreshAds, s.ads.CanShowAds("Ad_ShopRefresh", false, false));
  for (const auto& card : ShopCoinItems) {
    if (card) card->SetUpData();
  }
  for (const auto& card : ShopGemItems) {
    if (card) card->SetUpData();
  }
  for (const auto& card : ShopCoinGemAdsItems) {
    if (card) card->SetUpData();
  }
  SetTextShopBox();
  ArrangeTabs();
}

int ShopController::BoxPriceOf(int index) {
  IAPData* shop = services_->data.GetGameData().IAPData.get();
  if (!shop || index < 0 || index >= static_cast<int>(ShopTabBoxID.size())) return 0;
  // The base costs are looked up at the first request and kept, while the purchase count is read
  // from the save each time. A box id without an item definition gets a base of 0.
  if (ShopTabBoxBaseCost.empty()) {
    for (const std::string& id : ShopTabBoxID) {
      const auto definition = services_->data.GetItemDataBase(id);
      ShopTabBoxBaseCost.push_back(definition ? definition->Cost : 0);
    }
  }
  const std::vector<int>& counts = ShopBoxBuyTimes(*shop);
  const auto i = static_cast<std::size_t>(index);
  return BoxPrice(ShopTabBoxBaseCost[i], i < counts.size() ? counts[i] : 0);
}

void ShopController::SetTextShopBox() {
  for (std::size_t i = 0; i < BoxTabCost.size() && i < ShopTabBoxID.size(); ++i) {
    SetText(BoxTabCost[i], std::to_string(BoxPriceOf(static_cast<int>(i))));
  }
}

platform::Routine ShopController::IECountDown2Midnight() {
  ShopServices& s = *services_;
  while (true) {
    // Ticks once a second while the window is open and drives two clocks: the one to the end of
    // the day and the one to the next roll of the item slots, at noon or midnight.
    for (const auto& text : txtCountDown2Midnight) {
      SetText(text, ToolHelper::GetTextTime(ToolHelper::GetSecondsLeft(23, 59, 59, s.device), false));
    }
    const platform::CalendarTime now = s.device.LocalNow();
    IAPData* shop = s.data.GetGameData().IAPData.get();
    int targetHour = 23;
    if (shop) {
      // A roll is due when the last one lies in another half of the day or on another date. Last
      // rolled at 09:00 and now 12:00:05: the hour 9 is below 12, so it is crossed. Last rolled
      // yesterday at 15:00 and now 08:00: crossed as well, and the next target is 11:59:59.
      const platform::CalendarTime r = DateOf(shop->ShopItemRefreshTimeStamp);
      const bool otherDay = !SameCalendarDay(r, now);
      bool crossed = false;
      if (now.hour < 12) {
        crossed = r.hour >= 12 || otherDay;
        targetHour = 11;
      } else {
        crossed = r.hour < 12 || otherDay;
      }
      if (crossed) {
        DoRefreshShopTabItem();
        // Stamped right after the roll; without it the next tick would find the same crossing and
        // roll again every second.
        shop->ShopItemRefreshTimeStamp = s.gameClock.GetUnixTimeStampNow(false);
      }
    }
    SetText(txtCountDown2Noon,
            ToolHelper::GetTextTime(ToolHelper::GetSecondsLeft(targetHour, 59, 59, s.device), false));
    co_await platform::WaitForSeconds{1.0};
  }
}

void ShopController::DoRefreshShopTabItem() {
  IAPData* shop = services_->data.GetGameData().IAPData.get();
  // The roll comes before the redraw, as the cards read their slots from the save. Without rules
  // the cards are redrawn with the old slots.
  if (shop && services_->rules) services_->rules->RefreshShopItem(*shop);
  for (const auto& slot : ShopTabItem_ItemControllers) {
    if (slot) slot->SetUpData();
  }
}

ShopPackageController* ShopController::GetShopPackageController(const std::string& packID) const {
  for (const auto& card : SaleOfTheDay) {
    if (card && card->PackeID == packID) return card.get();
  }
  return nullptr;
}

void ShopController::ShowSSEventPack() {
  CheckShowRelaxCorner = false;
  SetActive(Contain, true);
  SetActive(GoSSEvent, true);
  SetActive(GoShop, false);
  SetActive(GoStarter, false);
  currentPage_ = "season";
  for (const auto& card : SSEventPack) {
    if (!card) continue;
    // SetUpData switches the card on, so each one is switched off again here and the player's tier
    // decides below which two return.
    card->SetUpData(true, -999);
    card->gameObject().SetActive(false);
  }
  const int tier = services_->data.PlayerClassify().GetPlayerClassifyLevel();
  std::vector<std::size_t> shown;
  // Tiers up to 4 see cards 0 and 1, tier 5 cards 1 and 2, tier 6 cards 1 and 3. A higher tier
  // leaves the list empty and no card is shown.
  if (tier <= 4) {
    shown = {0, 1};
  } else if (tier == 5) {
    shown = {1, 2};
  } else if (tier == 6) {
    shown = {1, 3};
  }
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const std::size_t i = shown[k];
    if (i >= SSEventPack.size() || !SSEventPack[i]) continue;
    // The place depends on the position in the chosen list, not on the card: card 1 stands below
    // for tier 4 and on top for tier 5.
    SSEventPack[i]->gameObject().SetAnchoredPosition({0.0, k == 0 ? 250.0 : -330.0});
    SSEventPack[i]->gameObject().SetActive(true);
  }
}

void ShopController::CheckNotification() {
  // All three marks are cleared first, so the early return for a locked shop leaves none of them
  // on.
  SetActive(Notification, false);
  SetActive(CoinNotification, false);
  SetActive(GemNotification, false);
  if (!canShowShop) return;
  const IAPData* shop = services_->data.GetGameData().IAPData.get();
  const auto& offers = shop ? shop->BuyedDailyOfferPack : std::nullopt;
  // Missing or short flags count as an open offer, in line with SetUpData, which turns them into
  // two open ones.
  const bool open = !offers || offers->size() < 2 || !(*offers)[0] || !(*offers)[1];
  SetActive(Notification, open);
  SetActive(CoinNotification, services_->ads.CanShowAds("Ad_Coin", true, false));
  SetActive(GemNotification, services_->ads.CanShowAds("Ad_Gem", true, false));
}

void ShopController::OnHide() {
  if (!IsOpen()) return;
  StartCoroutine(DelayClose());
  // The relax corner's offer, else the interstitial of a closed shop.
  const bool relax = CheckShowRelaxCorner && showRelaxCorner && showRelaxCorner();
  // After a purchase or claim CheckShowRelaxCorner is false, so showRelaxCorner is not called at
  // all and the interstitial is requested.
  if (!relax) services_->ads.ShowInterstitial(2);
  CheckBtnStarterPack();
}

platform::Routine ShopController::DelayClose() {
  // The window stays active for kCloseWait before it is switched off; IsOpen is true until then.
  co_await platform::WaitForSeconds{kCloseWait};
  SetActive(Contain, false);
  currentPage_.clear();
  if (midnight_) StopCoroutine(midnight_);
  // The slot countdowns end with the window. SetUpData starts them again on the next opening.
  for (const auto& slot : ShopTabItem_ItemControllers) {
    if (slot) slot->StopAllCoroutines();
  }
  CheckNotification();
}

void ShopController::OnBtnClaimPiggyClick() {
  ShopServices& s = *services_;
  IAPData* shop = s.data.GetGameData().IAPData.get();
  if (!shop) return;
  if (!shop->BuyedDailyOfferPack || shop->BuyedDailyOfferPack->size() < 2) {
    shop->BuyedDailyOfferPack = FixedArray<bool>{false, false};
  }
  // The guard against a second claim on one day. It reads the save, so it holds even if the button
  // was not locked yet.
  if ((*shop->BuyedDailyOfferPack)[0]) return;
  if (!dailyOfferGrayAllImage.empty()) SetGrey(dailyOfferGrayAllImage[0], true);
  if (!dailyOfferButton.empty()) SetInteractable(dailyOfferButton[0], false);
  (*shop->BuyedDailyOfferPack)[0] = true;
  // SetUpIAPData compares this stamp with the device clock when it resets the offers for a new
  // day.
  shop->ClaimPiggyTimeStamp = s.gameClock.GetUnixTimeStampNow(false);
  GameObject* from = !dailyOfferSpawnPos.empty() && dailyOfferSpawnPos[0] ? dailyOfferSpawnPos[0].get() : &gameObject();
  if (s.spawnItem) s.spawnItem(kPiggyItem, *from);
  Save(s.data);
  s.data.Reminders().ResetSetPush830();
  CheckShowRelaxCorner = false;
}

void ShopController::OnBtnClaimEnergyClick() {
  platform::WeakRef<ShopController> self(*this);
  services_->ads.ShowVideoReward(
      "Ad_EnergyItem",
      [self] {
        // The window and the shop state are fetched when the video has paid out, not at the tap,
        // because both may have changed while it played.
        ShopController* window = self.get();
        if (!window) return;
        ShopServices& s = *window->services_;
        IAPData* shop = s.data.GetGameData().IAPData.get();
        if (!shop) return;
        if (!shop->BuyedDailyOfferPack || shop->BuyedDailyOfferPack->size() < 2) {
          shop->BuyedDailyOfferPack = FixedArray<bool>{false, false};
        }
        if (window->dailyOfferGrayAllImage.size() > 1) SetGrey(window->dailyOfferGrayAllImage[1], true);
        if (window->dailyOfferButton.size() > 1) SetInteractable(window->dailyOfferButton[1], false);
        (*shop->BuyedDailyOfferPack)[1] = true;
        GameObject* from = window->dailyOfferSpawnPos.size() > 1 && window->dailyOfferSpawnPos[1]
                               ? window->dailyOfferSpawnPos[1].get()
                               : &window->gameObject();
        if (s.spawnItem) s.spawnItem(kEnergyOfferItem, *from);
        // The flag and the spawned item are saved together, after both are in place.
        Save(s.data);
        window->CheckShowRelaxCorner = false;
      },
      nullptr);
}

void ShopController::OnBtnShopTabItemBtnRefreshAdsClick() {
  platform::WeakRef<ShopController> self(*this);
  services_->ads.ShowVideoReward(
      "Ad_ShopRefresh",
      [self] {
        ShopController* window = self.get();
        if (!window) return;
        window->DoRefreshShopTabItem();
        Save(window->services_->data);
        // The video just watched may have used up the placement, so the button is asked for again.
        SetActive(window->ShopTabItemBtnRefreshAds, window->services_->ads.CanShowAds("Ad_ShopRefresh", false, false));
        window->CheckShowRelaxCorner = false;
      },
      nullptr);
}

void ShopController::OnBtnRereshGemClick() {
  // A failed payment ends the tap here, before the slots are rolled.
  if (!Spend(*services_, true, kGemRefreshPrice, "gem_shop_refresh")) return;
  DoRefreshShopTabItem();
  // Every spend is saved at once.
  Save(services_->data);
  CheckShowRelaxCorner = false;
}

void ShopController::OnBtnBuyBoxClick(int Index) {
  ShopServices& s = *services_;
  IAPData* shop = s.data.GetGameData().IAPData.get();
  if (!shop || Index < 0 || Index >= static_cast<int>(ShopTabBoxID.size())) return;
  // The price is taken before the count goes up. With a base of 100, three taps in a row cost 100,
  // 115 and 130.
  const int price = BoxPriceOf(Index);
  if (!Spend(s, false, price, "coin_spend_box_buy")) return;
  ShopBoxBuyTimes(*shop)[static_cast<std::size_t>(Index)] += 1;
  const auto i = static_cast<std::size_t>(Index);
  GameObject* from =
      i < ShopTabBoxSpawnPos.size() && ShopTabBoxSpawnPos[i] ? ShopTabBoxSpawnPos[i].get() : &gameObject();
  if (s.spawnItem) s.spawnItem(ShopTabBoxID[i], *from);
  // Redraws after the count has risen, so the label already shows the price of the next box.
  SetTextShopBox();
  Save(s.data);
  CheckShowRelaxCorner = false;
}

}  // namespace lumidell::shell

namespace lumidell::shell {

// Reads the packs from the "iap_packs" asset instead of the loaded game data. A missing source or
// asset gives an empty table, in which no pack is found.
Packs IAPSilentProcesser::Table() const {
  Packs table;
  const auto* assets = const_cast<IAPSilentProcesser*>(this)->world().services().Get<platform::IAssetSource>();
  if (!assets) return table;
  auto text = assets->LoadText("iap_packs");
  if (!text) {
    platform::Log::Error("IAPSilentProcesser: no iap_packs: " + text.error().message);
    return table;
  }
  if (auto read = platform::json::ReadFull(*text, table); !read) {
    platform::Log::Error("IAPSilentProcesser: iap_packs is unreadable: " + read.message());
  }
  return table;
}

// Adds the pack straight to the save, with no rewards on screen. An unknown or empty pack returns
// false and changes nothing. Saving is left to the caller.
bool IAPSilentProcesser::ProcessPurchase(const std::string& packId) {
  const Packs table = Table();
  const Pack* pack = FindPack(table, packId);
  if (!pack || pack->Items.empty()) return false;
  AddPackToSave(data_, *pack);
  return true;
}

void IAPSilentProcesser::Start() { StartCoroutine(Run()); }

platform::Routine IAPSilentProcesser::Run() {
  // Waits a fixed time and then for canProcessIAP, which has to be set from outside this routine;
  // until then no purchase is touched.
  co_await platform::WaitForSeconds{kStartWait};
  while (!canProcessIAP) co_await platform::NextFrame{};
  iapPacks.clear();
  // The ids are noted before the grant, which works on the store's unconsumed purchases itself and
  // may shorten that list.
  for (const StorePurchase& purchase : store_.Unconsumed()) iapPacks.push_back(purchase.PackID);
  const int granted = GrantUnconsumedPurchases(data_, store_, Table());
  if (granted > 0)
    platform::Log::Info("IAPSilentProcesser: granted " + std::to_string(granted) + " waiting purchase(s)");
  if (auto saved = data_.SaveData(false); !saved)
    platform::Log::Error("IAPSilentProcesser: the save failed: " + saved.message());
  // The work is done once per object, so it removes itself. This stays the last step because it
  // destroys the object that runs the routine.
  gameObject().world().Destroy(gameObject());
}

}  // namespace lumidell::shell
