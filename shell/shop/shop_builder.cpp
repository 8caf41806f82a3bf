/*
 * Lays out the shop window, its cards and the test store's confirmation panel, and wires their
 * buttons. BuildShopWindow creates one ShopController, builds three views in one frame (the six
 * pages, the starter offer and the season packs) and hands the controller the parts it later
 * shows, hides or fills. The cards share one ShopServices object, and their click handlers call
 * their own controllers. The confirmation runs apart: ConfirmInScene finds a panel in the world,
 * Show keeps the callback, and Answer hides the panel and calls it with the player's choice.
 */
#include "shell/shop/shop_builder.h"

#include <string>
#include <utility>
#include <vector>

#include "core/app/resource_helper.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/shop/shop_rules.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Vec2;

namespace {

constexpr Vec2 kCardSize{1020.0, 1700.0};
constexpr Vec2 kPagesSize{940.0, 1280.0};

constexpr const char* kCoin = "\xF0\x9F\xAA\x99";   // coin
constexpr const char* kGem = "\xF0\x9F\x92\x8E";    // gem
constexpr const char* kVideo = "\xF0\x9F\x8E\xAC";  // clapper
constexpr const char* kPiggy = "\xF0\x9F\x90\xB7";  // pig
constexpr const char* kBolt = "\xE2\x9A\xA1";       // energy
constexpr const char* kGift = "\xF0\x9F\x8E\x81";   // box

// A pack card: title, the goods in a row, the price button.
ShopPackageController& PackCard(GameObject& parent, const std::shared_ptr<ShopServices>& services,
                                const std::string& packId, Vec2 offset, Vec2 size, int packType) {
  // Title and button are placed from the card's centre by its height: at 480 the title sits at 480
  // / 2 - 60 = 180 and the button at -480 / 2 + 80 = -160; at 520 they sit at 200 and -180. The
  // title starts as the pack's id.
  GameObject& card = ShopWell(parent, "Pack_" + packId, offset, size);
  auto& controller = card.AddComponent<ShopPackageController>(services);
  controller.PackeID = packId;
  controller.PackType = packType;
  controller.txtTitle =
      ShopLabel(card, "txtTitle", {0.0, size.y / 2.0 - 60.0}, {size.x - 60.0, 80.0}, packId, theme::TextStyle::Heading);
  GameObject& contain = theme::Place(card, "contain", {0.0, 0.0}, {size.x - 80.0, 150.0});
  controller.contain = contain;
  platform::Button& buy =
      theme::MakeButton(card, "BtnBuy", {0.0, -size.y / 2.0 + 80.0}, {340.0, 110.0}, "", theme::ButtonStyle::Primary);
  controller.BtnBuy = buy;
  // The label is looked up by its path inside the button that MakeButton built. If that path is
  // not found, txtPrice stays unset, so a change of the button's child names has to be followed
  // here and at the other lookups.
  if (auto* label = buy.gameObject().Find("Face/Label")) controller.txtPrice = *label->GetComponent<platform::Text>();
  buy.onClick.Add(controller, [&controller] { controller.OnBtnBuyClick(); });
  return controller;
}

// One builder for both free cards: type 0 means coins and type 1 gems. The type sets the names,
// the picture and the reward bounds together, 50 and 101 for coins, 2 and 6 for gems.
void AddFreeCard(GameObject& page, const std::shared_ptr<ShopServices>& services, ShopController& shop, int type,
                 Vec2 offset) {
  GameObject& card = ShopWell(page, type == 0 ? "FreeCoins" : "FreeGems", offset, {880.0, 220.0});
  auto& free = card.AddComponent<ShopCoinGemAdsItem>(services);
  free.Type = type;
  free.AdsName = type == 0 ? "Ad_Coin" : "Ad_Gem";
  free.RewardValueMin = type == 0 ? 50 : 2;
  free.RewardValueMax = type == 0 ? 101 : 6;
  free.grayAllImage = card;
  theme::Emoji(theme::Place(card, "Icon", {-330.0, 0.0}, {130.0, 130.0}), type == 0 ? kCoin : kGem);
  free.SpawnPos = *card.Find("Icon");
  ShopLabel(card, "txtFree", {-60.0, 0.0}, {380.0, 120.0}, type == 0 ? "Free coins" : "Free gems",
            theme::TextStyle::Heading);
  platform::Button& watch =
      theme::MakeButton(card, "BtnWatchAds", {260.0, 0.0}, {300.0, 110.0}, "Watch", theme::ButtonStyle::Secondary);
  if (auto* label = watch.gameObject().Find("Face/Label")) label->SetAnchoredPosition({30.0, 0.0});
  theme::Emoji(theme::Place(watch.gameObject(), "Video", {-95.0, 4.0}, {60.0, 60.0}), kVideo);
  free.goBtnAds = watch.gameObject();
  free.btnWatchAds = watch;
  // Has the same place and size as the watch button, so that one can stand in for the other. The
  // card starts with the button shown and the cooldown hidden.
  GameObject& cooldown = ShopWell(card, "CoolDown", {260.0, 0.0}, {300.0, 110.0});
  free.goBtnAdsCoolDown = cooldown;
  free.txtAdsCoolDown = theme::AddText(cooldown, "", theme::TextStyle::Body);
  cooldown.SetActive(false);
  // A claimed free reward clears the window's CheckShowRelaxCorner. The window is held weakly, so
  // a claim that arrives after its end does nothing.
  free.onClaimed = [window = platform::WeakRef<ShopController>(shop)] {
    if (ShopController* s = window.get()) s->CheckShowRelaxCorner = false;
  };
  watch.onClick.Add(free, [&free] { free.OnBtnAdsClick(); });
  shop.ShopCoinGemAdsItems.emplace_back(free);
}

void AddMoneyPacks(GameObject& page, const std::shared_ptr<ShopServices>& services, ShopController& shop, bool gems) {
  const auto& ids = gems ? kGemPacks : kCoinPacks;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Two columns, filled row by row. For i = 3 the remainder is 1, so x = 230, and i / 2 = 1, so
    // y = 60 - 420 = -360. Cards of 440 by 390 thus keep gaps of 20 across and 30 down. The
    // division has to stay on the integers, before the cast: as a double, 3 / 2 would be 1.5 and
    // break the rows.
    const Vec2 offset{i % 2 == 0 ? -230.0 : 230.0, 60.0 - 420.0 * static_cast<double>(i / 2)};
    GameObject& card = ShopWell(page, std::string("Pack_") + ids[i], offset, {440.0, 390.0});
    auto& item = card.AddComponent<ShopCoinGemItem>(services);
    item.PackeID = ids[i];
    theme::Emoji(theme::Place(card, "Icon", {0.0, 90.0}, {140.0, 140.0}), gems ? kGem : kCoin);
    item.spawnPos = *card.Find("Icon");
    item.txtNumber = ShopLabel(card, "txtNumber", {0.0, -20.0}, {400.0, 70.0}, "", theme::TextStyle::Heading);
    platform::Button& buy =
        theme::MakeButton(card, "BtnBuy", {0.0, -125.0}, {300.0, 100.0}, "", theme::ButtonStyle::Primary);
    if (auto* label = buy.gameObject().Find("Face/Label")) item.txtPrice = *label->GetComponent<platform::Text>();
    buy.onClick.Add(item, [&item] { item.OnBtnBuyClick(); });
    (gems ? shop.ShopGemItems : shop.ShopCoinItems).emplace_back(item);
  }
}

