/*
 * Fills the bar that describes one board item and carries out its buttons: sell, undo, unlock,
 * open and speed up. SetUpData stores the record and ResetData rebuilds the bar from it; between
 * fills OnTick refreshes just the prices and countdowns. Clicks that sell, undo, open, unlock or
 * pay gems for a speed-up ask the BoardModel first and redraw the item only after it agrees.
 * Whatever differs between boards goes through the policy object. Fill, tick and clicks share the
 * record, its definition, the drawn prices and CoinSell, the sum of a sale that can still be
 * undone.
 */
#include "board/info_detail_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/board_controller.h"
#include "board/cheat_controller.h"
#include "board/ports/board_screen.h"
#include "board/ports/rewarded_ads.h"
#include "core/data/data_controller.h"
#include "core/ports/game_analytics.h"
#include "core/ports/translations.h"
#include "core/time/tool_helper.h"
#include "core/ui/gray_all_image.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::Log;

namespace {

// Fill and tick both ask this, so the recharge price appears and is refreshed under the same rule.
bool IsProducerOfTaps(const ItemDataBase& d) { return d.Kind().IsStepProducer(); }

}  // namespace

// --- the main board's policy ------------------------------------------------------------------

std::shared_ptr<ItemDataBase> MainInfoDetailPolicy::GetItemDataBase(InfoDetailController& bar, const std::string& ID) {
  DataController* data = bar.data();
  return data ? data->GetItemDataBase(ID) : nullptr;
}

bool MainInfoDetailPolicy::CanShowAds(InfoDetailController& bar, const std::string& adsName) {
  return bar.ads().CanShowAds(adsName, false, false);
}

void MainInfoDetailPolicy::ShowGemShop(InfoDetailController& bar) {
  if (IBoardScreen* screen = bar.screen()) {
    screen->ShowShop(6);
  } else {
    Log::Info("InfoDetailController: too few gems; no display to open the shop");
  }
}

void MainInfoDetailPolicy::ReportSpeedUpSpend(InfoDetailController& bar, int cost) {
  LogEventSpendVirtualCurrency(bar.analytics(), "gem", "gem_spend_item_recharge", cost);
}

void MainInfoDetailPolicy::ReportUnlockSpend(InfoDetailController& bar, bool bubble, int price) {
  LogEventSpendVirtualCurrency(bar.analytics(), "gem", bubble ? "gem_spend_bubble_break" : "gem_spend_coweb_break",
                               price);
}

void MainInfoDetailPolicy::OnSold(InfoDetailController& bar, int price) {
  // Reported at the moment of sale. ResetData reports a second event once the chance to undo has
  // passed, so an undone sale has this event but not the other.
  LogEventEarnVirtualCurrency(bar.analytics(), "coin", "game_play_sell_item_coin_earn", price);
}

void MainInfoDetailPolicy::ReportUndoSpend(InfoDetailController& bar, int price) {
  LogEventSpendVirtualCurrency(bar.analytics(), "coin", "coin_spend_undo_sell", price);
}

// --- the bar ----------------------------------------------------------------------------------

InfoDetailController::InfoDetailController(BoardController& board, InfoDetailServices services,
                                           std::unique_ptr<InfoDetailPolicy> policy)
    : board_(board), services_(services), policy_(std::move(policy)) {
  // From here on the policy is never null, and the rest of the code calls it without a test.
  if (!policy_) policy_ = std::make_unique<MainInfoDetailPolicy>();
}

InfoDetailController::~InfoDetailController() = default;

void InfoDetailController::Start() {
  // Never unsubscribed: the scene change clears the clock's list.
  if (BoardController* b = board(); b && b->gameClock()) b->gameClock()->SubcribeITimer(*this);
}

DataController* InfoDetailController::data() const {
  BoardController* b = board();
  return b ? b->data() : nullptr;
}

IBoardScreen* InfoDetailController::screen() const { return world().parts().Get<IBoardScreen>(); }

double InfoDetailController::Now() const {
  BoardController* b = board();
  // Without a board the time reads 0.
  return b ? b->Now() : 0.0;
}

std::string InfoDetailController::Text(const std::string& key) const { return GameText(world(), key); }

std::string InfoDetailController::Countdown(double seconds) const { return ToolHelper::GetTextTime(seconds, true); }

