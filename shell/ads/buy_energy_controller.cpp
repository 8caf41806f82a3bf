/*
 * Sells energy from one panel, either for gems or for a rewarded video. OnShow settles the gem
 * price and whether a video is offered, and the click handlers work from those stored values.
 * Either way of paying adds the energy, reports it to analytics, saves the game and ends in
 * OnHide, so a further purchase goes through OnShow again and gets a new price. The display is
 * blocked while the panel opens and closes. BuildBuyEnergyPanel wires the parts and leaves the
 * panel hidden until OnShow.
 */
#include "shell/ads/buy_energy_controller.h"

#include <limits>

#include "core/data/data_controller.h"
#include "core/data/iap_data.h"
#include "core/ports/game_analytics.h"
#include "core/services/cloud_service_controller.h"
#include "core/ui/gray_all_image.h"
#include "core/ui/panel_protocol.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/ads_service.h"
#include "shell/hud/ui_main_controller.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Log;

// The shift is done in 64 bits so that a price too large is seen before it is narrowed. 28
// purchases give 5 << 28 = 1342177280, which still fits; 29 give 2684354560, above 2147483647, and
// are capped. Counts from 31 up return early, which keeps the shift count in range, and a negative
// count costs the same as none.
std::int32_t EnergyGemPrice(int purchasesToday) {
  constexpr std::int64_t kBase = 5;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (purchasesToday <= 0) return static_cast<std::int32_t>(kBase);
  if (purchasesToday >= 31) return static_cast<std::int32_t>(kMax);
  const std::int64_t price = kBase << purchasesToday;
  return static_cast<std::int32_t>(price > kMax ? kMax : price);
}

std::string BuyEnergyController::Form(const std::string& name) const {
  return isEvent && eventForm ? eventForm(name) : name;
}

IAdsService* BuyEnergyController::ads() const { return world().parts().Get<IAdsService>(); }

void BuyEnergyController::OnShow() {
  UIMainController* hud = display.get();
  if (!hud) {
    hud = world().FindObjectOfType<UIMainController>();
    if (hud) display = *hud;
  }
  // Raised before the panel becomes active; the delayed call below lowers it after kOpenBlock.
  if (hud) hud->ActiveBlock(true);
  gameObject().SetActive(true);
  IAdsService* service = ads();
  bCanshowAds = service && service->CanShowAds(kPlacement, false, isEvent);
  if (ui::GrayAllImage* grey = freeGai.get()) {
    if (bCanshowAds) {
      grey->UndoGray();
    } else {
      grey->DoGray();
    }
  }
  if (hud) {
    // Held weakly because the display may be gone when the delay ends.
    const platform::WeakRef<UIMainController> held(*hud);
    world().Invoke(
        gameObject(), kOpenBlock,
        [held] {
          if (UIMainController* h = held.get()) h->ActiveBlock(false);
        },
        true);
  }
  // Missing or unloaded data counts as no purchases, so the label then shows 5.
  const DataController* data = DataController::Instance(world());
  const int bought =
      data && data->HasLoadedData() && data->GetGameData().IAPData ? data->GetGameData().IAPData->BuyEnergyByGem : 0;
  // Kept in a field so that the click charges the price on the label.
  cost = EnergyGemPrice(bought);
  if (platform::Text* t = txtGem.get()) t->SetText("x" + std::to_string(cost));
  Log::Info("BuyEnergy: opened, " + std::to_string(cost) + " gems, video " + (bCanshowAds ? "offered" : "not offered"));
}

void BuyEnergyController::OnBtngemClick() {
  DataController* data = DataController::Instance(world());
  if (!data || !data->HasLoadedData()) return;
  GameData& game = data->GetGameData();
  // Exactly enough is enough: at a cost of 20, 19 gems lead to the shop and 20 buy. This branch
  // leaves the panel open.
  if (game.Gem < cost) {
    Log::Info("BuyEnergy: too few gems, the shop's gem page");
    if (openGemShop) {
      openGemShop();
    } else if (UIMainController* hud = display.get()) {
      hud->ShowShop(6);
    }
    return;
  }
  const int paid = cost;
  data->AddGem(-paid, true);
  data->AddEnergy(kGemEnergy, true);
  // Counted before the save, so the spent gems and the new count are stored together. After a
  // first purchase at 5 the next opening asks for 10.
  if (game.IAPData) game.IAPData->BuyEnergyByGem += 1;
  if (IGameAnalytics* analytics = CloudServiceController::Instance(world())) {
    LogEventEarnVirtualCurrency(*analytics, "energy", Form("gem"), kGemEnergy);
    LogEventSpendVirtualCurrency(*analytics, "gem", Form("gem_spend_energy_buy"), paid);
  }
  if (auto saved = data->SaveData(false); !saved)
    Log::Error("BuyEnergy: the purchase was not saved: " + saved.message());
  OnHide();
}

