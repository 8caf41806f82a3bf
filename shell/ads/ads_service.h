#pragma once
// What the shell's panels (the shop, the energy panel, the relax corner) ask of the advertising
// rules beyond what the board asks: a placement's setting, when it was last counted, and the four
// interstitial moments. The advertising rules implement it (AdsController).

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

}  // namespace lumidell::shell