void InfoDetailController::Show(const platform::WeakRef<platform::GameObject>& part, bool on) const {
  if (platform::GameObject* go = part.get()) go->SetActive(on);
}

bool InfoDetailController::Shown(const platform::WeakRef<platform::GameObject>& part) const {
  platform::GameObject* go = part.get();
  return go && go->activeSelf();
}

void InfoDetailController::Write(const platform::WeakRef<platform::Text>& text, const std::string& value) {
  if (platform::Text* t = text.get()) t->SetText(value);
}

IItem* InfoDetailController::ShownItem() const {
  BoardController* b = board();
  // The bar holds a record, not a view. The board finds the view by instance id, and the result is
  // null when the record has none there, as after a sale.
  return b && iid ? b->GetItemController(iid->InstanceID) : nullptr;
}

// --- prices -----------------------------------------------------------------------------------

int InfoDetailController::SpeedUpPrice(double now, double stamp, int period, int speedUpCost) {
  // Keeps the division below from dividing by zero.
  if (period <= 0) return 1;
  const double remaining = period - (now - stamp);
  // The price falls in step with the time left: with a period of 600 seconds, a cost of 20 and 150
  // seconds gone, 450 * 20 / 600 gives 15 gems. Fractions are dropped.
  const double price = std::trunc(remaining * speedUpCost / period);
  // A clock that has already run out (or a stamp in the future far enough to overflow) must
  // never give gems back or cost nothing.
  if (!(price >= 1.0)) return 1;
  // Converting a double that does not fit into an int is undefined, so the cap comes before the
  // cast.
  if (price > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(price);
}

float InfoDetailController::VideoSpeedUpFactor(int speedUpCost) { return BoardModel::VideoSpeedUpFactor(speedUpCost); }

// Whole-number division: a cost of 60 gives 2 gems, while a cost of 20 gives 0 and is raised to 1.
int InfoDetailController::BubbleUnlockPrice(int cost) { return std::max(cost / 25, 1); }
// The division comes before the multiplication, so the price moves in steps of seven: a cost of 60
// gives 2 * 7 = 14, and anything below 25 gives 1.
int InfoDetailController::CobwebUnlockPrice(int cost) { return std::max((cost / 25) * 7, 1); }

// --- fill -------------------------------------------------------------------------------------

void InfoDetailController::SetUpData(const ItemRef& record) {
  if (record) {
    if (CheatController* cheat = CheatController::Instance(world()); cheat && record->ID)
      cheat->ShowItemID(*record->ID);
  }
  // Stored before the fill, which reads the record from the field.
  iid = record;
  ResetData();
}

void InfoDetailController::ReSetUpData(const ItemRef& record) {
  // Only a refresh of the record on show gets through. Any other would rebuild the bar for nothing
  // and end a pending undo, and null is ignored here instead of clearing the bar.
  if (record && record == iid) ResetData();
}

void InfoDetailController::HideAllButton() {
  // BtnInfoDetail is left out on purpose of the fill: each status branch of ResetData switches it
  // on or off itself.
  for (auto* part : {&BtnSell, &BtnUndo, &BtnSpeedUp, &btnUnlock, &BtnOpenChest, &btnRecharge, &BtnSpeedUpAds,
                     &btnUnlockBubbleAds, &BtnSellConfirm, &BtnSell2}) {
    Show(*part, false);
  }
}

void InfoDetailController::HideAllInfo() {
  Show(IntroduceText, false);
  Show(Info, false);
  Show(UndoSell, false);
}

void InfoDetailController::VideoSpeedUpOffer() {
  // The answer is kept in the field because the click on the video button tests it later. The
  // policy is asked only while some quota remains.
  CanShowAds = ads().GetRemainQuota(kAdItemRecharge) >= 1 && policy_->CanShowAds(*this, kAdItemRecharge);
  Show(BtnSpeedUpAds, CanShowAds);
}

void InfoDetailController::ResetData() {
  // Stops a running sale confirmation, so that OnTick cannot bring back a sell button for an item
  // that is no longer shown.
  CountDownConfirm = 0;
  // A sum still standing here is a sale that was not undone. Any new fill ends the chance to undo,
  // so the sale is reported as final and the sum cleared, which also prevents a second report.
  if (CoinSell != 0) {
    LogEventEarnVirtualCurrency(analytics(), "coin", "coin_earn_item_sell", CoinSell);
    CoinSell = 0;
  }
  policy_->OnStartFill(*this, iid);
  HideAllButton();
  HideAllInfo();
  CanShowAds = false;
  if (!iid) {
    Show(IntroduceText, true);
    return;
  }

  Show(Info, true);
  const std::string id = iid->ID.value_or("");
  Write(txtInfoName, Text("name_" + id));
  std::string description = Text("des_" + id);
  idb = policy_->GetItemDataBase(*this, id);
  if (!idb) {
    // Items on the board always have a definition (an unknown id becomes the gem item); a record
    // shown from elsewhere may not.
    Log::Warning("InfoDetailController: no definition for " + id);
    Write(txtInfoDes, description);
    return;
  }
  const ItemDataBase& d = *idb;
  const double now = Now();

  if (iid->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    Show(BtnInfoDetail, true);
    Show(btnUnlock, true);
    // Kept for the report that follows a successful unlock.
    UnlockCost = BubbleUnlockPrice(d.Cost);
    Write(txtUnlockCost, std::to_string(UnlockCost));
    // The free way out needs all three: remaining quota, an item cheap enough, and the policy's
    // consent.
    const bool video = ads().GetRemainQuota(kAdBubble) >= 1 && d.Cost <= kBubbleVideoCostLimit &&
                       policy_->CanShowAds(*this, kAdBubble);
    Show(btnUnlockBubbleAds, video);
    description += "\n" + Text("txt_info_bubble");
    // A bubble lasts 60 seconds from its stamp: one made 20 seconds ago shows 40.
    Write(txtbtnUnlockCooldown, Countdown(60.0 - (now - iid->BubbleTimeStamp)));
  } else if (iid->ITEM_STATUS == ITEM_STATUS::COBWEBBED) {
    Show(BtnInfoDetail, false);
    Show(btnUnlockBubbleAds, false);
    Show(BtnSell, false);
    Show(BtnSpeedUpAds, false);
    Show(btnUnlock, true);
    UnlockCost = CobwebUnlockPrice(d.Cost);
    Write(txtUnlockCost, std::to_string(UnlockCost));
    description += "\n" + Text("txt_info_cowebb") + "\n" + Text("txt_info_cowebb_can_merge");
    // The bubble's countdown uses this same text. A cobweb has no clock, so a fixed label replaces
    // whatever time was left there.
    Write(txtbtnUnlockCooldown, Text("txt_Unlock"));
  } else {
    Show(BtnInfoDetail, true);
    if (d.IsSellable()) {
      Show(BtnSell, true);
      Write(txtSellPreice, std::to_string(d.SellPrice));
      Write(txtSellPreice1, std::to_string(d.SellPrice));
    } else {
      Show(BtnSell, false);
    }
    const ItemKind kind = d.Kind();
    if (kind.Drops() && iid->CurrentItemCandrop > 0) description += "\n" + Text("txt_info_can_drop");
    if (IsProducerOfTaps(d) && iid->CurrentItemCandrop == 0) description += "\n" + Text("txt_info_recharge");
    if (kind.IsChest()) {
      DataController* dc = data();
      const std::string opening = dc ? dc->GetGameData().CurrentUnlockChest : std::string();
      // One chest opens at a time. While another is opening, this text replaces the description
      // built so far, and no open button appears.
      if (iid->UnlockStart == 0 && !opening.empty()) {
        description = Text("txt_info_open_1_chest");
      } else if (iid->UnlockStart == 0) {
        Show(BtnOpenChest, true);
        // The opening time is in seconds and shown in whole minutes: 5400 becomes "90 min", and 90
        // becomes "1 min".
        Write(txtOpenTime, std::to_string(d.StackRecharge / 60) + " min");
      } else if (iid->UnlockStart == 1) {
        // An opening under way is priced from its start stamp and the full opening time, so the
        // longer the wait so far, the cheaper the rest.
        Show(BtnSpeedUp, true);
        Cost = SpeedUpPrice(now, iid->DropItemTimeStamp, d.StackRecharge, d.SpeedUpCost);
        Write(txtSpeedUpCost, std::to_string(Cost));
        Write(txtBtnSpeedUpTitle, Countdown(d.StackRecharge - (now - iid->DropItemTimeStamp)));
      }
    }
    if (IsProducerOfTaps(d) && iid->CurrentItemCandrop == 0) {
      Show(BtnSpeedUp, true);
      Cost = SpeedUpPrice(now, iid->DropItemTimeStamp, d.StackRecharge, d.SpeedUpCost);
      Write(txtSpeedUpCost, std::to_string(Cost));
      VideoSpeedUpOffer();
      // Must follow the offer: the grey look is undone only on a button that is active, and the
      // offer is what shows it.
      DoCheckSpeedUpAds();
      Write(txtBtnSpeedUpTitle, Text("txt_Recharge"));
    }
    // Runs after the common kinds and before the automatic dropper, whose price therefore still
    // replaces one set here.
    policy_->FillOwnTypes(*this);
    // Comes last because there is one price and one button for both clocks. When a producer is out
    // of tapped drops and of automatic ones, this price is the one that stays.
    if (d.SubType == 1 && iid->CurrentSubTypeItemCandrop == 0) {
      Show(BtnSpeedUp, true);
      Cost = SpeedUpPrice(now, iid->SubTypeDropTimeStamp, d.SubTypeRecharge, d.SpeedUpCost);
      Write(txtSpeedUpCost, std::to_string(Cost));
      VideoSpeedUpOffer();
      Write(txtBtnSpeedUpTitle, Text("txt_Speed_Up"));
      DoCheckSpeedUpAds();
    }
    // A missing, empty or "0" merge id marks the last level of a chain.
    const bool last = !d.MergeID || d.MergeID->empty() || *d.MergeID == "0";
    description += "\n" + Text(last ? "txt_info_cannot_merge" : "txt_info_can_merge");
  }

  Write(txtInfoDes, description);

  // Up to here BtnSell only records that the item can be sold. Now the sale itself must be
  // unlocked by a task, and the policy picks which of the two sell buttons stands for this kind.
  if (Shown(BtnSell)) {
    DataController* dc = data();
    const bool sellable = dc && dc->IsDoneTask(kSellGateTask);
    if (!sellable) {
      Show(BtnSell, false);
    } else if (!policy_->UsesProducerSellButton(d.Kind())) {
      Show(BtnSell, false);
      Show(BtnSell2, true);
    }
  }
  if (Shown(BtnSpeedUp)) {
    BoardController* b = board();
    // A missing board or catalogue counts as the task not being done, so the gem button stays
    // hidden.
    const bool gemSpeedUp = b && b->resources() && b->resources()->IsDoneTask0_1_4;
    if (!gemSpeedUp) Show(BtnSpeedUp, false);
  }
}

// --- tick -------------------------------------------------------------------------------------

void InfoDetailController::OnTick() {
  // Both are tested because clearing the bar sets the record to null but leaves the last
  // definition in place.
  if (!iid || !idb) return;
  const ItemDataBase& d = *idb;
  const double now = Now();
  // The policy decides which kinds open on a timer, while the fill above tests for chests
  // directly.
  if (policy_->IsTimedOpening(d.Kind()) && iid->UnlockStart == 1) {
    // Recomputed on each tick, so a click on the button offers the model the price last drawn.
    Cost = SpeedUpPrice(now, iid->DropItemTimeStamp, d.StackRecharge, d.SpeedUpCost);
    Write(txtSpeedUpCost, std::to_string(Cost));
    Write(txtBtnSpeedUpTitle, Countdown(d.StackRecharge - (now - iid->DropItemTimeStamp)));
  }
  if (iid->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE) {
    Write(txtbtnUnlockCooldown, Countdown(60.0 - (now - iid->BubbleTimeStamp)));
  }
  if (IsProducerOfTaps(d) && iid->CurrentItemCandrop == 0) {
    Cost = SpeedUpPrice(now, iid->DropItemTimeStamp, d.StackRecharge, d.SpeedUpCost);
    Write(txtSpeedUpCost, std::to_string(Cost));
  }
  // The automatic dropper's price runs on its own clock too, and stands over the tap
  // producer's as it does in the fill.
  if (d.SubType == 1 && iid->CurrentSubTypeItemCandrop == 0) {
    Cost = SpeedUpPrice(now, iid->SubTypeDropTimeStamp, d.SubTypeRecharge, d.SpeedUpCost);
    Write(txtSpeedUpCost, std::to_string(Cost));
  }
  // The label counts down once a tick. At zero the confirm button gives way to the normal sell
  // button, unless it has been hidden in the meantime.
  if (CountDownConfirm > 0) {
    --CountDownConfirm;
    Write(txtBtnSellConfirmCooldown, Text("txt_Yes") + " (" + std::to_string(CountDownConfirm) + "s)");
    if (CountDownConfirm == 0 && Shown(BtnSellConfirm)) {
      Show(BtnSellConfirm, false);
      // The variant the fill would have chosen for this item.
      Show(policy_->UsesProducerSellButton(d.Kind()) ? BtnSell : BtnSell2, true);
    }
  }
  // Last, so the video cooldown moves on whatever kind of item is shown.
  DoCheckSpeedUpAds();
}

void InfoDetailController::DoCheckSpeedUpAds() {
  DataController* dc = data();
  if (!dc) return;
  // One stamp in the player's data serves all items, so a video watched for one starts the wait
  // for the others too.
  const double stamp = dc->GetGameData().AdsSpeedUpTimeStamp;
  const double now = Now();
  platform::Button* button = ButtonSpeedUpAds.get();
  // The wait left is the stamp plus the cooldown less the present time; the button stays visible
  // but grey and cannot be pressed.
  if (now - stamp < kAdsSpeedUpCooldown) {
    if (ui::GrayAllImage* grey = gaiBtnSpeedUpAds.get()) grey->DoGray();
    if (button) button->SetInteractable(false);
    Write(txtSpeedUpAdsCooldown, Countdown(stamp + kAdsSpeedUpCooldown - now));
    return;
  }
  const std::string label = Text("txt_Speed_Up");
  platform::Text* text = txtSpeedUpAdsCooldown.get();
  // Label and button are touched only when one of them still shows the cooldown, not on each tick.
  if ((text && text->text() != label) || (button && !button->interactable())) {
    Write(txtSpeedUpAdsCooldown, label);
    if (button) button->SetInteractable(true);
  }
  // A button hidden when the cooldown ended kept its grey parts (the switch skips hidden ones):
  // they are restored whenever it shows.
  if (ui::GrayAllImage* grey = gaiBtnSpeedUpAds.get(); grey && grey->gameObject().activeInHierarchy()) {
    grey->UndoGray();
  }
}

// --- buttons ----------------------------------------------------------------------------------

void InfoDetailController::OnBtnInfoClick() {
  if (BoardController* b = board(); b && iid && iid->ID) b->ShowLisItemByItemTypeID(*iid->ID);
}

void InfoDetailController::OnBtnSellClick() {
  if (!iid) return;
  HideAllButton();
  // Selling takes two presses: this one only swaps the buttons and starts the countdown, and the
  // coins move when the confirm button is pressed.
  Show(BtnSellConfirm, true);
  Write(txtBtnSellConfirmCooldown, Text("txt_Yes") + " (5s)");
  CountDownConfirm = kConfirmSeconds;
}

void InfoDetailController::OnBtnConfirmSellClick() {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  // The cell is needed because the model finds the item by its position, so a record that is not
  // on the board cannot be sold.
  if (!iid || !idb || !model || !iid->Point) return;
  const int price = idb->SellPrice;
  // The model takes the record off the board and pays for it.
  const BoardOutcome sold = model->Sell(*iid->Point);
  if (!sold.ok()) {
    Log::Warning(std::string("InfoDetailController: no sale, ") + RefusalName(sold.refusal));
    return;
  }
  HideAllButton();
  HideAllInfo();
  Show(UndoSell, true);
  Show(BtnUndo, true);
  // The selection is dropped before the item's view is destroyed, so it does not point at the sold
  // item.
  b->CurrentSelectedItem.reset();
  b->DestroyItem(iid);
  b->CheckSubTypeDrop();
  // Arms the undo, which refuses while this is 0. The record stays in the bar, since the undo
  // handler still needs it.
  CoinSell = price;
  // Without this the next ticks would go on counting and could touch the sell buttons of a sold
  // item.
  CountDownConfirm = 0;
  policy_->OnSold(*this, price);
}

void InfoDetailController::OnBtnUndoSellClick() {
  BoardController* b = board();
  DataController* dc = data();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!iid || !idb || !model || !dc || CoinSell == 0) return;
  const int price = idb->SellPrice;
  // The record comes back on its own cell when that is free, else on a random one, else in
  // the reward queue; the coins of the sale go back.
  const BoardOutcome undone = model->UndoSell();
  if (undone.refusal == Refusal::kNotEnoughCoins) {
    // The coins of the sale are spent already: taking them back would leave a debt.
    Log::Info("InfoDetailController: undo refused, " + std::to_string(dc->Gold()) + " coins left of " +
              std::to_string(price));
    if (IBoardScreen* s = screen()) s->ShowInGameNotification(Text("txt_undo_sell_no_coin"));
    return;
  }
  if (!undone.ok()) return;
  // Cleared before the bar is filled again; otherwise ResetData would report the undone sale as
  // earned.
  CoinSell = 0;
  policy_->ReportUndoSpend(*this, price);
  const ItemRef record = undone.result;
  SetUpData(record);
  // A record that went to the reward queue has no cell, so the bar returns to its introduction and
  // no view is made.
  if (undone.queued) {
    SetUpData(nullptr);
    return;
  }
  IHolder* slot = record->Point ? b->GetItemHolder(*record->Point) : nullptr;
  if (!slot) return;
  // The sale destroyed the old view, so a new one is made on the cell the model chose. Passing
  // true lets the tweens already running on it play on when it is selected.
  if (IItem* item = b->SpawnItemController(record, *slot, slot->GetPosition())) item->OnSelectItem(true);
}

