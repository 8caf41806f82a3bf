// The home scene's shop: the window, the display's and the board's shop buttons, the starter
// button, the test store's confirmation and the background granter.

#include <memory>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/time/global_timer.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/free_video_rewards.h"
#include "shell/home/home_scenes.h"
#include "shell/home/ui_controller.h"
#include "shell/shop/shop_builder.h"
#include "shell/shop/shop_rules.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;

namespace {

// A round shop button with a caption, as the display's other round buttons.
platform::Button& ShopButton(GameObject& parent, const std::string& name, platform::Vec2 at, const char* emoji,
                             const std::string& caption, platform::Text** captionText = nullptr) {
  // The button's own label stays empty, as the picture and the caption below it carry the look. A
  // caller that passes captionText gets the caption's text back and can change it later, as the
  // starter button needs for its countdown.
  platform::Button& button = theme::MakeButton(parent, name, at, {150.0, 150.0}, "", theme::ButtonStyle::Secondary);
  GameObject& go = button.gameObject();
  // The inset of 6 leaves 150 - 2 × 6 = 138, and half of that is the radius 69, which makes a
  // circle. A new button size or inset needs a new radius.
  theme::Fill(theme::Stretch(go, "Disc", 6.0), theme::colors::kPrimary, 69.0).SetRaycastTarget(false);
  auto& picture = theme::Place(go, "Icon", {0.0, 8.0}, {96.0, 96.0}).AddComponent<platform::Image>();
  picture.SetEmoji(emoji);
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  GameObject& label = theme::Place(go, "Caption", {0.0, -70.0}, {190.0, 50.0});
  theme::Fill(label, theme::colors::kToast, 22.0).SetRaycastTarget(false);
  platform::Text& text = theme::AddText(label, caption, theme::TextStyle::Caption);
  text.SetColor(theme::colors::kInkOnColor);
  if (captionText) *captionText = &text;
  return button;
}

// A round mark in two layers: 40 wide with radius 20, and inside it 40 - 2 × 5 = 30 with radius
// 15. It is built hidden.
GameObject& RedDot(GameObject& button) {
  GameObject& dot = theme::Place(button, "Notification", {52.0, 52.0}, {40.0, 40.0});
  theme::Fill(dot, theme::colors::kInkOnColor, 20.0).SetRaycastTarget(false);
  theme::Fill(theme::Stretch(dot, "Dot", 5.0), theme::colors::kDanger, 15.0).SetRaycastTarget(false);
  dot.SetActive(false);
  return dot;
}

}  // namespace

