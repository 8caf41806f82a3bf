#pragma once
// Our own campaigns, cached from the game's server: what the advertising rules fall back on when
// the mediation service has nothing ready.

#include <functional>

namespace lumidell::shell {

class ICrossPromotion {
 public:
  virtual ~ICrossPromotion() = default;
  // Shows a cached campaign video; when nothing can be shown, neither callback runs.
  virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
  // Shows a cached campaign picture full-screen, or nothing.
  virtual void ShowInterstitial() = 0;
};

// No campaigns (offline, or before the cross-promotion is plugged).
class NoCrossPromotion final : public ICrossPromotion {
 public:
  void ShowVideoAds(std::function<void()>, std::function<void()>) override {}
  void ShowInterstitial() override {}
};

}  // namespace lumidell::shell