// The price button, the free button and the cooldown all lie in one place under the item. The
// cooldown alone is hidden here, so the controller has to choose between the two buttons before
// the slot is seen.
void AddSlot(GameObject& page, const std::shared_ptr<ShopServices>& services, ShopController& shop, int slot,
             Vec2 offset) {
  const Vec2 size{290.0, 400.0};
  GameObject& card = ShopWell(page, "ShopSlot" + std::to_string(slot), offset, size);
  auto& controller = card.AddComponent<ShopTabItem_ItemController>(services);
  controller.Slot = slot;
  controller.window = shop;
  controller.GrayAllImage = card;
  GameObject& iconObject = theme::Place(card, "icon", {0.0, 90.0}, {140.0, 140.0});
  auto& icon = iconObject.AddComponent<platform::Image>();
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  controller.icon = icon;
  controller.txtName = ShopLabel(card, "txtName", {0.0, -10.0}, {270.0, 50.0}, "", theme::TextStyle::Caption);
  controller.txtNumber = ShopLabel(card, "txtNumber", {0.0, -60.0}, {270.0, 50.0}, "", theme::TextStyle::Caption);

  platform::Button& cost = theme::MakeButton(card, "BtnCost", {0.0, -140.0}, {240.0, 96.0}, "");
  controller.goBtnCost = cost.gameObject();
  controller.btnCost = cost;
  if (auto* label = cost.gameObject().Find("Face/Label")) {
    label->SetAnchoredPosition({28.0, 0.0});
    controller.txtCost = *label->GetComponent<platform::Text>();
  }
  // The coin and gem pictures share one place on the button and are both built visible; the one
  // that is not the slot's currency has to be hidden later.
  controller.goIconCoin = theme::Place(cost.gameObject(), "IconCoin", {-70.0, 4.0}, {60.0, 60.0});
  theme::Emoji(*controller.goIconCoin, kCoin);
  controller.goIconGem = theme::Place(cost.gameObject(), "IconGem", {-70.0, 4.0}, {60.0, 60.0});
  theme::Emoji(*controller.goIconGem, kGem);
  cost.onClick.Add(controller, [&controller] { controller.OnBtnCostClic(); });

  platform::Button& ads =
      theme::MakeButton(card, "BtnAds", {0.0, -140.0}, {240.0, 96.0}, "Free", theme::ButtonStyle::Secondary);
  theme::Emoji(theme::Place(ads.gameObject(), "Video", {-80.0, 4.0}, {56.0, 56.0}), kVideo);
  controller.goBtnAds = ads.gameObject();
  controller.btnAds = ads;
  ads.onClick.Add(controller, [&controller] { controller.OnBtnAdsClick(); });
  GameObject& cooldown = ShopWell(card, "CoolDown", {0.0, -140.0}, {240.0, 96.0});
  controller.goBtnAdsCoolDown = cooldown;
  controller.txtAdsCoolDown = theme::AddText(cooldown, "", theme::TextStyle::Body);
  cooldown.SetActive(false);
  shop.ShopTabItem_ItemControllers.emplace_back(controller);
}

}  // namespace