// The answer OnShow got decides here, so an offer refused at opening stays refused until the panel
// is shown again. Only the reward callback is given: a video closed without a reward changes
// nothing on the panel.
void BuyEnergyController::OnbtnFreeClick() {
  if (!bCanshowAds) return;
  IAdsService* service = ads();
  if (!service) return;
  const platform::WeakRef<BuyEnergyController> self(*this);
  service->ShowVideoReward(
      Form(kPlacement),
      [self] {
        BuyEnergyController* panel = self.get();
        if (!panel) return;  // the scene went while the video played: nothing to pay into
        panel->OnClaimAdsReward();
        // One paid video uses up the offer; the next OnShow asks the service again.
        panel->bCanshowAds = false;
        if (ui::GrayAllImage* grey = panel->freeGai.get()) grey->DoGray();
      },
      nullptr);
}

// Pays without checking that a video was watched, so it must be reached only from the reward
// callback. While the game data is not loaded it pays nothing and leaves the panel open.
void BuyEnergyController::OnClaimAdsReward() {
  DataController* data = DataController::Instance(world());
  if (!data || !data->HasLoadedData()) return;
  data->AddEnergy(kVideoEnergy, true);
  if (IGameAnalytics* analytics = CloudServiceController::Instance(world())) {
    LogEventEarnVirtualCurrency(*analytics, "energy", Form("ads"), kVideoEnergy);
  }
  if (auto saved = data->SaveData(false); !saved)
    Log::Error("BuyEnergy: the video's energy was not saved: " + saved.message());
  OnHide();
}

// Does nothing on a panel that is already inactive, so the block is not raised for a close that
// will not happen. Otherwise the block stays up until ClosePanel calls back; without a display the
// weak reference is simply empty.
void BuyEnergyController::OnHide() {
  if (!gameObject().activeSelf()) return;
  UIMainController* hud = display.get();
  if (hud) hud->ActiveBlock(true);
  const platform::WeakRef<UIMainController> held =
      hud ? platform::WeakRef<UIMainController>(*hud) : platform::WeakRef<UIMainController>();
  ui::ClosePanel(gameObject(), ui::panel_close::kBuyEnergy, [held] {
    if (UIMainController* h = held.get()) h->ActiveBlock(false);
  });
}

BuyEnergyController& BuildBuyEnergyPanel(GameObject& canvas, UIMainController& display) {
  theme::PanelFrame frame = theme::BuildPanelFrame(
      canvas, "BuyEnergy",
      {.title = "More energy", .cardSize = {880.0, 760.0}, .closeButton = true, .sortingOrder = 30});
  GameObject& root = *frame.root;
  BuyEnergyController& panel = root.AddComponent<BuyEnergyController>();
  panel.display = display;
  panel.animator = theme::AddPanelAnimator(root);
  if (frame.close) {
    frame.close->gameObject().SetName("btnCloseEnergy");
    frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  }
  GameObject& content = *frame.content;

  auto offer = [&content](const char* name, double x, const char* emoji, const std::string& amount) -> GameObject& {
    GameObject& well = theme::Place(content, name, {x, 70.0}, {340.0, 320.0});
    theme::Fill(well, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
    GameObject& icon = theme::Place(well, "Icon", {0.0, 40.0}, {170.0, 170.0});
    auto& image = icon.AddComponent<platform::Image>();
    image.SetEmoji(emoji);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    GameObject& label = theme::Place(well, "Amount", {0.0, -100.0}, {300.0, 70.0});
    theme::AddText(label, amount, theme::TextStyle::Heading);
    return well;
  };
  offer("GemOffer", -200.0, "\xE2\x9A\xA1", "+" + std::to_string(BuyEnergyController::kGemEnergy));
  offer("VideoOffer", 200.0, "\xE2\x9A\xA1", "+" + std::to_string(BuyEnergyController::kVideoEnergy));

  platform::Button& gem = theme::MakeButton(content, "btnGem", {-200.0, -200.0}, {320.0, theme::metrics::kButtonHeight},
                                            "x5", theme::ButtonStyle::Secondary);
  gem.onClick.Add(panel, [&panel] { panel.OnBtngemClick(); });
  // The label reads "x5", the day's first price, until OnShow writes the current one through
  // txtGem.
  if (platform::Text* label = gem.gameObject().GetComponentInChildren<platform::Text>()) {
    label->SetText("x5");
    panel.txtGem = *label;
  }
  platform::Button& free =
      theme::MakeButton(content, "btnWatchAds", {200.0, -200.0}, {320.0, theme::metrics::kButtonHeight}, "Free",
                        theme::ButtonStyle::Primary);
  free.onClick.Add(panel, [&panel] { panel.OnbtnFreeClick(); });
  panel.freeGai = free.gameObject().AddComponent<ui::GrayAllImage>();
  root.SetActive(false);
  return panel;
}

}  // namespace lumidell::shell