// The window is built before the buttons because their click handlers capture it.
void BuildHomeShop(GameObject& canvas, GameObject& boardView, UIController& display_, ResourceHelper& catalogue,
                   const HomeSceneServices& services) {
  platform::World& world = canvas.world();
  DataController* data = DataController::Instance(world);
  GlobalTimer* clock = GlobalTimer::Instance(world);
  UIController* hud = &display_;
  // Checked before anything is built, because the pointers are dereferenced below. If one is null,
  // the canvas gets no window, no buttons and no granter. The rules are passed on unchecked, as
  // the window builder allows for their absence.
  if (!data || !clock || !services.shopAds || !services.purchases || !services.deviceClock) {
    platform::Log::Warning("GamePlay: the shop's services are missing; the scene has no shop");
    return;
  }
  platform::WeakRef<UIController> display =
      hud ? platform::WeakRef<UIController>(*hud) : platform::WeakRef<UIController>();
  // The window and its cards share this one object. openPage has to start empty: it needs the
  // window, and the window needs this object to be built. Filling it afterwards reaches everyone
  // who holds the same pointer.
  auto shopServices = std::make_shared<ShopServices>(ShopServices{
      .data = *data,
      .device = *services.deviceClock,
      .gameClock = *clock,
      .rules = services.shopRules,
      .ads = *services.shopAds,
      .store = *services.purchases,
      .random = services.random,
      .catalogue = &catalogue,
      .display = [display]() -> UIMainController* { return display.get(); },
      .openPage = {},
      .spawnItem = {},
  });
  // A refused item is logged with its reason and not reported back to the card. Once the display
  // is gone the call does nothing.
  shopServices->spawnItem = [display](const std::string& id, GameObject& from) {
    if (UIController* d = display.get()) {
      if (auto given = d->SpawnItemReward(id, from, false); !given) {
        platform::Log::Error("Shop: " + id + " was not given: " + given.message());
      }
    }
  };
  ShopController& shop = BuildShopWindow(canvas, shopServices);
  shopServices->openPage = [window = platform::WeakRef<ShopController>(shop)](int page) {
    if (ShopController* s = window.get()) s->OnShow(page);
  };
  // Closing the shop offers the relax corner when its rules allow, else the interstitial.
  shop.showRelaxCorner = [display] {
    // A missing display or relax corner counts as a refusal.
    UIController* d = display.get();
    FreeRubyVideoRewards* relax = d ? d->relaxCorner.get() : nullptr;
    return relax && relax->CheckShowRelaxCorner(true);
  };
  // The returned panel is not kept: ConfirmInScene searches the world for it when a purchase asks
  // for confirmation.
  BuildTestStorePanel(canvas);

  // The shop buttons: on the display's right column, and above the board between the inventory
  // and the way home.
  if (hud) {
    hud->shopController = shop;
    // Without the right column's animator the buttons hang on the display itself, at the same
    // offsets.
    GameObject* column = hud->AniButtonRight ? &hud->AniButtonRight->gameObject() : &hud->gameObject();
    platform::Button& open = ShopButton(*column, "goBtnShops", {0.0, 80.0}, "\xF0\x9F\x9B\x8D", "Shop");
    open.onClick.Add(shop, [&shop] { shop.OnShow(1); });
    shop.goBtnShops.emplace_back(open.gameObject());
    shop.Notification = RedDot(open.gameObject());
    // ShopButton fills this pointer before it returns, so SPTimeCount below can take the starter
    // button's caption, which begins blank.
    platform::Text* countdown = nullptr;
    platform::Button& starter =
        ShopButton(*column, "goBtnStarterPack", {0.0, -120.0}, "\xF0\x9F\x8E\x81", "", &countdown);
    starter.onClick.Add(shop, [&shop] { shop.ShowStarterPack(); });
    shop.goBtnStarterPack = starter.gameObject();
    shop.SPTimeCount = *countdown;
    GameObject& tag = theme::Place(starter.gameObject(), "txtSaleOffTag", {-48.0, 48.0}, {100.0, 70.0});
    theme::Fill(tag, theme::colors::kDanger, 20.0).SetRaycastTarget(false);
    platform::Text& tagText = theme::AddText(tag, "", theme::TextStyle::Caption);
    tagText.SetColor(theme::colors::kInkOnColor);
    tagText.SetFontSize(22.0);
    shop.txtSaleOffTag = tagText;
    starter.gameObject().SetActive(false);
    open.gameObject().SetActive(false);
    // The season's sale button opens the season view; the season event shows the button.
    if (GameObject* sale = hud->goSSESaleBtn.get()) {
      shop.GoSSEventSale = *sale;
      if (auto* button = sale->GetComponent<platform::Button>())
        button->onClick.Add(shop, [&shop] { shop.ShowSSEventPack(); });
    }
  }
  platform::Button& fromBoard =
      theme::MakeButton(boardView, "goBtnShops", {128.0, 690.0}, {96.0, 110.0}, "", theme::ButtonStyle::Secondary);
  auto& boardIcon =
      theme::Place(fromBoard.gameObject(), "Icon", {0.0, 4.0}, {70.0, 70.0}).AddComponent<platform::Image>();
  boardIcon.SetEmoji("\xF0\x9F\x9B\x8D");
  boardIcon.SetPreserveAspect(true);
  boardIcon.SetRaycastTarget(false);
  fromBoard.onClick.Add(shop, [&shop] { shop.OnShowShopIngame(); });
  shop.goBtnShops.emplace_back(fromBoard.gameObject());
  fromBoard.gameObject().SetActive(false);

  // Purchases the store approved but the game did not grant yet.
  world.CreateGameObject("IAPSilentProcesser").AddComponent<IAPSilentProcesser>(*data, *services.purchases);
  // Comes last, when both shop buttons, the starter button and any sale button are registered with
  // the shop. The shop and starter buttons were left hidden above.
  shop.SetUpShopButton();
}

}  // namespace lumidell::shell