// The controller is added before the frame and the cards, because the click handlers capture it by
// reference. The missing pieces a scene may have, no rules or no catalogue, are handled where the
// page needs them, so the window is built either way.
ShopController& BuildShopWindow(GameObject& canvas, std::shared_ptr<ShopServices> services) {
  GameObject& holder = theme::Stretch(canvas, "ShopController");
  auto& shop = holder.AddComponent<ShopController>(services);
  theme::PanelFrame frame = theme::BuildPanelFrame(
      holder, "ShopContain", {.title = "Shop", .cardSize = kCardSize, .closeButton = true, .sortingOrder = 30});
  shop.Contain = *frame.root;
  theme::AddPanelAnimator(*frame.root);
  if (frame.close) {
    frame.close->onClick.Add(shop, [&shop] { shop.OnHide(); });
  }
  GameObject& content = *frame.content;

  // --- the normal view: tabs over the pages ----------------------------------------------------
  GameObject& goShop = theme::Stretch(content, "GoShop");
  shop.GoShop = goShop;
  // The row's centre is at 1280 / 2 + 40 = 680, so it reaches from 625 to 735. The pages are
  // shifted down by 40 and end at 600, which leaves 25 between them. A new page height moves the
  // tabs along.
  GameObject& tabs = theme::Place(goShop, "Tabs", {0.0, kPagesSize.y / 2.0 + 40.0}, {1000.0, 110.0});
  shop.Tabs = tabs;
  const char* tabLabels[] = {"Deals", "Daily", "Items", "Boxes", "Coins", "Gems"};
  for (int i = 0; i < 6; ++i) {
    // Pages are named from "1" to "6" while the vector below counts from 0, so page "5" is
    // page[4]. The click passes this same name to ShowPage and captures it by value, as the string
    // ends with this pass of the loop.
    const std::string page = std::to_string(i + 1);
    platform::Button& tab = theme::MakeButton(tabs, "ShopTab" + page, {0.0, 0.0}, {150.0, 90.0}, tabLabels[i],
                                              theme::ButtonStyle::Secondary);
    if (auto* label = tab.gameObject().Find("Face/Label")) {
      if (auto* text = label->GetComponent<platform::Text>())
        text->SetFontSize(theme::FontSize(theme::TextStyle::Caption));
    }
    GameObject& mark = theme::Place(tab.gameObject(), "Selected", {0.0, -58.0}, {120.0, 12.0});
    theme::Fill(mark, theme::colors::kRibbon, 6.0).SetRaycastTarget(false);
    mark.SetActive(false);
    tab.onClick.Add(shop, [&shop, page] { shop.ShowPage(page); });
  }
  GameObject& pages = theme::Place(goShop, "Pages", {0.0, -40.0}, kPagesSize);
  shop.Pages = pages;
  std::vector<GameObject*> page;
  for (int i = 0; i < 6; ++i) page.push_back(&theme::Place(pages, std::to_string(i + 1), {0.0, 0.0}, kPagesSize));

  // Page "1": today's two sale packs, one card for every pack that can be one.
  const SalePackRoles roles = services->rules ? services->rules->roles() : SalePackRoles{};
  ShopLabel(*page[0], "txtHeading", {0.0, 580.0}, {900.0, 80.0}, "Sale of the day", theme::TextStyle::Heading);
  shop.txtCountDown2Midnight.emplace_back(
      ShopLabel(*page[0], "txtCountDown2Midnight", {0.0, 510.0}, {900.0, 60.0}, ""));
  // The seven cards stand in the same place and start hidden. What is on sale is picked after the
  // build, so SaleOfTheDay has to hold them all, in this order.
  for (const std::string& id : {roles.starterPack1, roles.starterPack2, roles.itemPack1, roles.itemPack2,
                                roles.specialOffer1, roles.specialOffer2, roles.specialOffer3}) {
    ShopPackageController& card = PackCard(*page[0], services, id, {0.0, 200.0}, {900.0, 480.0}, 0);
    card.gameObject().SetActive(false);
    shop.SaleOfTheDay.emplace_back(card);
  }

  // Page "2": the free piggy bank and the energy for a video.
  ShopLabel(*page[1], "txtHeading", {0.0, 580.0}, {900.0, 80.0}, "Daily offers", theme::TextStyle::Heading);
  for (int i = 0; i < 2; ++i) {
    // The piggy bank sits at y = 300 and the energy at 300 - 460 = -160; with a height of 400 that
    // leaves a gap of 60.
    GameObject& offer =
        ShopWell(*page[1], i == 0 ? "OfferPiggy" : "OfferEnergy", {0.0, 300.0 - 460.0 * i}, {880.0, 400.0});
    theme::Emoji(theme::Place(offer, "Icon", {-250.0, 30.0}, {200.0, 200.0}), i == 0 ? kPiggy : kBolt);
    ShopLabel(offer, "txtName", {150.0, 70.0}, {520.0, 80.0}, i == 0 ? "Piggy bank" : "Energy boost",
              theme::TextStyle::Heading);
    platform::Button& claim = theme::MakeButton(offer, i == 0 ? "BtnClaimPiggy" : "BtnClaimEnergy", {150.0, -80.0},
                                                {340.0, 110.0}, i == 0 ? "Free" : "Watch",
                                                i == 0 ? theme::ButtonStyle::Primary : theme::ButtonStyle::Secondary);
    // These three lists grow together, so in each of them index 0 is the piggy bank and index 1
    // the energy.
    shop.dailyOfferGrayAllImage.emplace_back(offer);
    shop.dailyOfferButton.emplace_back(claim);
    shop.dailyOfferSpawnPos.emplace_back(*offer.Find("Icon"));
    if (i == 0) {
      claim.onClick.Add(shop, [&shop] { shop.OnBtnClaimPiggyClick(); });
    } else {
      claim.onClick.Add(shop, [&shop] { shop.OnBtnClaimEnergyClick(); });
    }
  }

  // Page "3": the five daily slots and their refreshes.
  ShopLabel(*page[2], "txtHeading", {0.0, 580.0}, {900.0, 80.0}, "Daily items", theme::TextStyle::Heading);
  shop.txtCountDown2Noon = ShopLabel(*page[2], "txtCountDown2Noon", {0.0, 510.0}, {900.0, 60.0}, "");
  // Three places above and two below, 310 apart for cards 290 wide. The loop reads one place for
  // each slot, so the table needs at least kSlotCount entries.
  const Vec2 slotPlaces[] = {{-310.0, 250.0}, {0.0, 250.0}, {310.0, 250.0}, {-155.0, -180.0}, {155.0, -180.0}};
  for (int i = 0; i < kSlotCount; ++i) AddSlot(*page[2], services, shop, i, slotPlaces[i]);
  platform::Button& refreshGem = theme::MakeButton(*page[2], "BtnRefreshGem", {-220.0, -520.0}, {380.0, 110.0},
                                                   "Refresh " + std::to_string(kGemRefreshPrice));
  theme::Emoji(theme::Place(refreshGem.gameObject(), "IconGem", {150.0, 4.0}, {56.0, 56.0}), kGem);
  refreshGem.onClick.Add(shop, [&shop] { shop.OnBtnRereshGemClick(); });
  platform::Button& refreshAds = theme::MakeButton(*page[2], "BtnRefreshAds", {220.0, -520.0}, {380.0, 110.0},
                                                   "Refresh", theme::ButtonStyle::Secondary);
  theme::Emoji(theme::Place(refreshAds.gameObject(), "Video", {150.0, 4.0}, {56.0, 56.0}), kVideo);
  refreshAds.onClick.Add(shop, [&shop] { shop.OnBtnShopTabItemBtnRefreshAdsClick(); });
  shop.ShopTabItemBtnRefreshAds = refreshAds.gameObject();

  // Page "4": the boxes, dearer with every purchase.
  ShopLabel(*page[3], "txtHeading", {0.0, 580.0}, {900.0, 80.0}, "Boxes", theme::TextStyle::Heading);
  // The clicks below pass the box's index, so the ids, the spawn places and the cost texts have to
  // stay in the same order.
  shop.ShopTabBoxID.assign(kShopBoxIds.begin(), kShopBoxIds.end());
  for (int i = 0; i < 4; ++i) {
    // Box 3 goes to x = 230 and y = 230 - 480 × (3 / 2) = -250, since the integer division gives
    // 1. The brackets matter: 480.0 * 3 / 2 would be 720.
    const Vec2 offset{i % 2 == 0 ? -230.0 : 230.0, 230.0 - 480.0 * (i / 2)};
    GameObject& box = ShopWell(*page[3], "Box" + std::to_string(i), offset, {440.0, 440.0});
    GameObject& icon = theme::Place(box, "Icon", {0.0, 70.0}, {180.0, 180.0});
    // With a catalogue each box shows the icon of its own id; without one they all show the same
    // gift.
    if (services->catalogue) {
      auto& image = icon.AddComponent<platform::Image>();
      image.SetPreserveAspect(true);
      image.SetRaycastTarget(false);
      services->catalogue->GetIconSprite(kShopBoxIds[static_cast<std::size_t>(i)]).ShowIn(image);
    } else {
      theme::Emoji(icon, kGift);
    }
    shop.ShopTabBoxSpawnPos.emplace_back(icon);
    platform::Button& buy = theme::MakeButton(box, "BtnBuyBox" + std::to_string(i), {0.0, -140.0}, {280.0, 100.0}, "");
    theme::Emoji(theme::Place(buy.gameObject(), "IconCoin", {-80.0, 4.0}, {56.0, 56.0}), kCoin);
    if (auto* label = buy.gameObject().Find("Face/Label")) {
      label->SetAnchoredPosition({28.0, 0.0});
      shop.BoxTabCost.emplace_back(*label->GetComponent<platform::Text>());
    }
    buy.onClick.Add(shop, [&shop, i] { shop.OnBtnBuyBoxClick(i); });
  }

  // Pages "5" and "6": coin and gem packs under their free card.
  for (int gems = 0; gems < 2; ++gems) {
    // gems is 0 and then 1, and serves three uses: it picks page[4] or page[5], it is the free
    // card's type, and it chooses between the coin and gem packs.
    GameObject& p = *page[static_cast<std::size_t>(4 + gems)];
    ShopLabel(p, "txtHeading", {0.0, 580.0}, {900.0, 80.0}, gems ? "Gems" : "Coins", theme::TextStyle::Heading);
    AddFreeCard(p, services, shop, gems, {0.0, 410.0});
    AddMoneyPacks(p, services, shop, gems != 0);
  }
  // No page is chosen here, so one has to be shown before anything appears under the tabs.
  for (GameObject* p : page) p->SetActive(false);

  // --- the starter view: today's sale packs, large ------------------------------------------
  GameObject& goStarter = theme::Stretch(content, "GoStarter");
  shop.GoStarter = goStarter;
  ShopLabel(goStarter, "txtHeading", {0.0, 640.0}, {900.0, 90.0}, "Starter offer", theme::TextStyle::Heading);
  for (const std::string& id : {roles.starterPack1, roles.starterPack2, roles.itemPack1, roles.itemPack2,
                                roles.specialOffer1, roles.specialOffer2, roles.specialOffer3}) {
    // itemPack2 and specialOffer3 get the lower place and the other roles the upper one. The
    // places are 580 apart for cards 520 high, which leaves a gap of 60, while two cards of the
    // same place would cover each other.
    const bool second = id == roles.itemPack2 || id == roles.specialOffer3;
    ShopPackageController& card = PackCard(goStarter, services, id, {0.0, second ? -330.0 : 250.0}, {900.0, 520.0}, 0);
    card.gameObject().SetActive(false);
    shop.Starter.emplace_back(card);
  }
  goStarter.SetActive(false);

  // --- the season view ---------------------------------------------------------------------
  GameObject& goSeason = theme::Stretch(content, "GoSSEvent");
  shop.GoSSEvent = goSeason;
  ShopLabel(goSeason, "txtHeading", {0.0, 640.0}, {900.0, 90.0}, "Season packs", theme::TextStyle::Heading);
  for (std::size_t i = 0; i < kSeasonPacks.size(); ++i) {
    // Two of the four show at once: card 0 or 1 above, 1, 2 or 3 below.
    const double y = i == 0 ? 250.0 : (i == 1 ? -330.0 : -330.0);
    ShopPackageController& card = PackCard(goSeason, services, kSeasonPacks[i], {0.0, y}, {900.0, 520.0}, 1);
    card.gameObject().SetActive(false);
    shop.SSEventPack.emplace_back(card);
  }
  goSeason.SetActive(false);

  // The window starts closed. Inside it the normal view is left active and the starter and season
  // views are not.
  frame.root->SetActive(false);
  return shop;
}

