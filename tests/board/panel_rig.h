#pragma once
// The board rig with its side panels: the information bar, the chain list and the inventory,
// built by their look, with a recording main display, a rewarded-video service whose answers a
// test delivers when it likes, and definitions of its own whose numbers the cases choose.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/board_panels_look.h"
#include "board/info_detail_controller.h"
#include "board/inventory.h"
#include "board/list_item_info_panel_controller.h"
#include "board/ports/board_screen.h"
#include "board/ports/rewarded_ads.h"
#include "core/data/config_readers.h"
#include "core/time/tool_helper.h"
#include "core/ui/gray_all_image.h"
#include "platform/engine/part_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/board/board_rig.h"

namespace lumidell::boardtest {

class RecordingScreen final : public IBoardScreen {
 public:
  void ShowInGameNotification(const std::string& text) override { toasts.push_back(text); }
  void ShowShop(int PanelIndex) override { shops.push_back(PanelIndex); }
  std::vector<std::string> toasts;
  std::vector<int> shops;
};

// Videos are ready unless told otherwise; with `deferred` their answers wait for Deliver().
class ScriptedAds final : public IRewardedAds {
 public:
  int GetRemainQuota(const std::string& adsName) const override {
    auto it = quota.find(adsName);
    return it == quota.end() ? 1 : it->second;
  }
  bool CanShowAds(const std::string& adsName, bool, bool) override {
    offers.push_back(adsName);
    return ready && GetRemainQuota(adsName) > 0;
  }
  void ShowVideoReward(const std::string& adsName, std::function<void()> reward, std::function<void()> closed) override {
    shown.push_back(adsName);
    if (!deferred) {
      if (reward) reward();
      if (closed) closed();
      return;
    }
    pending.push_back({std::move(reward), std::move(closed)});
  }
  void Deliver() {
    auto calls = std::exchange(pending, {});
    for (auto& [reward, closed] : calls) {
      if (reward) reward();
      if (closed) closed();
    }
  }
  bool ready = true;
  bool deferred = false;
  std::map<std::string, int> quota;
  std::vector<std::string> offers;
  std::vector<std::string> shown;
  std::vector<std::pair<std::function<void()>, std::function<void()>>> pending;
};

struct Definition {
  std::string id;
  int type = 1;
  int cost = 0;
  int sell = 0;
  std::string merge = "0";
  int stackRecharge = 0;
  int speedUpCost = 0;
  int dropsPerStack = 0;
  int maxStack = 1;
  int subType = 0;
  int subRecharge = 0;
  int subDrops = 0;
};

class PanelRig : public BoardRig {
 protected:
  PanelRig() {
    screenPlug = world.parts().Plug<IBoardScreen>(screen);
    EXPECT_TRUE(ReadInfoMaxLevel(ReadText(ResourcesFolder() + "/Info_Max_Level.json"), data->ListInfoMaxLevel).ok());
    EXPECT_TRUE(ReadBuySlot(ReadText(ResourcesFolder() + "/Buy_Slot.json"), data->BuySlotInventory).ok());
    for (const Definition& d : {
             Definition{.id = "90_1_1", .cost = 60, .sell = 5, .merge = "90_1_2"},
             Definition{.id = "90_1_2", .cost = 24, .sell = 3},
             Definition{.id = "95_1_1", .cost = 100},
             Definition{.id = "91_2_1", .type = 2, .cost = 100, .sell = 10, .merge = "91_2_2", .stackRecharge = 3600,
                        .speedUpCost = 30, .dropsPerStack = 4, .maxStack = 2},
             Definition{.id = "94_3_1", .type = 3, .sell = 7, .dropsPerStack = 2, .maxStack = 1},
             Definition{.id = "92_6_1", .type = 6, .stackRecharge = 1800, .speedUpCost = 12, .dropsPerStack = 3},
             Definition{.id = "93_1_1", .sell = 8, .speedUpCost = 10, .subType = 1, .subRecharge = 600, .subDrops = 3},
         }) {
      auto def = std::make_shared<ItemDataBase>();
      def->ID = d.id;
      def->ItemType = d.type;
      def->Cost = d.cost;
      def->SellPrice = d.sell;
      def->MergeID = d.merge;
      def->StackRecharge = d.stackRecharge;
      def->SpeedUpCost = d.speedUpCost;
      def->NumberDropPerStack = d.dropsPerStack;
      def->MaxStack = d.maxStack;
      def->SubType = d.subType;
      def->SubTypeRecharge = d.subRecharge;
      def->DropPerStackSubType = d.subDrops;
      def->MaxStackSubType = 1;
      data->ItemDataBases.push_back(def);
    }
    bar = &board_panels_look::BuildInfoDetailView(*canvas, *board, {dataRig.analytics, ads}, {540.0, 114.0});
    Frames();
  }

  double Now() const { return timer->GetUnixTimeStampNow(); }
  void OpenGates(bool sell, bool gemSpeedUp) {
    if (sell) data->GetGameData().DoneTasks.push_back("0_1_9");
    catalogue->IsDoneTask0_1_4 = gemSpeedUp;
  }
  // A record off the board (the bar reads records only).
  ItemRef Loose(const std::string& id, ITEM_STATUS status = ITEM_STATUS::NONE) {
    auto record = std::make_shared<IngameItemData>(id, std::make_shared<Point>(0, 0), dataRig.guids);
    record->ITEM_STATUS = status;
    record->BubbleTimeStamp = Now();
    return record;
  }
  // The bar's buttons that show, in the bar's field order.
  std::vector<std::string> ShownButtons() const {
    std::vector<std::string> names;
    for (const auto* part : {&bar->BtnInfoDetail, &bar->BtnSell, &bar->BtnSell2, &bar->BtnSellConfirm, &bar->BtnUndo,
                             &bar->BtnSpeedUp, &bar->BtnSpeedUpAds, &bar->btnUnlock, &bar->btnUnlockBubbleAds,
                             &bar->BtnOpenChest, &bar->btnRecharge}) {
      if (GameObject* go = part->get(); go && go->activeInHierarchy()) names.push_back(go->name());
    }
    return names;
  }
  static std::string TextOf(const platform::WeakRef<platform::Text>& t) { return t ? t->text() : "<none>"; }
  int Events(const std::string& itemName) const {
    int n = 0;
    for (const auto& call : dataRig.analytics.calls) {
      for (const auto& p : call.parameters) {
        if (p.name == "item_name" && std::get_if<std::string>(&p.value) && std::get<std::string>(p.value) == itemName) ++n;
      }
    }
    return n;
  }
  // A tap on a bar part's button, as the event system delivers it.
  static void Click(const platform::WeakRef<GameObject>& part) {
    auto* button = part ? part->GetComponent<platform::Button>() : nullptr;
    ASSERT_NE(button, nullptr);
    platform::PointerEventData e;
    button->OnPointerClick(e);
  }
  // One game-clock second (the clock ticks on real seconds).
  void Tick(int n = 1) { Seconds(n * 1.0); }

  RecordingScreen screen;
  ScriptedAds ads;
  platform::PartPlug screenPlug;
  InfoDetailController* bar = nullptr;
};

}  // namespace lumidell::boardtest
