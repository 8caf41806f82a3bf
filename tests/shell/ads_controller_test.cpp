// The advertising rules without a World: quotas by placement across days, the interstitial gates
// and the counters file.
#include "shell/ads/ads_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ports/player_classify.h"
#include "platform/base/clock.h"
#include "platform/json/nrbf.h"
#include "shell/ads/cross_promotion.h"
#include "shell/ads/mediation.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::shell {
namespace {

using testing::AnalyticsCall;
using testing::RecordingGameAnalytics;

// Lets a test set the class settings and the condition directly. The getters return copies, so a
// change to these fields is seen at the controller's next call.
class FakeClassify final : public IPlayerClassify {
 public:
  void LoadData() override {}
  int GetPlayerClassifyLevel() override { return 0; }
  lumidell::AdsSettings GetAdsSettings() override { return settings; }
  AdsFullCondition GetAdsFullCondition() override { return condition; }
  const PlayerClassifyData& playerClassifyData() const override { return data; }
  lumidell::AdsSettings settings;
  AdsFullCondition condition;
  PlayerClassifyData data;
};

class FakeMediation final : public IMediationAds {
 public:
  bool IsRewardedVideoAdReady() const override { return videoReady; }
  // Pays and closes before returning, so a view is complete as soon as Watch comes back. The tests
  // for empty functions are needed because calling an empty std::function throws.
  void OnShowRewardedVideoAd(std::function<void()> reward, std::function<void()> closed) override {
    ++videos;
    if (reward) reward();
    if (closed) closed();
  }
  bool IsInterstialAdReady() const override { return interstitialReady; }
  void OnShowInterstialAd() override { ++interstitials; }
  bool videoReady = true;
  bool interstitialReady = true;
  int videos = 0;
  int interstitials = 0;
};

// The double reward makes the controller responsible for paying a view once. The closed callback
// is not called here.
class CountingCrossPromotion final : public ICrossPromotion {
 public:
  // Shows a video and, like a faulty source, reports its reward twice.
  void ShowVideoAds(std::function<void()> reward, std::function<void()>) override {
    ++videos;
    if (reward) {
      reward();
      reward();
    }
  }
  void ShowInterstitial() override { ++interstitials; }
  int videos = 0;
  int interstitials = 0;
};

// Holds everything the controller depends on, with controller declared last so that it is
// destroyed before the things it refers to.
struct Rig {
  explicit Rig(std::vector<lumidell::AdsSetting> settings = {{"Ad_Bubble", 2, 60}, {"Ad_EnergyItem", 5, 300}}) {
    classify.settings.adsSettings = std::move(settings);
  }
  // Begins a new run over the same folder, clock and fakes. Any reference from an earlier Make
  // dangles afterwards. The initial list is what a run starts with when the folder has no usable
  // counters file.
  AdsController& Make(std::vector<AdsSetting> initial = {}) {
    // The old controller goes first, so two runs do not exist side by side over one counters file.
    controller.reset();
    // The callbacks read the rig's fields when they are called, so a test can change spending,
    // task, time or network between two calls. They capture this, so a Rig must stay where it was
    // built.
    controller = std::make_unique<AdsController>(
        AdsControllerServices{
            .dataFolder = folder.path(),
            .device = clock,
            .analytics = analytics,
            .classify = classify,
            .moneySpent = [this]() -> const float* { return &spent; },
            .isDoneTask = [this](std::string_view id) { return id == doneTask; },
            .scaledTime = [this] { return scaledTime; },
            .mediation = [this]() -> IMediationAds* { return withMediation ? &mediation : nullptr; },
            .crossPromotion = crossPromotion,
            .hasNetwork = [this] { return network; },
            .eventForm = [](const std::string& name) { return "game_event_7_" + name; },
        },
        std::move(initial));
    return *controller;
  }
  // Goes straight to the view without asking CanShowAds, which is how a test can use up more than
  // the quota. The closed callback is empty on purpose.
  void Watch(const std::string& name) {
    controller->ShowVideoReward(
        name, [this] { ++rewards; }, nullptr);
  }