void InfoDetailController::OnBtnBtnOpenChestClick() {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!iid || !idb || !model || !iid->Point || !idb->Kind().IsChest()) return;
  // The model starts the clock and names the chest as the opening one.
  if (!model->StartOpening(*iid->Point).ok()) return;
  // The opening has begun in the model even when no view is found; the view's timer is then simply
  // not subscribed.
  IItem* item = b->GetItemController(iid->InstanceID);
  if (item && b->gameClock()) b->gameClock()->SubcribeITimer(item->GetITimer());
  Show(BtnOpenChest, false);
  if (item && policy_->RedrawItemAfterOpening()) item->ReSetUpData();
  // The fill now finds the opening under way and can offer the speed-up where the open button was.
  SetUpData(iid);
}

void InfoDetailController::OnBtnSpeedUpClick() {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!iid || !idb || !model || !iid->Point) return;
  const ItemDataBase& d = *idb;
  // What the speed-up fills, seen before the model fills it.
  const bool automatic = d.SubType == 1 && iid->CurrentSubTypeItemCandrop == 0;
  const BoardOutcome sped = model->SpeedUp(*iid->Point, Cost);
  if (sped.refusal == Refusal::kNotEnoughGems) {
    policy_->ShowGemShop(*this);
    return;
  }
  if (!sped.ok()) return;
  policy_->ReportSpeedUpSpend(*this, Cost);
  if (IItem* item = b->GetItemController(iid->InstanceID)) {
    // A gem speed-up pays for the whole remaining clock, hence the full share of 1.0 for the
    // animation.
    item->DoAddTimeAnimation(1.0f);
    item->CheckCanDropItem();
  }
  // Tapped drops wait for the player, but an automatic dropper that was just refilled can drop at
  // once, so the board looks again.
  if (automatic) b->CheckSubTypeDrop();
  Show(BtnSpeedUp, false);
  Show(BtnSpeedUpAds, false);
}

