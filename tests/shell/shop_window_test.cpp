// The shop window on the home display: every purchase path with too little and with enough
// money, the packs bought through a store that approves, cancels or fails, the unlock, the
// board's page choice and the close; and the event shop's rising prices.
#include <set>

#include "tests/shell/shop_rig.h"

namespace lumidell::hometest {
namespace {

TEST_F(ShopWindowTest, EveryPurchaseChecksTheMoneyChargesExactlyGrantsAndSaves) {
  struct Case {
    const char* path;
    int gold, gems;
    std::function<void(ShopWindowTest&)> buy;
    int shortPage;  // the page opened when short, 0 when enough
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
      {"box", 100, 0, [](ShopWindowTest& t) { t.shop->OnBtnBuyBoxClick(1); }, 0, 0, 0, "31_5_1",
       "spend_virtual_currency"},
      {"gem refresh, short", 0, 49, [](ShopWindowTest& t) { t.shop->OnBtnRereshGemClick(); }, 6, 0, 49, "", ""},
      {"gem refresh", 0, 50, [](ShopWindowTest& t) { t.shop->OnBtnRereshGemClick(); }, 0, 0, 0, "",
       "spend_virtual_currency"},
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

// The season pass's VIP track is a pack: an approval the game did not grant before a kill is
// granted at the next start, unlocking the season record's track once.
TEST_F(ShopWindowTest, AVipPurchaseLeftInTheStoreUnlocksTheSeasonPassOnce) {
  dataController->PacksIAPData.packs->push_back(
      MakePack(shop_packs::kSeasonPassVip, 4.99F, {KeyValue(shop_packs::kSeasonPassVipItem, "1")}));
  Game().CurrentGameSeasonEvent = std::make_shared<GameDataEvent>();
  Game().CurrentGameSeasonEvent->EventID = 100;
  const shell::StorePurchase vip{"tx-vip", shop_packs::kSeasonPassVip, 4.99F};
  for (int start = 0; start < 2; ++start) {
    store.held.push_back(vip);
    EXPECT_EQ(shell::GrantUnconsumedPurchases(*dataController, store, dataController->PacksIAPData),
              start == 0 ? 1 : 0);
    EXPECT_TRUE(store.held.empty());
  }
  EXPECT_TRUE(Game().CurrentGameSeasonEvent->BattlePassData->IsUnlockVIP);
  EXPECT_FLOAT_EQ(Game().user_iap_value, 4.99F);
  const GameData disk = OnDisk();
  ASSERT_TRUE(disk.CurrentGameSeasonEvent);
  EXPECT_TRUE(disk.CurrentGameSeasonEvent->BattlePassData->IsUnlockVIP);
  EXPECT_EQ(disk.Gold, Game().Gold) << "the pack holds nothing else";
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

TEST_F(ShopWindowTest, TheSlotsRollAgainWhenTheOpenShopCrossesNoon) {
  data.deviceClock.Set({2026, 1, 1, 11, 59, 57, 0});
  data.gameClock.now = platform::SecondsSince2000(data.deviceClock.LocalNow());
  Game().IAPData->ShopItemRefreshTimeStamp = data.gameClock.now - 60;  // rolled this morning
  shop->OnShow(3);
  const double rolledAt = Game().IAPData->ShopItemRefreshTimeStamp;
  EXPECT_EQ(rolledAt, data.gameClock.now - 60);
  shell::GetShopItemData(*Game().IAPData, 1)->Current = 2;
  for (int i = 0; i < 4; ++i) {
    data.deviceClock.Advance(1);
    data.gameClock.now += 1;
    Seconds(1);
  }
  EXPECT_EQ(shell::GetShopItemData(*Game().IAPData, 1)->Current, 5);
  EXPECT_GT(Game().IAPData->ShopItemRefreshTimeStamp, rolledAt + 60);
  // The noon text now counts to midnight.
  ASSERT_TRUE(shop->txtCountDown2Noon);
  EXPECT_TRUE(shop->txtCountDown2Noon->text().starts_with("11:59:")) << shop->txtCountDown2Noon->text();
}

TEST_F(ShopWindowTest, AFreeCoinCardPaysWithinItsRangeAndStampsItsCooldown) {
  shop->OnShow(5);
  shell::ShopCoinGemAdsItem& free = *shop->ShopCoinGemAdsItems[0];
  free.RewardValueMin = 10;
  free.RewardValueMax = 20;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(free.Amount());
  EXPECT_EQ(*seen.begin(), 10);
  EXPECT_EQ(*seen.rbegin(), 19);
  free.RewardValueMax = 10;  // an empty range pays its minimum
  EXPECT_EQ(free.Amount(), 10);
  free.RewardValueMax = 20;
  Game().Gold = 0;
  free.OnBtnAdsClick();
  Seconds(2);
  EXPECT_GE(Game().Gold, 10);
  EXPECT_LE(Game().Gold, 19);
  EXPECT_EQ(Game().IAPData->ShopCoinAdsTimeStamp, data.gameClock.now);
  EXPECT_EQ(OnDisk().Gold, Game().Gold);
  // In its cooldown the card shows the countdown instead of the video button.
  EXPECT_FALSE(free.goBtnAds->activeSelf());
  EXPECT_TRUE(free.goBtnAdsCoolDown->activeSelf());
}

TEST_F(ShopWindowTest, EventItemPricesRiseWithinARunAndStartAgainInTheNext) {
  for (const char* id : {"1001_1_2", "1003_1_3"}) dataController->ItemDataBases.push_back(Item(id));
  auto run = std::make_shared<GameDataEvent>();
  run->EventID = 1;
  Game().CurrentGameEvent = run;
  shell::ShopEvent1Controller& eventShop =
      EventShop({{0, "1001_1_2", 2, 10, 5, 20, false}, {1, "1003_1_3", 1, 5, 2, 11, true}});
  eventShop.OnShow(1);
  EXPECT_EQ(eventShop.CurrentPage(), "1");
  shell::Event1ShopTabItem_ItemController& coins = *eventShop.Event1ShopTabItem[0];
  Game().Gold = 100;
  std::vector<int> paid;
  for (int i = 0; i < 4; ++i) {
    const int before = Game().Gold;
    coins.OnBtnBuyClick();
    paid.push_back(before - Game().Gold);
    // The count reaches the save with the purchase it counts.
    EXPECT_EQ(OnDisk().CurrentGameEvent->IAPShopSlot[0], i + 1);
  }
  EXPECT_EQ(paid, (std::vector<int>{10, 15, 20, 20}));
  EXPECT_EQ(Queued("1001_1_2"), 8);  // the card shows two a purchase
  EXPECT_EQ(data.analytics.Count("game_event_1_buy_item_coin"), 4);
  EXPECT_EQ(coins.txtCost->text(), "20");

  // Short of gems: the gem page, nothing paid or given.
  Game().Gem = 4;
  eventShop.Event1ShopTabItem[1]->OnBtnBuyClick();
  EXPECT_EQ(opened, std::vector<int>{3});
  EXPECT_EQ(Game().Gem, 4);
  EXPECT_EQ(Queued("1003_1_3"), 0);

  // A new run starts at the base price.
  Game().CurrentGameEvent = std::make_shared<GameDataEvent>();
  eventShop.OnShow(2);
  EXPECT_EQ(coins.CurrentCost, 10);
  EXPECT_EQ(eventShop.CurrentPage(), "2");
  eventShop.OnHide();
  Seconds(0.5);
  EXPECT_FALSE(eventShop.IsOpen());
  EXPECT_TRUE(ads.interstitials.empty());
}

}  // namespace
}  // namespace lumidell::hometest