  testkit::TempDir folder;
  // One minute before midnight, so a test reaches the next local day by moving the clock 60
  // seconds.
  platform::ManualCalendarClock clock{{2026, 3, 1, 23, 59, 0, 0}};
  RecordingGameAnalytics analytics;
  FakeClassify classify;
  FakeMediation mediation;
  CountingCrossPromotion crossPromotion;
  float spent = 0;
  std::string doneTask = "0_1_12";
  double scaledTime = 0;
  bool withMediation = true;
  bool network = true;
  int rewards = 0;
  std::unique_ptr<AdsController> controller;
};

// Follows one controller across midnight. A remaining quota is the setting's limit minus the views
// of that day, so it can fall below zero: a limit of 2 and three views give -1.
TEST(AdsQuota, CountsPerPlacementAndResetsOnceAtTheNextLocalDay) {
  Rig rig({{"Ad_Bubble", 2, 60}, {"Ad_EnergyItem", 5, 300}, {"Twice", 1, 10}, {"Twice", 3, 20}});
  AdsController& ads = rig.Make();
  ads.InitAds();
  struct Step {
    const char* watch;      // a view of this name, or nothing
    double advanceSeconds;  // then the device clock moves and the game clock ticks
    const char* name;       // and the remaining quota of this name is
    int remain;
  };
  // Rows build on one another. The advances of 30, 29 and 1 seconds add up to the minute before
  // midnight, and the last row moves on to 01:00 of the new day.
  const Step steps[] = {
      {nullptr, 0, "Ad_Bubble", 2},
      {"Ad_Bubble", 0, "Ad_Bubble", 1},
      {"game_event_7_Ad_Bubble", 0, "Ad_Bubble", 0},  // the event form counts against the plain name
      {"Ad_Bubble", 0, "Ad_Bubble", -1},              // callers test first; a view past it still counts
      {nullptr, 0, "game_event_7_Ad_Bubble", -1},
      {nullptr, 0, "Twice", 3},                   // the later of two settings of a name decides
      {nullptr, 0, "Nobody", 1},                  // no setting: quota 1
      {"Nobody", 0, "Nobody", 0},                 // and its views are counted all the same
      {"Ad_EnergyItem", 30, "Ad_EnergyItem", 4},  // 23:59:30, still the same day
      {nullptr, 29, "Ad_Bubble", -1},             // 23:59:59
      {nullptr, 1, "Ad_Bubble", 2},               // midnight: all counters start again
      {nullptr, 0, "Ad_EnergyItem", 5},
      {nullptr, 0, "Nobody", 1},
      {"Ad_Bubble", 3600, "Ad_Bubble", 1},  // later the same day: no second reset
  };
  int tick = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(tick++));
    // The order within a step is fixed: view, then clock and tick, then the check. The view in the
    // last row therefore falls after the reset and leaves 1 of 2.
    if (s.watch) rig.Watch(s.watch);
    if (s.advanceSeconds > 0) {
      rig.clock.Advance(s.advanceSeconds);
      ads.OnTick();
    }
    EXPECT_EQ(ads.GetRemainQuota(s.name), s.remain);
  }
  // Six rows name a view and each pays once, including the one past the quota.
  EXPECT_EQ(rig.rewards, 6);
  // Every view is reported under the name it was asked for.
  int eventViews = 0;
  for (const AnalyticsCall& c : rig.analytics.calls) {
    if (c.name == "ads_viewed" &&
        c.parameters == AnalyticsParameters{{"source", std::string("game_event_7_Ad_Bubble")}}) {
      ++eventViews;
    }
  }
  // The event view used up the plain name's quota but is reported under its event name, and the
  // plain views must not be.
  EXPECT_EQ(eventViews, 1);
}

// The second argument keeps the offer out of the analytics, and the third reports it under the
// event form of the name. A refused offer is not reported, which is why the count is still 1 at
// the end.
TEST(AdsQuota, OfferNeedsAReadyVideoAndQuotaAndReportsItUnlessSilent) {
  Rig rig({{"Ad_Bubble", 1, 60}});
  AdsController& ads = rig.Make();
  ads.InitAds();
  EXPECT_TRUE(ads.CanShowAds("Ad_Bubble", true, false));
  EXPECT_EQ(rig.analytics.Count("ads_show"), 0);
  EXPECT_TRUE(ads.CanShowAds("Ad_Bubble", false, true));
  ASSERT_EQ(rig.analytics.Count("ads_show"), 1);
  EXPECT_EQ(rig.analytics.calls.back().parameters,
            (AnalyticsParameters{{"source", std::string("game_event_7_Ad_Bubble")}}));
  rig.mediation.videoReady = false;
  EXPECT_FALSE(ads.CanShowAds("Ad_Bubble", false, false));
  // No mediation video: the cross-promotion is asked to show one instead.
  rig.Watch("Ad_Bubble");
  EXPECT_EQ(rig.crossPromotion.videos, 1);
  EXPECT_EQ(rig.mediation.videos, 0);
  // The cross-promotion called the reward twice, so this fails if the controller passes both calls
  // on.
  EXPECT_EQ(rig.rewards, 1) << "one view pays once";
  EXPECT_EQ(ads.GetRemainQuota("Ad_Bubble"), 0);
  rig.mediation.videoReady = true;
  // The video is ready again, so this refusal comes from the used-up quota alone.
  EXPECT_FALSE(ads.CanShowAds("Ad_Bubble", false, false));
  EXPECT_EQ(rig.analytics.Count("ads_show"), 1);
}