void InfoDetailController::OnBtnSpeedAdsClick() {
  // The result of the last offer is used, without asking for the quota again.
  if (!CanShowAds || !iid) return;
  // The video answers later: its reward goes to the item that was shown when it was asked for,
  // whatever the bar shows by then.
  const std::string instanceID = iid->InstanceID;
  // The bar may be destroyed with its scene while the video plays; the weak reference turns the
  // late answer into nothing.
  platform::WeakRef<InfoDetailController> self(*this);
  ads().ShowVideoReward(policy_->VideoPlacement(*this, kAdItemRecharge),
                        [self, instanceID] {
                          if (InfoDetailController* bar = self.get()) bar->ApplyVideoSpeedUp(instanceID);
                        },
                        {});
}

void InfoDetailController::ApplyVideoSpeedUp(const std::string& instanceID) {
  BoardController* b = board();
  DataController* dc = data();
  if (!b || !dc) return;
  // The video was watched: the cooldown runs whatever became of the item.
  dc->GetGameData().AdsSpeedUpTimeStamp = Now();
  BoardModel* model = b->MutableModel();
  // A missing model is treated like a missing item, so both end in the same warning.
  const BoardOutcome sped = model ? model->VideoSpeedUp(instanceID) : BoardOutcome::Refused(Refusal::kNoItem);
  if (sped.refusal == Refusal::kNoItem) {
    Log::Warning("InfoDetailController: the item of a rewarded speed-up is gone; the reward is dropped");
    return;
  }
  // The player may have picked another item during the video; then the item gets its reward but
  // the bar is left as it is.
  const bool shown = iid && iid->InstanceID == instanceID;
  if (sped.ok()) {
    if (IItem* item = b->GetItemController(instanceID)) item->DoAddTimeAnimation(sped.clockShare);
    // A share below 1 means the clock was only shortened, so the buttons stay for another go. At 1
    // there is nothing left to speed up.
    if (sped.clockShare >= 1.0f && shown) {
      Show(BtnSpeedUp, false);
      Show(BtnSpeedUpAds, false);
    }
  }
  if (shown) DoCheckSpeedUpAds();
}

