/*
 * Builds the information bar on a board rig and stands in for the services around it. The screen
 * and the ads keep lists of what the panels asked for, which tests compare afterwards. The
 * constructor loads the configuration tables and adds its own item definitions before it builds
 * the bar, and the helpers then make records, press buttons and read back what shows.
 */
#include "tests/board/panel_rig.h"

#include <utility>
#include <variant>

namespace lumidell::boardtest {

void RecordingScreen::ShowInGameNotification(const std::string& text) { toasts.push_back(text); }
void RecordingScreen::ShowShop(int PanelIndex) { shops.push_back(PanelIndex); }

int ScriptedAds::GetRemainQuota(const std::string& adsName) const {
  auto it = quota.find(adsName);
  // A name without an entry has one video left, so a test sets a quota only to change that, for
  // example to 0 to refuse.
  return it == quota.end() ? 1 : it->second;
}
bool ScriptedAds::CanShowAds(const std::string& adsName, bool, bool) {
  // Recorded before the answer is worked out, so a refused offer is listed too.
  offers.push_back(adsName);
  return ready && GetRemainQuota(adsName) > 0;
}
void ScriptedAds::ShowVideoReward(const std::string& adsName, std::function<void()> reward,
                                  std::function<void()> closed) {
  shown.push_back(adsName);
  if (!deferred) {
    // The reward is called before the close, here and in Deliver(), and either callback may be
    // empty.
    if (reward) reward();
    if (closed) closed();
    return;
  }
  pending.push_back({std::move(reward), std::move(closed)});
}
void ScriptedAds::Deliver() {
  // The list is emptied before the calls are made, so a callback that asks for another deferred
  // video queues it for the next Deliver() and does not alter the list being walked.
  auto calls = std::exchange(pending, {});
  for (auto& [reward, closed] : calls) {
    if (reward) reward();
    if (closed) closed();
  }
}

PanelRig::PanelRig() {
  screenPlug = world.parts().Plug<IBoardScreen>(screen);
  EXPECT_TRUE(ReadInfoMaxLevel(ReadText(ResourcesFolder() + "/Info_Max_Level.json"), data->ListInfoMaxLevel).ok());
  EXPECT_TRUE(ReadBuySlot(ReadText(ResourcesFolder() + "/Buy_Slot.json"), data->BuySlotInventory).ok());
  for (const Definition& d : {
           Definition{.id = "90_1_1", .cost = 60, .sell = 5, .merge = "90_1_2"},
           Definition{.id = "90_1_2", .cost = 24, .sell = 3},
           Definition{.id = "95_1_1", .cost = 100},
           Definition{.id = "91_2_1",
           .type = 2,
           .cost = 100,
           .sell = 10,
           .merge = "91_2_2",
           .stackRecharge = 3600,
           .speedUpCost = 30,
           .dropsPerStack = 4,
           .maxStack = 2},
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
    // Appended to the definitions already loaded, which stay usable next to these.
    data->ItemDataBases.push_back(def);
  }
  bar = &board_panels_look::BuildInfoDetailView(*canvas, *board, {dataRig.analytics, ads}, {540.0, 114.0});
  Frames();
}
PanelRig::~PanelRig() = default;

double PanelRig::Now() const { return timer->GetUnixTimeStampNow(); }
void PanelRig::OpenGates(bool sell, bool gemSpeedUp) {
  // This gate only opens: passing false leaves an earlier "0_1_9" in place, while the gem gate
  // below is set to whatever is passed.
  if (sell) data->GetGameData().DoneTasks.push_back("0_1_9");
  catalogue->IsDoneTask0_1_4 = gemSpeedUp;
}
ItemRef PanelRig::Loose(const std::string& id, ITEM_STATUS status) {
  // The point 0, 0 is only a placeholder: the record is not added to the save's board list, so it
  // does not occupy that cell.
  auto record = std::make_shared<IngameItemData>(id, std::make_shared<Point>(0, 0), dataRig.guids);
  record->ITEM_STATUS = status;
  record->BubbleTimeStamp = Now();
  return record;
}
std::vector<std::string> PanelRig::ShownButtons() const {
  std::vector<std::string> names;
  for (const auto* part :
       {&bar->BtnInfoDetail, &bar->BtnSell, &bar->BtnSell2, &bar->BtnSellConfirm, &bar->BtnUndo, &bar->BtnSpeedUp,
        &bar->BtnSpeedUpAds, &bar->btnUnlock, &bar->btnUnlockBubbleAds, &bar->BtnOpenChest, &bar->btnRecharge}) {
    // A button that is active itself but sits under a hidden parent does not count as shown.
    if (GameObject* go = part->get(); go && go->activeInHierarchy()) names.push_back(go->name());
  }
  return names;
}
std::string PanelRig::TextOf(const platform::WeakRef<platform::Text>& t) { return t ? t->text() : "<none>"; }
int PanelRig::Events(const std::string& itemName) const {
  int n = 0;
  for (const auto& call : dataRig.analytics.calls) {
    for (const auto& p : call.parameters) {
      // Counts matching parameters across the recorded calls; the type is tested first because
      // std::get throws when the variant holds another type.
      if (p.name == "item_name" && std::get_if<std::string>(&p.value) && std::get<std::string>(p.value) == itemName)
        ++n;
    }
  }
  return n;
}
void PanelRig::Click(const platform::WeakRef<GameObject>& part) {
  auto* button = part ? part->GetComponent<platform::Button>() : nullptr;
  ASSERT_NE(button, nullptr);
  platform::PointerEventData e;
  button->OnPointerClick(e);
}
void PanelRig::Tick(int n) { Seconds(n * 1.0); }

}  // namespace lumidell::boardtest