// Calling InitAds again with other settings is how a change of class level reaches the controller.
TEST(AdsQuota, AClassLevelThatRenamesPlacementsKeepsTheirCounts) {
  Rig rig({{"Ad_Bubble", 3, 60}, {"Ad_Coin", 3, 60}});
  AdsController& ads = rig.Make();
  ads.InitAds();
  rig.Watch("Ad_Bubble");
  rig.Watch("Ad_Coin");
  // The next level lists fewer, other placements: the known counts stay and the new name counts.
  rig.classify.settings.adsSettings = {{"Ad_Gem", 2, 60}};
  ads.InitAds();
  rig.Watch("Ad_Gem");
  EXPECT_EQ(ads.GetRemainQuota("Ad_Gem"), 1);
  // And back: the first level's counts were kept.
  rig.classify.settings.adsSettings = {{"Ad_Bubble", 3, 60}, {"Ad_Coin", 3, 60}};
  ads.InitAds();
  EXPECT_EQ(ads.GetRemainQuota("Ad_Bubble"), 2);
  EXPECT_EQ(ads.GetRemainQuota("Ad_Coin"), 2);
  // Counters are added and not replaced, so both old placements and the new one are present.
  EXPECT_EQ(ads.adsDataCollection().adsCollection.size(), 3u);
}

