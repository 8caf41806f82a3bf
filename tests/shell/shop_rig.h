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
  void InitAds() override;
  void ShowInterstitial(int trigger) override;
  int GetRemainQuota(const std::string&) const override;
  bool CanShowAds(const std::string&, bool, bool) override;
  void ShowVideoReward(const std::string& name, std::function<void()> reward, std::function<void()> closed) override;
  shell::AdsSetting GetAdsSettingByName(const std::string& name) const override;
  double GetAdsTimeStamp(const std::string&) const override;
  std::vector<int> interstitials;
  std::vector<std::string> videos;
};

// A store whose answer the test chooses.
class ScriptedStore final : public shell::IPurchaseService {
 public:
  void Purchase(const shell::PurchaseRequest& request, Done done) override;
  std::vector<shell::StorePurchase> Unconsumed() const override;
  void Consume(const std::string& id) override;
  PurchaseOutcome outcome = PurchaseOutcome::Approved;
  std::vector<shell::PurchaseRequest> asked;
  std::vector<shell::StorePurchase> held;
};

std::shared_ptr<ItemDataBase> Item(const std::string& id, int cost = 0);
ShopItemConfig Row(const std::string& id, int type, const std::string& currency, const std::string& price);
Pack MakePack(const std::string& id, float price, std::vector<KeyValue> items);

class ShopWindowTest : public UIControllerTest {
 public:
  explicit ShopWindowTest(platform::IAssetSource* assets = nullptr, platform::IRenderer* drawing = nullptr);
  ~ShopWindowTest() override;

  // The event shop on the same display, for the running event's record.
  shell::ShopEvent1Controller& EventShop(const std::vector<shell::EventShopCard>& cards);

  // What the save file on disk holds now.
  GameData OnDisk();
  int Queued(const std::string& id);
  shell::ShopTabItem_ItemController& SlotCard(int slot);

  CountingAds ads;
  ScriptedStore store;
  shell::ShopRules rules;
  std::shared_ptr<shell::ShopServices> services, eventServices;
  ShopController* shop = nullptr;
  std::vector<int> opened;
};

}  // namespace lumidell::hometest
