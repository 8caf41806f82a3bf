// The shop window on the home display: every purchase path with too little and with enough
// money, the packs bought through a store that approves, cancels or fails, the unlock, the
// board's page choice and the close.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/item_data_base.h"
#include "core/data/save_file.h"
#include "platform/ui/button.h"
#include "shell/ads/ads_service.h"
#include "shell/shop/shop_builder.h"
#include "shell/shop/shop_rules.h"
#include "tests/shell/home_rig.h"

namespace lumidell::hometest {
namespace {

using shell::PurchaseOutcome;
using shell::ShopController;

class CountingAds final : public shell::IAdsService {
 public:
  void InitAds() override {}
  void ShowInterstitial(int trigger) override { interstitials.push_back(trigger); }
  int GetRemainQuota(const std::string&) const override { return 1; }
  bool CanShowAds(const std::string&, bool, bool) override { return true; }
  void ShowVideoReward(const std::string& name, std::function<void()> reward, std::function<void()> closed) override {
    videos.push_back(name);
    if (reward) reward();
    if (closed) closed();
  }
  shell::AdsSetting GetAdsSettingByName(const std::string& name) const override { return {name, 1, 600}; }
  double GetAdsTimeStamp(const std::string&) const override { return 0; }
  std::vector<int> interstitials;
  std::vector<std::string> videos;
};

// A store whose answer the test chooses.
class ScriptedStore final : public shell::IPurchaseService {
 public:
  void Purchase(const shell::PurchaseRequest& request, Done done) override {
    asked.push_back(request);
    shell::StorePurchase purchase;
    if (outcome == PurchaseOutcome::Approved) {
      purchase = {"tx-" + std::to_string(asked.size()), request.packId, request.price};
      held.push_back(purchase);
    }
    done(outcome, purchase);
  }
  std::vector<shell::StorePurchase> Unconsumed() const override { return held; }
  void Consume(const std::string& id) override {
    std::erase_if(held, [&](const shell::StorePurchase& p) { return p.TransactionID == id; });
  }
  PurchaseOutcome outcome = PurchaseOutcome::Approved;
  std::vector<shell::PurchaseRequest> asked;
  std::vector<shell::StorePurchase> held;
};

std::shared_ptr<ItemDataBase> Item(const std::string& id, int cost = 0) {
  auto item = std::make_shared<ItemDataBase>();
  item->ID = id;
  item->Cost = cost;
  return item;
}

ShopItemConfig Row(const std::string& id, int type, const std::string& currency, const std::string& price) {
  ShopItemConfig row;
  row.ID = id;
  row.Type_ID = type;
  row.Cost = {KeyValue(currency, price)};
  return row;
}

Pack MakePack(const std::string& id, float price, std::vector<KeyValue> items) {
  Pack pack;
  pack.PackID = id;
  pack.Price = price;
  pack.PackName = id;
  pack.Items = std::move(items);
  return pack;
}

class ShopWindowTest : public UIControllerTest {
 public:
  ShopWindowTest()
      : rules(shell::ShopRulesServices{data.gameClock, data.deviceClock, random,
                                       [this] { return &dataController->ShopItemConfigs; }, [] { return 0; }}) {
    world.services().Set<platform::IGuidSource>(&data.guids);
    for (const char* id : {"30_5_1", "31_5_1", "32_5_1", "33_5_1"}) dataController->ItemDataBases.push_back(Item(id, 100));
    for (const char* id : {"40_1_1", "41_1_1", "42_1_1", "43_1_1", "44_1_1", "34_3_1"}) {
      dataController->ItemDataBases.push_back(Item(id));
    }
    dataController->ShopItemConfigs = {Row("40_1_1", 1, "Coin", "30"), Row("41_1_1", 2, "Coin", "30"),
                                       Row("42_1_1", 3, "Coin", "30"), Row("43_1_1", 4, "Gem", "8"),
                                       Row("44_1_1", 5, "Gem", "8")};
    dataController->PacksIAPData.packs = std::vector<Pack>{
        MakePack("lumidell.coins_1", 0.99F, {KeyValue("Coin", "500")}),
        MakePack(shop_packs::kStarterPack1, 0.99F, {KeyValue("Coin", "300"), KeyValue("Gem", "30"), KeyValue("40_1_1", "2")}),
        MakePack(shop_packs::kItemPack2, 4.99F, {KeyValue("Gem", "100")}),
    };
    Game().IAPData = std::make_shared<IAPData>(true, data.gameClock.now,
                                               std::array<std::string, 2>{shop_packs::kStarterPack1, shop_packs::kItemPack2});
    data.gameClock.now = platform::SecondsSince2000(data.deviceClock.LocalNow());
    Game().IAPData->RefreshTimeStamp = data.gameClock.now;
    rules.SetUpIAPData(*Game().IAPData);
    services = std::make_shared<shell::ShopServices>(shell::ShopServices{
        .data = *dataController, .device = data.deviceClock, .gameClock = data.gameClock, .rules = &rules,
        .ads = ads, .store = store, .random = random, .catalogue = catalogue,
        .display = [this]() -> UIMainController* { return hud; },
        .openPage = [this](int page) { opened.push_back(page); },
        .spawnItem = [this](const std::string& id, GameObject& from) { (void)hud->SpawnItemReward(id, from, false); }});
    shop = &shell::BuildShopWindow(*canvas, services);
    Game().DoneTasks.push_back("0_1_9");
    Frames(2);
  }