// --- the test store's confirmation -----------------------------------------------------------

void TestStorePanel::Show(const PurchaseRequest& request, std::function<void(bool)> answer) {
  // A request still open is answered with false before its callback is replaced; otherwise its
  // caller would wait for ever and the test store would stay busy.
  if (answer_) answer_(false);
  answer_ = std::move(answer);
  if (platform::Text* pack = txtPack.get()) pack->SetText(request.title);
  if (platform::Text* price = txtPrice.get()) price->SetText(PriceText(request.price));
  if (GameObject* panel = root.get()) panel->SetActive(true);
}

void TestStorePanel::Answer(bool approved) {
  if (GameObject* panel = root.get()) panel->SetActive(false);
  // The callback is moved out and the member cleared before the call, because the callback may
  // lead to a new Show, and clearing afterwards would wipe out that request. A second click finds
  // nothing left to call.
  std::function<void(bool)> answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(approved);
}

bool TestStorePanel::IsShown() const { return root && root->activeSelf(); }

TestStorePanel& BuildTestStorePanel(GameObject& canvas) {
  GameObject& holder = theme::Stretch(canvas, "TestStore");
  auto& panel = holder.AddComponent<TestStorePanel>();
  // The sorting order 60, against 30 for the shop window, puts the confirmation above the shop
  // that asked for it.
  theme::PanelFrame frame = theme::BuildPanelFrame(
      holder, "TestStorePanel",
      {.title = "Test store", .cardSize = {880.0, 760.0}, .closeButton = false, .sortingOrder = 60});
  panel.root = *frame.root;
  GameObject& well = theme::Stretch(*frame.content, "Well");
  theme::Fill(well, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  panel.txtPack = ShopLabel(well, "txtPack", {0.0, 190.0}, {700.0, 90.0}, "", theme::TextStyle::Heading);
  panel.txtPrice = ShopLabel(well, "txtPrice", {0.0, 100.0}, {700.0, 80.0}, "", theme::TextStyle::Heading);
  ShopLabel(well, "txtNotice", {0.0, -10.0}, {720.0, 140.0}, "A test purchase: no money is charged.");
  platform::Button& approve =
      theme::MakeButton(well, "BtnTestStoreApprove", {170.0, -180.0}, {300.0, 110.0}, "Approve");
  platform::Button& cancel = theme::MakeButton(well, "BtnTestStoreCancel", {-170.0, -180.0}, {300.0, 110.0}, "Cancel",
                                               theme::ButtonStyle::Danger);
  approve.onClick.Add(panel, [&panel] { panel.Answer(true); });
  cancel.onClick.Add(panel, [&panel] { panel.Answer(false); });
  frame.root->SetActive(false);
  return panel;
}

ConfirmPurchase ConfirmInScene(platform::World& world) {
  // The panel is searched for at each request, so the function does not depend on one scene's
  // panel. The world is captured by reference and has to outlive the function. Without a panel the
  // answer is false at once, which the test store reports as cancelled; with several, the first
  // one found is used.
  return [&world](const PurchaseRequest& request, std::function<void(bool)> answer) {
    const std::vector<TestStorePanel*> panels = world.FindObjectsOfType<TestStorePanel>();
    if (panels.empty()) {
      answer(false);
      return;
    }
    panels.front()->Show(request, std::move(answer));
  };
}

GameObject& ShopWell(GameObject& parent, std::string name, Vec2 offset, Vec2 size) {
  GameObject& well = theme::Place(parent, std::move(name), offset, size);
  // The fill is only a background, so it is kept from taking clicks.
  theme::Fill(well, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  return well;
}

platform::Text& ShopLabel(GameObject& parent, std::string name, Vec2 offset, Vec2 size, const std::string& text,
                          theme::TextStyle style) {
  return theme::AddText(theme::Place(parent, std::move(name), offset, size), text, style);
}

}  // namespace lumidell::shell
