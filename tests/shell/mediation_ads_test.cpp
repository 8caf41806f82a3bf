// The mediation wrapper over a scripted service (its events fired by hand) and over the
// desktop's own ad card: one reward per view, the close, what a missing video does, the reload of
// interstitials and the attribution reports on the real-time clock.
#include "shell/ads/mediation_ads_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "shell/ads/local_ad_service.h"

namespace lumidell::shell {
namespace {

// Writes down the calls it gets and does nothing by itself. A test plays the service's part by
// firing the stored events and by setting the two ready flags.
class ScriptedService final : public IMediationService {
 public:
  // The rig passes its world to whichever service it holds; this one has no use for it.
  explicit ScriptedService(platform::World&) {}
  void Init(const std::string& key) override { calls.push_back("Init " + key); }
  void ValidateIntegration() override { calls.push_back("Validate"); }
  void ShouldTrackNetworkState(bool) override { calls.push_back("Track"); }
  void SetEvents(MediationEvents e) override {
    calls.push_back("Events");
    events = std::move(e);
  }
  void LoadInterstitial() override { calls.push_back("Load"); }
  void OnApplicationPause(bool) override {}
  bool IsRewardedVideoAvailable() const override { return videoReady; }
  void ShowRewardedVideo() override { calls.push_back("ShowVideo"); }
  bool IsInterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  std::string AdvertiserId() const override { return "adv-1"; }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  MediationEvents events;
  bool videoReady = true;
  bool interstitialReady = false;
  std::vector<std::string> calls;
};

struct Counts {
  int rewards = 0;
  int closes = 0;
};

// Holds the wrapper over either service. The world is declared before the service, which is built
// with it, and the controller is added last, in the constructor body, when both exist.
template <class Service>
struct MediationRig {
  template <class... A>
  explicit MediationRig(A&&... a) : service(world, std::forward<A>(a)...) {
    controller = &world.CreateGameObject("MediationAdsController")
                      .AddComponent<MediationAdsController>(
                          MediationAdsServices{service, attribution, "placeholder-key", "0000abcd"});
    loop.RunFrame();
  }
  // The callbacks keep a reference to the counts, so these must outlive any frame that can still
  // deliver a reward or a close.
  void Show(Counts& c) {
    controller->OnShowRewardedVideoAd([&c] { ++c.rewards; }, [&c] { ++c.closes; });
  }
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  LocalAttributionRecorder attribution;
  Service service;
  MediationAdsController* controller = nullptr;
};

TEST(MediationAds, StartsTheServiceWithTheWholeKeyAndKeepsOneInterstitialLoaded) {
  MediationRig<ScriptedService> rig;
  // The whole list is compared, so order counts: the key's two parts arrive joined, and the events
  // are set before the first load, whose outcome they report.
  EXPECT_EQ(rig.service.calls,
            (std::vector<std::string>{"Init placeholder-key0000abcd", "Validate", "Track", "Events", "Load"}));
  // A show that succeeds or fails, or a close, loads the next one unless one is ready already.
  rig.service.events.interstitialShowSucceeded();
  rig.service.interstitialReady = true;
  rig.service.events.interstitialShowFailed("busy");
  rig.service.events.interstitialLoadFailed("no fill");
  rig.service.interstitialReady = false;
  rig.service.events.interstitialLoadFailed("no fill");
  // One load at the start and one after the successful show make two. The failed show found an
  // interstitial ready, and a failed load asks for no other, ready or not.
  EXPECT_EQ(rig.service.Count("Load"), 2);
  EXPECT_FALSE(rig.controller->IsInterstialAdReady());
  // With nothing ready, the request stops in the wrapper and the service is not asked to show.
  rig.controller->OnShowInterstialAd();
  EXPECT_EQ(rig.service.Count("ShowInterstitial"), 0);

  // The report of a closed interstitial comes one second of real time later, even at time scale 0.
  rig.world.time().SetTimeScale(0.0);
  rig.service.events.interstitialClosed();
  EXPECT_EQ(rig.service.Count("Load"), 3);
  // Nothing yet at 0.9 s; the further 0.2 s bring it to 1.1 s, past the one-second delay.
  rig.loop.RunFor(0.9);
  EXPECT_TRUE(rig.attribution.events().empty());
  rig.loop.RunFor(0.2);
  ASSERT_EQ(rig.attribution.events().size(), 1u);
  EXPECT_EQ(rig.attribution.events()[0].name, "af_inter_ads");
  EXPECT_EQ(rig.attribution.events()[0].parameters,
            (std::map<std::string, std::string>{{"af_adv_id", "adv-1"}, {"af_quantity", "1"}}));
}

// The service may repeat its events or send them late, so the wrapper has to count per view, not
// per event.
TEST(MediationAds, AViewPaysOnceAndClosesOnceWhateverTheServiceRepeats) {
  MediationRig<ScriptedService> rig;
  Counts c;
  rig.Show(c);
  EXPECT_EQ(rig.service.Count("ShowVideo"), 1);
  rig.service.events.rewardedRewarded();
  rig.service.events.rewardedRewarded();  // a duplicate report
  EXPECT_EQ(c.rewards, 0) << "the claim waits a moment";
  rig.loop.RunFor(0.1);
  EXPECT_EQ(c.rewards, 1);
  rig.service.events.rewardedClosed();
  rig.service.events.rewardedClosed();
  rig.service.events.rewardedRewarded();  // late, after the close
  rig.loop.RunFor(0.1);
  EXPECT_EQ(c.rewards, 1);
  EXPECT_EQ(c.closes, 1);
  // Three reward events and two closes were fired, yet one report comes out.
  rig.loop.RunFor(1.0);
  ASSERT_EQ(rig.attribution.events().size(), 1u);
  EXPECT_EQ(rig.attribution.events()[0].name, "af_reward_video");
}

// The refused second request also clears the first view's callbacks. A reward and a close that
// arrive afterwards find nobody to call, so all four counts stay 0.
TEST(MediationAds, WithoutAVideoNothingRunsAndTheLastViewsCallbacksAreDropped) {
  MediationRig<ScriptedService> rig;
  Counts first, second;
  rig.Show(first);
  rig.service.videoReady = false;
  // Starts before the refused request, so that both the refusal and the unclaimed reward are
  // caught.
  platform::LogCapture log;
  rig.Show(second);
  EXPECT_EQ(rig.service.Count("ShowVideo"), 1);
  rig.service.events.rewardedRewarded();
  rig.service.events.rewardedClosed();
  rig.loop.RunFor(0.2);
  EXPECT_EQ(first.rewards + first.closes + second.rewards + second.closes, 0);
  EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet"));
  EXPECT_TRUE(log.Contains("no ads earned event fired"));
}

// The reward is reported but its claim still waits when the object is destroyed, so the callback
// must not run.
TEST(MediationAds, TheClaimDiesWithTheWrapper) {
  MediationRig<ScriptedService> rig;
  Counts c;
  rig.Show(c);
  rig.service.events.rewardedRewarded();
  rig.world.Destroy(rig.controller->gameObject());
  rig.loop.RunFor(0.2);
  EXPECT_EQ(c.rewards, 0);
}

// With loads of 0.5 s and the first one failing, the video is ready at 1.0 s: not yet at 0.8 s,
// but by 1.2 s.
TEST(MediationAds, TheDesktopCardPaysOnlyOnceItsCountdownHasRunOut) {
  MediationRig<LocalAdService> rig(LocalAdSettings{.loadSeconds = 0.5, .failRewardedLoads = 1, .rewardedSeconds = 5.0});
  EXPECT_EQ(rig.service.appKey(), "placeholder-key0000abcd");
  // The first load fails and is tried again: ready after two load times.
  rig.loop.RunFor(0.8);
  EXPECT_FALSE(rig.controller->IsRewardedVideoAdReady());
  rig.loop.RunFor(0.4);
  ASSERT_TRUE(rig.controller->IsRewardedVideoAdReady());

  Counts c;
  rig.Show(c);
  AdCard* card = rig.service.Card();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(rig.controller->IsRewardedVideoAdReady()) << "one card at a time";
  rig.loop.RunFor(2.0);
  ASSERT_NE(card->btnClose.get(), nullptr);
  EXPECT_FALSE(card->btnClose->activeSelf()) << "no way out before the end";
  // Called directly, past the hidden button, so the card itself has to refuse a close before the
  // end.
  card->OnBtnCloseClick();
  // This makes 4.9 of the 5 seconds: the card is still up, with nothing paid or closed.
  rig.loop.RunFor(2.9);
  EXPECT_EQ(c.rewards + c.closes, 0);
  EXPECT_EQ(rig.service.Card(), card);
  rig.loop.RunFor(0.2);  // the countdown runs out: the reward is claimed a moment later
  EXPECT_TRUE(card->btnClose->activeSelf());
  EXPECT_EQ(c.rewards, 1);
  EXPECT_EQ(c.closes, 0);
  card->OnBtnCloseClick();
  // The second press must not count as another close.
  card->OnBtnCloseClick();
  // Time enough for the card to leave and for the delayed report to arrive.
  rig.loop.RunFor(1.1);
  EXPECT_EQ(rig.service.Card(), nullptr);
  EXPECT_EQ(c.rewards, 1);
  EXPECT_EQ(c.closes, 1);
  ASSERT_EQ(rig.attribution.events().size(), 1u);
  EXPECT_EQ(rig.attribution.events()[0].parameters.at("af_adv_id"), "local-desktop");
  // The next video loads after the close.
  rig.loop.RunFor(0.6);
  EXPECT_TRUE(rig.controller->IsRewardedVideoAdReady());
}

// Unlike the rewarded card, this one has no reward to claim; it only has to run down, close and
// make room for the next load.
TEST(MediationAds, TheDesktopInterstitialClosesAfterItsCountdownAndTheNextOneLoads) {
  MediationRig<LocalAdService> rig(
      LocalAdSettings{.loadSeconds = 0.5, .failInterstitialLoads = 0, .interstitialSeconds = 3.0});
  rig.loop.RunFor(0.6);
  ASSERT_TRUE(rig.controller->IsInterstialAdReady());
  rig.controller->OnShowInterstialAd();
  AdCard* card = rig.service.Card();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->rewarded());
  // Just past the 3-second countdown, so the close is accepted.
  rig.loop.RunFor(3.1);
  card->OnBtnCloseClick();
  // Covers the card's leaving and the next 0.5 s load.
  rig.loop.RunFor(0.6);
  EXPECT_EQ(rig.service.Card(), nullptr);
  EXPECT_TRUE(rig.controller->IsInterstialAdReady());
  // Brings the time since the close to 1.1 s, past the report's one-second delay.
  rig.loop.RunFor(0.5);
  ASSERT_EQ(rig.attribution.events().size(), 1u);
  EXPECT_EQ(rig.attribution.events()[0].name, "af_inter_ads");
}

// A rewarded video is tried again after a failed load, but an interstitial is not: ten load times
// pass here and it stays unready. The ready rewarded video shows that the service itself kept
// running.
TEST(MediationAds, AnInterstitialThatNeverLoadsStaysUnready) {
  MediationRig<LocalAdService> rig(LocalAdSettings{.loadSeconds = 0.5, .failInterstitialLoads = 1});
  rig.loop.RunFor(5.0);
  EXPECT_FALSE(rig.controller->IsInterstialAdReady());
  EXPECT_TRUE(rig.controller->IsRewardedVideoAdReady());
}

}  // namespace
}  // namespace lumidell::shell