  ~ShopWindowTest() override { world.services().Remove<platform::IGuidSource>(); }

  // What the save file on disk holds now.
  GameData OnDisk() {
    GameData record;
    EXPECT_TRUE(SaveFile::Decode(testkit::ReadFile(dir.path() / "data" / "data.dat"), record).ok());
    return record;
  }
  int Queued(const std::string& id) {
    int n = 0;
    for (const auto& item : Game().ListItemInQueue) n += (item && item->ID && *item->ID == id) ? 1 : 0;
    return n;
  }
  shell::ShopTabItem_ItemController& SlotCard(int slot) { return *shop->ShopTabItem_ItemControllers[slot]; }

  CountingAds ads;
  ScriptedStore store;
  shell::ShopRules rules;
  std::shared_ptr<shell::ShopServices> services;
  ShopController* shop = nullptr;
  std::vector<int> opened;
};

TEST_F(ShopWindowTest, EveryPurchaseChecksTheMoneyChargesExactlyGrantsAndSaves) {
  struct Case {
    const char* path;
    int gold, gems;
    std::function<void(ShopWindowTest&)> buy;
    int shortPage;      // the page opened when short, 0 when enough
    int goldAfter, gemsAfter;
    std::string queued;  // what arrives in the reward queue: an id, or "slot" for the slot's item
    std::string event;   // the analytics event of the purchase
    int slot = 1;        // the slot bought from
  };
  const std::vector<Case> cases = {
      {"coin slot, short", 29, 0, [](ShopWindowTest& t) { t.SlotCard(1).OnBtnCostClic(); }, 5, 29, 0, "", ""},
      {"coin slot", 30, 0, [](ShopWindowTest& t) { t.SlotCard(1).OnBtnCostClic(); }, 0, 0, 0, "slot", "buy_item_coin"},
      {"gem slot, short", 0, 7, [](ShopWindowTest& t) { t.SlotCard(3).OnBtnCostClic(); }, 6, 0, 7, "", "", 3},
      {"gem slot", 0, 8, [](ShopWindowTest& t) { t.SlotCard(3).OnBtnCostClic(); }, 0, 0, 0, "slot", "buy_item_gem", 3},
      {"box, short", 99, 0, [](ShopWindowTest& t) { t.shop->OnBtnBuyBoxClick(1); }, 5, 99, 0, "", ""},
      {"box", 100, 0, [](ShopWindowTest& t) { t.shop->OnBtnBuyBoxClick(1); }, 0, 0, 0, "31_5_1", "spend_virtual_currency"},
      {"gem refresh, short", 0, 49, [](ShopWindowTest& t) { t.shop->OnBtnRereshGemClick(); }, 6, 0, 49, "", ""},
      {"gem refresh", 0, 50, [](ShopWindowTest& t) { t.shop->OnBtnRereshGemClick(); }, 0, 0, 0, "", "spend_virtual_currency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Game().Gold = c.gold;
    Game().Gem = c.gems;
    Game().ListItemInQueue.clear();
    opened.clear();
    data.analytics.calls.clear();
    shop->OnShow(3);
    const std::string slotItem = *shell::GetShopItemData(*Game().IAPData, c.slot)->ID;
    c.buy(*this);
    EXPECT_EQ(opened, c.shortPage ? std::vector<int>{c.shortPage} : std::vector<int>{});
    EXPECT_EQ(Game().Gold, c.goldAfter);
    EXPECT_EQ(Game().Gem, c.gemsAfter);
    if (c.shortPage) {
      EXPECT_TRUE(Game().ListItemInQueue.empty());
      EXPECT_EQ(data.analytics.Count("spend_virtual_currency"), 0);
      continue;
    }
    const GameData disk = OnDisk();
    EXPECT_EQ(disk.Gold, c.goldAfter);
    EXPECT_EQ(disk.Gem, c.gemsAfter);
    if (c.queued == "slot") {
      EXPECT_EQ(Queued(slotItem), 1);
    } else if (!c.queued.empty()) {
      EXPECT_EQ(Queued(c.queued), 1);
    }
    EXPECT_GE(data.analytics.Count(c.event), 1);
    EXPECT_FALSE(shop->CheckShowRelaxCorner);
  }
  // The box bought above now costs 15 more; the counts are saved.
  EXPECT_EQ(shop->BoxPriceOf(1), 115);
  EXPECT_EQ((*OnDisk().IAPData->ShopBoxBuyTime)[1], 1);
}

TEST_F(ShopWindowTest, APackIsGrantedOnlyOnApprovalAndOnce) {
  shop->OnShow(5);
  Game().Gold = 0;
  for (const PurchaseOutcome outcome : {PurchaseOutcome::Cancelled, PurchaseOutcome::Failed}) {
    store.outcome = outcome;
    shop->ShopCoinItems[0]->OnBtnBuyClick();
    Seconds(2);
    EXPECT_EQ(Game().Gold, 0);
    EXPECT_EQ(Game().user_iap_value, 0.0F);
  }
  store.outcome = PurchaseOutcome::Approved;
  shop->ShopCoinItems[0]->OnBtnBuyClick();
  Seconds(2);  // the coins fly to their counter
  EXPECT_EQ(Game().Gold, 500);
  EXPECT_FLOAT_EQ(Game().user_iap_value, 0.99F);
  EXPECT_TRUE(store.held.empty());
  ASSERT_EQ(store.asked.size(), 3U);
  EXPECT_EQ(store.asked.back().packId, "lumidell.coins_1");
  const GameData disk = OnDisk();
  EXPECT_EQ(disk.Gold, 500);
  EXPECT_EQ(disk.IAPData->GrantedPurchases, std::vector<std::string>{"tx-3"});

  // The same transaction handed in again (the store did not hear it was consumed) grants nothing.
  const shell::StorePurchase again{"tx-3", "lumidell.coins_1", 0.99F};
  store.held.push_back(again);
  EXPECT_EQ(shell::GrantUnconsumedPurchases(*dataController, store, dataController->PacksIAPData), 0);
  EXPECT_EQ(Game().Gold, 500);
  EXPECT_TRUE(store.held.empty());
}

TEST_F(ShopWindowTest, TheStarterPackEndsTheStarterOfferAndItsSaleCardStaysTaken) {
  shop->OnShow(1);
  shell::ShopPackageController* card = shop->GetShopPackageController(shop_packs::kStarterPack1);
  ASSERT_NE(card, nullptr);
  card->OnBtnBuyClick();
  Seconds(2);
  EXPECT_TRUE(Game().IAPData->BuyedStarterPack);
  EXPECT_TRUE((*Game().IAPData->BuyedSaleOfTheDayPack)[0]);
  EXPECT_FALSE((*Game().IAPData->BuyedSaleOfTheDayPack)[1]);
  EXPECT_EQ(Queued("40_1_1"), 2);
  EXPECT_FALSE(card->BtnBuy->interactable());
  // Taking it again does nothing.
  card->OnBtnBuyClick();
  EXPECT_EQ(store.asked.size(), 1U);
  shop->OnShow(1);
  EXPECT_FALSE(card->BtnBuy->interactable());
  EXPECT_TRUE(shop->GetShopPackageController(shop_packs::kItemPack2)->BtnBuy->interactable());
  EXPECT_TRUE(OnDisk().IAPData->BuyedStarterPack);
}

TEST_F(ShopWindowTest, TheBoardOpensThePageOfWhatIsLeftAndClosingShowsTheShopInterstitial) {
  struct Case {
    bool offers, sales;
    std::string page;
  };
  for (const Case& c : std::vector<Case>{{false, false, "2"}, {true, false, "1"}, {true, true, "3"}}) {
    *Game().IAPData->BuyedDailyOfferPack = FixedArray<bool>{c.offers, c.offers};
    *Game().IAPData->BuyedSaleOfTheDayPack = FixedArray<bool>{c.sales, c.sales};
    shop->OnShowShopIngame();
    EXPECT_EQ(shop->CurrentPage(), c.page);
    shop->OnHide();
    Seconds(0.5);
    EXPECT_FALSE(shop->IsOpen());
  }
  EXPECT_EQ(ads.interstitials, (std::vector<int>{2, 2, 2}));
}

TEST_F(ShopWindowTest, TheShopButtonsShowOnceTheTaskIsDone) {
  GameObject& button = canvas->CreateChild("goBtnShops");
  shop->goBtnShops = {platform::WeakRef<GameObject>(button)};
  shop->canShowShop = false;
  Game().DoneTasks.clear();
  shop->SetUpShopButton();
  EXPECT_FALSE(button.activeSelf());
  hud->shopController = *shop;
  hud->ShowShop(5);
  EXPECT_FALSE(shop->IsOpen());
  Game().DoneTasks.push_back("0_1_9");
  shop->SetUpShopButton();
  EXPECT_TRUE(button.activeSelf());
  hud->ShowShop(5);
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_EQ(shop->CurrentPage(), "5");
}

}  // namespace
}  // namespace lumidell::hometest
