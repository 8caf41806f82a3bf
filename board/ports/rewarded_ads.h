#pragma once
// What the board's panels ask of the advertising rules: the daily quota of a placement, whether a
// rewarded video may be offered now, and showing one. The advertising rules live above the board
// and fill this in (shell/ads/ads_controller.h).

#include <functional>
#include <string>

namespace lumidell {

class IRewardedAds {
 public:
  virtual ~IRewardedAds() = default;
  // The placement's daily quota minus today's views.
  virtual int GetRemainQuota(const std::string& adsName) const = 0;
  // A video is ready and the quota allows it. Unless `silent`, a true answer is reported as an
  // offer (under the running event's name when `isEvent`).
  virtual bool CanShowAds(const std::string& adsName, bool silent, bool isEvent) = 0;
  // `onUserEarnedReward` runs when the viewer has earned the reward, `onAdClosed` (may be empty)
  // when the video closes; both later, on the main thread.
  virtual void ShowVideoReward(const std::string& adsName, std::function<void()> onUserEarnedReward,
                               std::function<void()> onAdClosed) = 0;
};

}  // namespace lumidell
