/*
 * Passes the game's ad calls to the mediation service and turns the service's events back into
 * callbacks, reloads and attribution reports. Awake does the whole set-up in one go, and until it
 * has finished the ready checks answer no. Each rewarded view stores its two callbacks before the
 * show, and the events take them out again as they are used. Delayed work hangs on this game
 * object.
 */
#include "shell/ads/mediation_ads_controller.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell::shell {

using platform::Log;

MediationAdsController::MediationAdsController(MediationAdsServices services) : services_(std::move(services)) {}

MediationAdsController* MediationAdsController::Instance(const platform::World& world) {
  return platform::KeptInstance<MediationAdsController, platform::KeepRule::FirstWins>::Of(world);
}

void MediationAdsController::Awake() {
  // A duplicate removes its whole game object before it touches the service, so the service is
  // started by the first controller alone.
  if (!instance_.Claim(*this)) {
    world().Destroy(gameObject());
    return;
  }
  world().DontDestroyOnLoad(gameObject().root());
  appKey_ = services_.appKey + services_.appKeySuffix;
  IMediationService& service = services_.service;
  service.Init(appKey_);
  service.ValidateIntegration();
  service.ShouldTrackNetworkState(true);
  // The service keeps these handlers and is owned elsewhere, so they hold a weak reference and do
  // nothing once the controller is gone.
  platform::WeakRef<MediationAdsController> self(*this);
  auto on = [self](void (MediationAdsController::*handler)()) {
    return [self, handler] {
      if (MediationAdsController* c = self.get()) (c->*handler)();
    };
  };
  MediationEvents events;
  // Heard and left alone.
  events.rewardedClicked = [] {};
  events.rewardedAvailabilityChanged = [](bool) {};
  events.rewardedStarted = [] {};
  events.rewardedEnded = [] {};
  events.rewardedShowFailed = [](const std::string& why) { Log::Info("Rewarded ad show failed: " + why); };
  events.interstitialReady = [] {};
  events.interstitialLoadFailed = [](const std::string& why) { Log::Info("Interstitial load failed: " + why); };
  events.interstitialClicked = [] {};
  events.interstitialOpened = [] {};
  events.rewardedClosed = on(&MediationAdsController::RewardedVideoAdClosedEvent);
  events.rewardedRewarded = on(&MediationAdsController::RewardedVideoAdRewardedEvent);
  // Showing uses up the loaded interstitial, so the next one is requested while this one is still
  // on screen.
  events.interstitialShowSucceeded = on(&MediationAdsController::LoadInterstitialWhenNoneReady);
  events.interstitialShowFailed = [self](const std::string&) {
    if (MediationAdsController* c = self.get()) c->LoadInterstitialWhenNoneReady();
  };
  events.interstitialClosed = [self] {
    if (MediationAdsController* c = self.get()) {
      c->LoadInterstitialWhenNoneReady();
      c->TrackAttribution("af_inter_ads");
    }
  };
  // The handlers must be in place before LoadInterstitial, or the answer to that first load could
  // go unheard.
  service.SetEvents(std::move(events));
  service.LoadInterstitial();
  started_ = true;
}

bool MediationAdsController::IsRewardedVideoAdReady() const {
  return started_ && services_.service.IsRewardedVideoAvailable();
}

void MediationAdsController::OnShowRewardedVideoAd(std::function<void()> onUserEarnedReward,
                                                   std::function<void()> onAdClosed) {
  // Dropped before the ready check, so a refused view leaves no callbacks of an earlier one
  // behind.
  onUserEarnedReward_ = nullptr;
  onAdClosed_ = nullptr;
  if (!IsRewardedVideoAdReady()) {
    Log::Info("Rewarded ad is not ready yet");
    return;
  }
  // Stored before the show, since the service may fire events from inside ShowRewardedVideo, as
  // LocalAdService does.
  onUserEarnedReward_ = std::move(onUserEarnedReward);
  onAdClosed_ = std::move(onAdClosed);
  services_.service.ShowRewardedVideo();
}

void MediationAdsController::RewardedVideoAdRewardedEvent() {
  if (!onUserEarnedReward_) {
    Log::Error("no ads earned event fired");
    return;
  }
  // Taken now: a second report of the same view finds nothing to pay.
  world().Invoke(gameObject(), kClaimDelay, [this, reward = std::exchange(onUserEarnedReward_, nullptr)] {
    // The player is paid first; the report then waits its own second, so at normal speed it goes
    // out about 1.05 s after the event.
    reward();
    TrackAttribution("af_reward_video");
  });
}

void MediationAdsController::RewardedVideoAdClosedEvent() {
  // Emptied before the call, so a closed callback that starts a new view does not lose the
  // callbacks it has just stored.
  if (auto closed = std::exchange(onAdClosed_, nullptr)) closed();
}

bool MediationAdsController::IsInterstialAdReady() const { return started_ && services_.service.IsInterstitialReady(); }

void MediationAdsController::OnShowInterstialAd() {
  if (IsInterstialAdReady()) {
    services_.service.ShowInterstitial();
  } else {
    Log::Info("Interstial ad is not ready yet");
  }
}

void MediationAdsController::OnApplicationPause(bool paused) {
  if (started_) services_.service.OnApplicationPause(paused);
}

void MediationAdsController::LoadInterstitialWhenNoneReady() {
  if (!services_.service.IsInterstitialReady()) services_.service.LoadInterstitial();
}

void MediationAdsController::TrackAttribution(const char* event) {
  world().Invoke(
      gameObject(), kAttributionDelay,
      [this, name = std::string(event)] {
        // The name was copied into the closure because this runs later; the advertiser id is read
        // only now.
        services_.attribution.SendEvent(name, {{"af_adv_id", services_.service.AdvertiserId()}, {"af_quantity", "1"}});
      },
      true);
}

}  // namespace lumidell::shell
