#pragma once
// The thin layer between the advertising rules and the ad-mediation service: it starts the
// service with the application key, keeps the two callbacks of the rewarded video on screen and
// turns the service's events into them, keeps one interstitial loaded, and tells the attribution
// service of each paid video and each closed interstitial one second of real time later.
//
// A view pays at most once: the reward callback is handed out by the first "rewarded" event of
// the view and a duplicate or late one finds nothing (logged); the closed callback runs once.
// The claim waits 0.05 s of scaled time and dies with this object.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "shell/ads/mediation.h"

namespace lumidell::shell {

struct MediationAdsServices {
  IMediationService& service;
  IAttribution& attribution;
  // The two pieces of the service's application key, both settings.
  std::string appKey;
  std::string appKeySuffix;
};

class MediationAdsController final : public platform::Component, public IMediationAds {
 public:
  static constexpr double kClaimDelay = 0.05;       // scaled time
  static constexpr double kAttributionDelay = 1.0;  // real time

  explicit MediationAdsController(MediationAdsServices services);

  static MediationAdsController* Instance(const platform::World& world);

  bool IsRewardedVideoAdReady() const override;
  void OnShowRewardedVideoAd(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  bool IsInterstialAdReady() const override;
  void OnShowInterstialAd() override;
  void OnApplicationPause(bool paused);

  const std::string& appKey() const { return appKey_; }

 protected:
  void Awake() override;

 private:
  void RewardedVideoAdRewardedEvent();
  void RewardedVideoAdClosedEvent();
  void LoadInterstitialWhenNoneReady();
  void TrackAttribution(const char* event);

  MediationAdsServices services_;
  std::string appKey_;
  std::function<void()> onUserEarnedReward_;
  std::function<void()> onAdClosed_;
  bool started_ = false;
  platform::KeptInstance<MediationAdsController, platform::KeepRule::FirstWins> instance_;
};

}  // namespace lumidell::shell
