#pragma once
// What the shell's panels (the shop, the energy panel, the relax corner) ask of the advertising
// rules beyond what the board asks: a placement's setting, when it was last counted, and the four
// interstitial moments. The advertising rules implement it (AdsController); InstantAdsService
// grants every video at once and shows no interstitial, for code tested without the rules.

#include <string>

#include "board/ports/rewarded_ads.h"
#include "core/ports/ads_rules.h"

namespace lumidell::shell {

// One placement's daily quota and the wait between two views.
struct AdsSetting {
  std::string adsName = "default";
  int adsQuota = 1;
  int adsCooldown = 1800;
};

class IAdsService : public IRewardedAds, public IAdsRules {
 public:
  // The setting of that name, else a new default one.
  virtual AdsSetting GetAdsSettingByName(const std::string& adsName) const = 0;
  // When the placement's last view was counted, in seconds since 2000-01-01 00:00 on the device's
  // local clock; 0 when none was.
  virtual double GetAdsTimeStamp(const std::string& adsName) const = 0;
};

// Every video watched at once, no interstitial.
class InstantAdsService final : public IAdsService {
 public:
  void InitAds() override {}
  void ShowInterstitial(int) override {}
  int GetRemainQuota(const std::string&) const override { return 1; }
  bool CanShowAds(const std::string&, bool, bool) override { return true; }
  void ShowVideoReward(const std::string&, std::function<void()> onUserEarnedReward,
                       std::function<void()> onAdClosed) override {
    if (onUserEarnedReward) onUserEarnedReward();
    if (onAdClosed) onAdClosed();
  }
  AdsSetting GetAdsSettingByName(const std::string& adsName) const override { return AdsSetting{adsName}; }
  double GetAdsTimeStamp(const std::string&) const override { return 0; }
};

}  // namespace lumidell::shell