// Trigger 0 is fired at the listed times and the shows of both sources are counted. A count of n
// lets every (n+1)th trigger through: with 2, six triggers give two shows. The spending limit lies
// between 0.98 and 0.99.
TEST(AdsInterstitial, GatesOfTheConditionSpendingCountsTimeAndSources) {
  struct Case {
    const char* what;
    float spent;
    const char* doneTask;
    int roomSwitchCount;
    int timeCheck;
    bool interstitialReady;
    bool network;
    std::vector<double> triggerTimes;  // trigger 0 at these scaled times
    int mediationShows;
    int crossShows;
  };
  // With a count of 1 and a wait of 100, the times 50, 60, 70, 80, 200 give one show: 60 is the
  // second trigger and passes, 80 comes too soon and restarts the count, so 200 is a first trigger
  // again. Had the count been kept, 200 would show too.
  const Case cases[] = {
      {"every third room switch", 0, "T", 2, 0, true, true, {10, 11, 12, 13, 14, 15}, 2, 0},
      {"paid players see none", 0.99F, "T", 0, 0, true, true, {10, 20}, 0, 0},
      {"just below the threshold", 0.98F, "T", 0, 0, true, true, {10, 20}, 2, 0},
      {"the condition task not done", 0, "X", 0, 0, true, true, {10, 20}, 0, 0},
      {"TimeCheck between two", 0, "T", 0, 100, true, true, {50, 101, 150, 201, 302}, 3, 0},
      {"the count restarts on a failed time test", 0, "T", 1, 100, true, true, {50, 60, 70, 80, 200}, 1, 0},
      {"no mediation interstitial: our own", 0, "T", 0, 0, false, true, {10, 20}, 0, 2},
      {"offline: nothing, and no wait starts", 0, "T", 0, 5, false, false, {10, 20}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    // The fourth value is the count that applies to trigger 0 and the last is the wait between two
    // shows; the other counts are zero.
    rig.classify.condition = AdsFullCondition{"T", 0, 0, c.roomSwitchCount, 0, c.timeCheck};
    rig.spent = c.spent;
    rig.doneTask = c.doneTask;
    rig.mediation.interstitialReady = c.interstitialReady;
    rig.network = c.network;
    AdsController& ads = rig.Make();
    ads.InitAds();
    for (double t : c.triggerTimes) {
      rig.scaledTime = t;
      ads.ShowInterstitial(0);
    }
    EXPECT_EQ(rig.mediation.interstitials, c.mediationShows);
    EXPECT_EQ(rig.crossPromotion.interstitials, c.crossShows);
  }
}

// The first run asks while the task is open and stays without interstitials after it is done. The
// second run reads the task anew and checks that triggers keep separate counts.
TEST(AdsInterstitial, TheConditionTaskIsReadOnceARunAndEachTriggerCountsApart) {
  Rig rig;
  rig.classify.condition = AdsFullCondition{"T", 1, 0, 0, 2, 0};
  rig.doneTask = "";
  AdsController& ads = rig.Make();
  ads.InitAds();
  rig.scaledTime = 10;
  ads.ShowInterstitial(0);
  rig.doneTask = "T";  // done now, but this run has decided
  // With a count of 0 for trigger 0 these calls would all show, so the remembered task decision is
  // what holds them back.
  for (int i = 0; i < 5; ++i) ads.ShowInterstitial(0);
  EXPECT_EQ(rig.mediation.interstitials, 0);

  AdsController& next = rig.Make();  // the next run
  next.InitAds();
  // Traced through: the second 1 shows, the third 3 shows, and 2 and 7 show at once, which makes
  // four. A shared count would let others through.
  const int triggers[] = {1, 3, 1, 3, 3, 2, 7};  // 1 passes every 2nd, 3 every 3rd, 2 and 7 always
  for (int t : triggers) {
    rig.scaledTime += 1;
    next.ShowInterstitial(t);
  }
  EXPECT_EQ(rig.mediation.interstitials, 4);
  // The fake counts over both runs and the controller over its own; they agree because the first
  // run showed nothing.
  EXPECT_EQ(next.interstitialDisplayedCount(), 4);
}

// Looks at the counters file three times: at creation, after a second run has read it back, and
// after the daily reset has rewritten it.
TEST(AdsDataFile, RoundTripsAndAShorterRewriteLeavesNoTail) {
  Rig rig({{"Ad_Bubble", 5, 60}, {"A_placement_with_a_long_name", 5, 60}});
  AdsController& ads = rig.Make({{"Ad_Bubble", 5, 60}, {"A_placement_with_a_long_name", 5, 60}});
  const auto path = rig.folder / "ads_data.dat";
  ASSERT_TRUE(std::filesystem::exists(path));  // a first run writes the file at once
  ads.InitAds();
  for (int i = 0; i < 10; ++i) rig.Watch("Ad_Bubble");
  rig.Watch("A_placement_with_a_long_name");
  const std::string longer = testkit::ReadFile(path);

  // No initial list is passed, so both entries can have come from the file alone.
  AdsController& again = rig.Make();
  ASSERT_EQ(again.adsDataCollection().adsCollection.size(), 2u);
  EXPECT_EQ(again.adsDataCollection().adsCollection[0].adsName, "Ad_Bubble");
  EXPECT_EQ(again.adsDataCollection().adsCollection[0].adsCount, 10);
  EXPECT_GT(again.adsDataCollection().adsCollection[0].adsTimeStamp, 0);
  again.InitAds();
  // The limit is 5 and ten views were read back, which leaves -5: the count outlives the run.
  EXPECT_EQ(again.GetRemainQuota("Ad_Bubble"), -5);

  // The next day's counters are shorter text: the file is exactly the new stream.
  rig.clock.Advance(120);
  // The clock now stands at 00:01 of the next day, so this tick resets the counters and writes the
  // file.
  again.OnTick();
  const std::string shorter = testkit::ReadFile(path);
  auto decoded = platform::nrbf::DecodeString(shorter);
  ASSERT_TRUE(decoded);
  // The counts 10 and 1 both became 0, so the new text is shorter. Leftover bytes from the old
  // file would make it differ from a new encoding of its own text.
  EXPECT_EQ(platform::nrbf::EncodeString(*decoded), shorter);
  EXPECT_LT(shorter.size(), longer.size());
  EXPECT_NE(decoded->find("\"adsName\":\"Ad_Bubble\",\"adsCount\":0,\"adsTimeStamp\":"), std::string::npos);
}

// Damage is tried at two levels: bytes that are no stream, and a proper stream whose adsCount is
// text where a number belongs.
TEST(AdsDataFile, ADamagedFileIsKeptAsideAndTheCountersStartFresh) {
  const std::string damaged[] = {"not a stream",
                                 platform::nrbf::EncodeString("{\"adsCollection\":[{\"adsCount\":\"x\"}]}")};
  for (const std::string& bytes : damaged) {
    Rig rig;
    // Written before Make, since the controller reads the file as it is built.
    testkit::WriteFile(rig.folder / "ads_data.dat", bytes);
    AdsController& ads = rig.Make({{"Ad_Bubble", 5, 60}});
    ASSERT_EQ(ads.adsDataCollection().adsCollection.size(), 1u);
    EXPECT_EQ(ads.adsDataCollection().adsCollection[0].adsCount, 0);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rig.folder.path())) {
      // rfind with position 0 matches at the start of the name only, so it works as a prefix test
      // and whatever follows the dash is left open.
      if (entry.path().filename().string().rfind("ads_data.dat.broken-", 0) == 0) {
        ++kept;
        EXPECT_EQ(testkit::ReadFile(entry.path()), bytes);
      }
    }
    EXPECT_EQ(kept, 1);
    // A readable replacement is in place at once, without waiting for the first view.
    EXPECT_TRUE(platform::nrbf::DecodeString(testkit::ReadFile(rig.folder / "ads_data.dat")));
  }
}

}  // namespace
}  // namespace lumidell::shell
