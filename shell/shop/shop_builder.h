#pragma once
// The shop window's layout in the home scene, and the test store's confirmation panel.
//
// Names a script can tap: the tabs "ShopTab1" to "ShopTab6" (the pages "1" to "6"), "Close",
// on page "1" each sale card's "BtnBuy", on page "2" "BtnClaimPiggy" and "BtnClaimEnergy", on
// page "3" the slots "ShopSlot0" to "ShopSlot4" with their "BtnCost" or "BtnAds" and the refreshes
// "BtnRefreshGem" and "BtnRefreshAds", on page "4" "BtnBuyBox0" to "BtnBuyBox3", on pages "5" and
// "6" each pack's "BtnBuy" and the free card's "BtnWatchAds"; in the starter and season views
// each card's "BtnBuy". The test store: "BtnTestStoreApprove", "BtnTestStoreCancel".

#include <functional>
#include <memory>
#include <string>

#include "core/data/shop_pack_ids.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "shell/shop/purchases.h"
#include "shell/shop/shop_window.h"
#include "shell/uikit/theme.h"

namespace lumidell::platform {
class GameObject;
class Text;
}  // namespace lumidell::platform

namespace lumidell::shell {

using shop_packs::kCoinPacks;
using shop_packs::kGemPacks;
using shop_packs::kSeasonPacks;

// A paper well, the frame of every shop card.
platform::GameObject& ShopWell(platform::GameObject& parent, std::string name, theme::Vec2 offset, theme::Vec2 size);
// A label placed on its own child.
platform::Text& ShopLabel(platform::GameObject& parent, std::string name, theme::Vec2 offset, theme::Vec2 size,
                          const std::string& text, theme::TextStyle style = theme::TextStyle::Body);

ShopController& BuildShopWindow(platform::GameObject& canvas, std::shared_ptr<ShopServices> services);

// The test store's confirmation: the pack, its price and that nothing is charged.
class TestStorePanel final : public platform::Component {
 public:
  platform::WeakRef<platform::GameObject> root;
  platform::WeakRef<platform::Text> txtPack, txtPrice;

  // Shows the request; `answer` runs once with the player's choice.
  void Show(const PurchaseRequest& request, std::function<void(bool)> answer);
  void Answer(bool approved);
  bool IsShown() const;

 private:
  std::function<void(bool)> answer_;
};

TestStorePanel& BuildTestStorePanel(platform::GameObject& canvas);

// The confirmation for a TestStore: the panel of the scene on screen; no panel, a cancel.
ConfirmPurchase ConfirmInScene(platform::World& world);

}  // namespace lumidell::shell
