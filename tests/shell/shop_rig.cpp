/*
 * Sets up a working shop window for tests and answers its calls to ads and store at once, without
 * waiting. The constructor fills the item definitions, the slot table and the packs first, then
 * runs the daily rules on the sale record, and only then builds the window from the shared
 * services. What the shop asks for is recorded in lists such as `videos`, `asked` and `opened`,
 * which a test reads after acting on the window.
 */
#include "tests/shell/shop_rig.h"

#include <array>
#include <utility>

namespace lumidell::hometest {

void CountingAds::InitAds() {}
void CountingAds::ShowInterstitial(int trigger) { interstitials.push_back(trigger); }
int CountingAds::GetRemainQuota(const std::string&) const { return 1; }
bool CountingAds::CanShowAds(const std::string&, bool, bool) { return true; }
void CountingAds::ShowVideoReward(const std::string& name, std::function<void()> reward, std::function<void()> closed) {
  // Acts as a video watched to its end: the reward is given before the closing callback, and both
  // run before this call returns. Either callback may be empty.
  videos.push_back(name);
  if (reward) reward();
  if (closed) closed();
}
shell::AdsSetting CountingAds::GetAdsSettingByName(const std::string& name) const { return {name, 1, 600}; }
double CountingAds::GetAdsTimeStamp(const std::string&) const { return 0; }

void ScriptedStore::Purchase(const shell::PurchaseRequest& request, Done done) {
  asked.push_back(request);
  shell::StorePurchase purchase;
  // The id counts the requests made so far, refused ones included, so an approval after one
  // refusal is "tx-2". The purchase stays in `held` until it is consumed. Any other outcome hands
  // `done` an empty purchase.
  if (outcome == PurchaseOutcome::Approved) {
    purchase = {"tx-" + std::to_string(asked.size()), request.packId, request.price};
    held.push_back(purchase);
  }
  done(outcome, purchase);
}
std::vector<shell::StorePurchase> ScriptedStore::Unconsumed() const { return held; }
void ScriptedStore::Consume(const std::string& id) {
  std::erase_if(held, [&](const shell::StorePurchase& p) { return p.TransactionID == id; });
}

std::shared_ptr<ItemDataBase> Item(const std::string& id, int cost) {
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

ShopWindowTest::ShopWindowTest(platform::IAssetSource* assets, platform::IRenderer* drawing)
    : UIControllerTest(assets, drawing),
      rules(shell::ShopRulesServices{data.gameClock, data.deviceClock, random,
                                     [this] { return &dataController->ShopItemConfigs; }, [] { return 0; }}) {
  world.services().Set<platform::IGuidSource>(&data.guids);
  for (const char* id : {"30_5_1", "31_5_1", "32_5_1", "33_5_1"})
    dataController->ItemDataBases.push_back(Item(id, 100));
  for (const char* id : {"40_1_1", "41_1_1", "42_1_1", "43_1_1", "44_1_1", "34_3_1"}) {
    dataController->ItemDataBases.push_back(Item(id));
  }
  // Five types for the five daily slots, three priced in coins and two in gems, so a roll without
  // a video slot can fill them all.
  dataController->ShopItemConfigs = {Row("40_1_1", 1, "Coin", "30"), Row("41_1_1", 2, "Coin", "30"),
                                     Row("42_1_1", 3, "Coin", "30"), Row("43_1_1", 4, "Gem", "8"),
                                     Row("44_1_1", 5, "Gem", "8")};
  dataController->PacksIAPData.packs = std::vector<Pack>{
      MakePack("lumidell.coins_1", 0.99F, {KeyValue("Coin", "500")}),
      MakePack(shop_packs::kStarterPack1, 0.99F,
               {KeyValue("Coin", "300"), KeyValue("Gem", "30"), KeyValue("40_1_1", "2")}),
      MakePack(shop_packs::kItemPack2, 4.99F, {KeyValue("Gem", "100")}),
  };
  Game().IAPData = std::make_shared<IAPData>(
      true, data.gameClock.now, std::array<std::string, 2>{shop_packs::kStarterPack1, shop_packs::kItemPack2});
  // Brings the game clock in line with the device's, then stamps the record with that time. The
  // record has no slots yet, so the rules still do their full set-up although the stamp is
  // today's.
  data.gameClock.now = platform::SecondsSince2000(data.deviceClock.LocalNow());
  Game().IAPData->RefreshTimeStamp = data.gameClock.now;
  rules.SetUpIAPData(*Game().IAPData);
  services = std::make_shared<shell::ShopServices>(shell::ShopServices{
      .data = *dataController,
      .device = data.deviceClock,
      .gameClock = data.gameClock,
      .rules = &rules,
      .ads = ads,
      .store = store,
      .random = random,
      .catalogue = catalogue,
      .display = [this]() -> UIMainController* { return hud; },
      .openPage = [this](int page) { opened.push_back(page); },
      .spawnItem = [this](const std::string& id, GameObject& from) { (void)hud->SpawnItemReward(id, from, false); }});
  shop = &shell::BuildShopWindow(*canvas, services);
  Game().DoneTasks.push_back("0_1_9");
  Frames(2);
}

ShopWindowTest::~ShopWindowTest() { world.services().Remove<platform::IGuidSource>(); }

shell::ShopEvent1Controller& ShopWindowTest::EventShop(const std::vector<shell::EventShopCard>& cards) {
  // A copy, so that taking the daily rules away for the event shop leaves the main window's
  // services as they were.
  eventServices = std::make_shared<shell::ShopServices>(*services);
  eventServices->rules = nullptr;
  eventServices->openPage = [this](int page) { opened.push_back(page); };
  return shell::BuildEventShopWindow(
      *canvas, eventServices, [this] { return Game().CurrentGameEvent.get(); }, cards);
}

GameData ShopWindowTest::OnDisk() {
  GameData record;
  // A failed decode marks the test as failed but does not stop it, and the caller still gets the
  // record.
  EXPECT_TRUE(SaveFile::Decode(testkit::ReadFile(dir.path() / "data" / "data.dat"), record).ok());
  return record;
}
int ShopWindowTest::Queued(const std::string& id) {
  int n = 0;
  // Empty entries and items without an id are skipped before the id is read.
  for (const auto& item : Game().ListItemInQueue) n += (item && item->ID && *item->ID == id) ? 1 : 0;
  return n;
}
shell::ShopTabItem_ItemController& ShopWindowTest::SlotCard(int slot) {
  // `slot` is used directly as an index, so it must name an existing card.
  return *shop->ShopTabItem_ItemControllers[slot];
}

}  // namespace lumidell::hometest
