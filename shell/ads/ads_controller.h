#pragma once
// The advertising rules: every rewarded video is a named placement with a daily quota and a
// cooldown taken from the player's class level; the day's counters live in "ads_data.dat" (the
// save's single-string binary container around the JSON of AdsDataCollection, written whole
// through the atomic write) and start afresh on each new local calendar day. Interstitials show
// at four moments of play once the class level's condition allows it.
//
// Views are counted under the plain placement name, also when a caller passes the event form
// "game_event_<id>_<name>", so events give no unlimited videos; a placement the counters do not
// know yet gets a counter of its own the first time it is watched. A damaged file is kept aside
// and the counters start fresh.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/player_classify_data.h"
#include "core/time/timer.h"
#include "platform/base/clock.h"
#include "shell/ads/ads_service.h"

namespace lumidell {
class IGameAnalytics;
class IPlayerClassify;
}  // namespace lumidell

namespace lumidell::shell {

class ICrossPromotion;
class IMediationAds;

struct AdsData {
  std::string adsName;
  int adsCount = 0;
  double adsTimeStamp = 0;

  template <class V>
  void Fields(V& v) {
    v("adsName", adsName);
    v("adsCount", adsCount);
    v("adsTimeStamp", adsTimeStamp);
  }
};

struct AdsDataCollection {
  std::vector<AdsData> adsCollection;
  double RefreshTime = 0;

  template <class V>
  void Fields(V& v) {
    v("adsCollection", adsCollection);
    v("RefreshTime", RefreshTime);
  }

  // The last counter of that name; null when none.
  AdsData* Find(std::string_view adsName);
  const AdsData* Find(std::string_view adsName) const;
  // One counter per setting in settings order, each keeping the stored count of its name; the
  // stored counters the settings do not name follow, so a class level that renames placements
  // and a later one that brings the old names back both keep counting.
  void UpdateAdsCollection(const std::vector<AdsSetting>& settings);
  void ReSetAllAds();
};

// The placement an event form stands for: "game_event_12_Ad_Bubble" gives "Ad_Bubble"; any other
// name comes back as it is.
std::string PlainPlacementName(std::string_view adsName);

struct AdsControllerServices {
  std::filesystem::path dataFolder;
  const platform::ICalendarClock& device;
  IGameAnalytics& analytics;
  IPlayerClassify& classify;
  // The loaded player's money spent; null before a player is loaded.
  std::function<const float*()> moneySpent;
  std::function<bool(std::string_view)> isDoneTask;
  // Scaled engine time in seconds since the start.
  std::function<double()> scaledTime;
  // The wrapper, when the mediation service runs.
  std::function<IMediationAds*()> mediation;
  ICrossPromotion& crossPromotion;
  std::function<bool()> hasNetwork;
  // The running event's form of a placement name (for "ads_show" with the event flag).
  std::function<std::string(const std::string&)> eventForm;
};

class AdsController final : public IAdsService, public ITimer {
 public:
  static constexpr const char* kFileName = "ads_data.dat";

  // Loads the counters (or starts and writes fresh ones from `initialSettings`).
  explicit AdsController(AdsControllerServices services, std::vector<AdsSetting> initialSettings = {});
  ~AdsController() override;

  // --- IAdsRules ---------------------------------------------------------------------------------
  void InitAds() override;
  void ShowInterstitial(int trigger) override;

  // --- IRewardedAds ------------------------------------------------------------------------------
  int GetRemainQuota(const std::string& adsName) const override;
  bool CanShowAds(const std::string& adsName, bool silent, bool isEvent) override;
  void ShowVideoReward(const std::string& adsName, std::function<void()> onUserEarnedReward,
                       std::function<void()> onAdClosed) override;

  // --- IAdsService -------------------------------------------------------------------------------
  AdsSetting GetAdsSettingByName(const std::string& adsName) const override;
  double GetAdsTimeStamp(const std::string& adsName) const override;

  void OnWatchAdsCompleted(const std::string& adsName);
  void OnTick() override;
  void OnAddTime(int) override {}

  const AdsDataCollection& adsDataCollection() const { return adsDataCollection_; }
  const std::vector<AdsSetting>& adsSettings() const { return adsSettings_; }
  int interstitialDisplayedCount() const { return interstitialDisplayedCount_; }
  const std::filesystem::path& dataPath() const { return dataPath_; }

 private:
  void Load();
  void Reset();
  void Save();

  AdsControllerServices services_;
  std::vector<AdsSetting> adsSettings_;
  AdsDataCollection adsDataCollection_;
  std::filesystem::path dataPath_;
  AdsFullCondition condition_;
  int interstitialDisplayedCount_ = 0;
  int triggerCounts_[4] = {0, 0, 0, 0};
  double timeStamp_ = -1000;
  int canShowAdsFull_ = -99;
  platform::CalendarTime lastResetTime_;
};

}  // namespace lumidell::shell
