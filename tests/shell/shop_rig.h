#pragma once
// The shop window built on the home display's rig, with a store and ads whose answers the test
// chooses, the daily rules on a small slot table, and the item definitions the shop sells.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/item_data_base.h"
#include "core/data/save_file.h"
#include "platform/ui/button.h"
#include "shell/ads/ads_service.h"
#include "shell/shop/event_shop.h"
#include "shell/shop/shop_builder.h"
#include "shell/shop/shop_rules.h"
#include "tests/shell/home_rig.h"

namespace lumidell::hometest {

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

inline std::shared_ptr<ItemDataBase> Item(const std::string& id, int cost = 0) {
  auto item = std::make_shared<ItemDataBase>();
  item->ID = id;
  item->Cost = cost;
  return item;
}

inline ShopItemConfig Row(const std::string& id, int type, const std::string& currency, const std::string& price) {
  ShopItemConfig row;
  row.ID = id;
  row.Type_ID = type;
  row.Cost = {KeyValue(currency, price)};
  return row;
}

inline Pack MakePack(const std::string& id, float price, std::vector<KeyValue> items) {
  Pack pack;
  pack.PackID = id;
  pack.Price = price;
  pack.PackName = id;
  pack.Items = std::move(items);
  return pack;
}

class ShopWindowTest : public UIControllerTest {
 public:
  explicit ShopWindowTest(platform::IAssetSource* assets = nullptr, platform::IRenderer* drawing = nullptr)
      : UIControllerTest(assets, drawing),
        rules(shell::ShopRulesServices{data.gameClock, data.deviceClock, random,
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

  // The event shop on the same display, for the running event's record.
  shell::ShopEvent1Controller& EventShop(const std::vector<shell::EventShopCard>& cards) {
    eventServices = std::make_shared<shell::ShopServices>(*services);
    eventServices->rules = nullptr;
    eventServices->openPage = [this](int page) { opened.push_back(page); };
    return shell::BuildEventShopWindow(*canvas, eventServices, [this] { return Game().CurrentGameEvent.get(); }, cards);
  }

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
  std::shared_ptr<shell::ShopServices> services, eventServices;
  ShopController* shop = nullptr;
  std::vector<int> opened;
};

}  // namespace lumidell::hometest
