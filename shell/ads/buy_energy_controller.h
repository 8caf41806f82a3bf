#pragma once
// The energy panel a heads-up display opens from its energy counter's "+" button or when a
// producer finds the energy bar empty: 100 energy for gems at a price that doubles with each
// purchase of the day (5, 10, 20, ...; capped so it always fits the gem counter), or 10 energy
// for a rewarded video of "Ad_EnergyItem". Each purchase saves at once. The price and the video
// offer are fixed when the panel opens. Too few gems asks the display's shop for its gem page.
//
// Buttons: "btnGem" (the gems), "btnWatchAds" (the video), "btnCloseEnergy" (close).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {
class UIMainController;
namespace platform {
class Animator;
class GameObject;
class Text;
}  // namespace platform
namespace ui {
class GrayAllImage;
}
}  // namespace lumidell

namespace lumidell::shell {

class IAdsService;

// 5 × 2^purchases, capped at the largest gem count there can be.
std::int32_t EnergyGemPrice(int purchasesToday);

class BuyEnergyController final : public platform::Component {
 public:
  static constexpr const char* kPlacement = "Ad_EnergyItem";
  static constexpr int kGemEnergy = 100;
  static constexpr int kVideoEnergy = 10;
  static constexpr double kOpenBlock = 0.3;  // real time

  platform::WeakRef<platform::Animator> animator;
  platform::WeakRef<ui::GrayAllImage> freeGai;
  platform::WeakRef<platform::Text> txtGem;
  platform::WeakRef<UIMainController> display;
  bool isEvent = false;
  // The event form of a name, on an event scene's panel.
  std::function<std::string(const std::string&)> eventForm;
  // The shop's gem page; the display's ShowShop when not set.
  std::function<void()> openGemShop;

  bool bCanshowAds = false;
  std::int32_t cost = 0;

  void OnShow();
  void OnBtngemClick();
  void OnbtnFreeClick();
  void OnClaimAdsReward();
  void OnHide();

 private:
  std::string Form(const std::string& name) const;
  IAdsService* ads() const;
};

// The panel, hidden, under the scene's canvas.
BuyEnergyController& BuildBuyEnergyPanel(platform::GameObject& canvas, UIMainController& display);

}  // namespace lumidell::shell