void InfoDetailController::OnBtnUnlockClick() {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  if (!iid || !model || !iid->Point) return;
  // Read before the unlock, which changes the status; afterwards a bubble and a cobweb could no
  // longer be told apart for the report.
  const bool bubble = iid->ITEM_STATUS == ITEM_STATUS::DOUBLE_BUBBLE;
  const int price = std::max(UnlockCost, 1);
  const BoardOutcome freed = model->Unlock(*iid->Point);
  if (freed.refusal == Refusal::kNotEnoughGems) {
    policy_->ShowGemShop(*this);
    return;
  }
  if (!freed.ok()) return;
  policy_->ReportUnlockSpend(*this, bubble, price);
  Log::Info(std::string(bubble ? "gem_spend_bubble_break: " : "gem_spend_coweb_break: ") + std::to_string(UnlockCost));
  for (const std::string& clip : freed.sounds) b->PlaySound(clip);
  // The view is set up anew from the same record, because its status has changed.
  if (IItem* item = ShownItem()) item->SetUpData(iid);
  Show(btnUnlock, false);
  // With the status gone the fill takes the ordinary branch and offers what a free item has.
  ResetData();
}

void InfoDetailController::OnBtnUnlockAdsClick() {
  if (!iid || iid->ITEM_STATUS != ITEM_STATUS::DOUBLE_BUBBLE) return;
  IItem* item = ShownItem();
  // The item is marked for as long as the video runs. The second callback below takes the mark
  // back, finding the item by instance id because the bar may show another by then.
  if (item) item->SetWatchingAdsBubble(true);
  const std::string instanceID = iid->InstanceID;
  platform::WeakRef<InfoDetailController> self(*this);
  ads().ShowVideoReward(
      policy_->VideoPlacement(*this, kAdBubble),
      [self, instanceID] {
        if (InfoDetailController* bar = self.get()) bar->ApplyVideoBubble(instanceID);
      },
      [self, instanceID] {
        InfoDetailController* bar = self.get();
        BoardController* b = bar ? bar->board() : nullptr;
        if (IItem* watched = b ? b->GetItemController(instanceID) : nullptr) watched->SetWatchingAdsBubble(false);
      });
}

void InfoDetailController::ApplyVideoBubble(const std::string& instanceID) {
  BoardController* b = board();
  BoardModel* model = b ? b->MutableModel() : nullptr;
  const BoardOutcome freed = model ? model->VideoBubble(instanceID) : BoardOutcome::Refused(Refusal::kNoItem);
  if (!freed.ok()) {
    Log::Warning("InfoDetailController: the bubble of a rewarded video is gone; the reward is dropped");
    return;
  }
  // An ok outcome can only come from a model, and the model from a board, so the board needs no
  // further test here.
  for (const std::string& clip : freed.sounds) b->PlaySound(clip);
  const ItemRef record = freed.result;
  if (IItem* item = b->GetItemController(instanceID)) item->SetUpData(record);
  // The bar is refilled only if it still shows the freed item.
  if (iid == record) {
    Show(btnUnlock, false);
    Show(btnUnlockBubbleAds, false);
    ResetData();
  }
}

}  // namespace lumidell
