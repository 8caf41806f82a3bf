#pragma once
// The outside ad-mediation service as the game sees it, the attribution service that hears of
// paid videos and closed interstitials, and what the advertising rules ask of the wrapper that
// sits between them (MediationAdsController). On the desktop the service is LocalAdService.

#include <functional>
#include <map>
#include <string>

namespace lumidell::shell {

// The service's events, delivered on the main thread. Any may be empty.
struct MediationEvents {
  std::function<void()> rewardedClicked;
  std::function<void()> rewardedOpened;
  std::function<void()> rewardedClosed;
  std::function<void(bool)> rewardedAvailabilityChanged;
  std::function<void()> rewardedStarted;
  std::function<void()> rewardedEnded;
  std::function<void()> rewardedRewarded;
  std::function<void(const std::string&)> rewardedShowFailed;
  std::function<void()> interstitialReady;
  std::function<void(const std::string&)> interstitialLoadFailed;
  std::function<void()> interstitialShowSucceeded;
  std::function<void(const std::string&)> interstitialShowFailed;
  std::function<void()> interstitialClicked;
  std::function<void()> interstitialOpened;
  std::function<void()> interstitialClosed;
};

class IMediationService {
 public:
  virtual ~IMediationService() = default;
  virtual void Init(const std::string& appKey) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void SetEvents(MediationEvents events) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual std::string AdvertiserId() const = 0;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

// What the advertising rules call on the wrapper.
class IMediationAds {
 public:
  virtual ~IMediationAds() = default;
  virtual bool IsRewardedVideoAdReady() const = 0;
  // The reward callback runs at most once for this view; the closed callback (may be empty)
  // when the video closes. Neither runs when no video is available.
  virtual void OnShowRewardedVideoAd(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) = 0;
  virtual bool IsInterstialAdReady() const = 0;
  virtual void OnShowInterstialAd() = 0;
};

}  // namespace lumidell::shell
