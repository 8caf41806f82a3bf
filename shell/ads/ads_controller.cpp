/*
 * Decides when a rewarded video or an interstitial may show, and counts the rewarded views per
 * placement. The constructor loads the counters from disk, InitAds then brings in the class
 * level's settings, and OnTick zeroes the counts on a new day. A rewarded view goes from
 * ShowVideoReward to the mediation service or the cross-promotion, and its reward callback comes
 * back through OnWatchAdsCompleted, which counts and saves. Interstitials pass a chain of gates
 * whose state lives only in memory.
 */
#include "shell/ads/ads_controller.h"

#include <cstdio>
#include <memory>

#include "core/ports/game_analytics.h"
#include "core/ports/player_classify.h"
#include "core/time/tool_helper.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/json/nrbf.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "shell/ads/cross_promotion.h"
#include "shell/ads/mediation.h"

namespace lumidell::shell {

using platform::Log;

namespace {

constexpr std::string_view kEventPrefix = "game_event_";

// Gives a sortable stamp without characters that file systems refuse: 5 March 2024, 07:08:09
// becomes "20240305-070809".
std::string StampForFileName(const platform::CalendarTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace

std::string PlainPlacementName(std::string_view adsName) {
  if (adsName.substr(0, kEventPrefix.size()) != kEventPrefix) return std::string(adsName);
  std::size_t at = kEventPrefix.size();
  const std::size_t digitsFrom = at;
  while (at < adsName.size() && adsName[at] >= '0' && adsName[at] <= '9') ++at;
  // The event form needs at least one digit, an underscore and a non-empty rest. "game_event_x_Ad"
  // and "game_event_12_" miss one of these and come back unchanged.
  if (at == digitsFrom || at >= adsName.size() || adsName[at] != '_' || at + 1 == adsName.size()) {
    return std::string(adsName);
  }
  return std::string(adsName.substr(at + 1));
}

// --- the counters ----------------------------------------------------------------------------

AdsData* AdsDataCollection::Find(std::string_view adsName) {
  // Searched from the back so that the last of several equal names wins. The pointer goes stale as
  // soon as the vector grows or is replaced.
  for (auto it = adsCollection.rbegin(); it != adsCollection.rend(); ++it) {
    if (it->adsName == adsName) return &*it;
  }
  return nullptr;
}

const AdsData* AdsDataCollection::Find(std::string_view adsName) const {
  // The shared search changes nothing, so casting the const away here is harmless.
  return const_cast<AdsDataCollection&>(*this).Find(adsName);
}

// Builds the new list beside the old one, because Find still has to read the stored counters while
// merging. With settings A, B and stored B=2, C=1 the result is A=0, B=2, C=1.
void AdsDataCollection::UpdateAdsCollection(const std::vector<AdsSetting>& settings) {
  std::vector<AdsData> merged;
  auto listed = [&merged](const std::string& name) {
    for (const AdsData& d : merged) {
      if (d.adsName == name) return true;
    }
    return false;
  };
  for (const AdsSetting& s : settings) {
    // A name the settings list twice gets one counter, at its first position.
    if (listed(s.adsName)) continue;
    const AdsData* stored = Find(s.adsName);
    merged.push_back(stored ? *stored : AdsData{s.adsName, 0, 0});
  }
  for (const AdsData& d : adsCollection) {
    if (!listed(d.adsName)) {
      // Stored duplicates collapse into one entry here, and it carries the values of the last, the
      // one Find has been returning.
      const AdsData* last = Find(d.adsName);
      merged.push_back(*last);
    }
  }
  adsCollection = std::move(merged);
}

void AdsDataCollection::ReSetAllAds() {
  // Only the counts go back to zero; the time of the last view stays, so it carries over midnight.
  for (AdsData& d : adsCollection) d.adsCount = 0;
}

// --- the controller --------------------------------------------------------------------------

AdsController::AdsController(AdsControllerServices services, std::vector<AdsSetting> initialSettings)
    : services_(std::move(services)), adsSettings_(std::move(initialSettings)) {
  // The path and the settings must be in place before Load, which reads the path and may fall back
  // to Reset, which needs both.
  dataPath_ = services_.dataFolder / kFileName;
  Load();
}

AdsController::~AdsController() = default;

void AdsController::Load() {
  auto bytes = platform::ReadFileBytes(dataPath_, platform::FinalLink::Refuse);
  if (!bytes) {
    // A missing file is the normal first start and is not logged. With other errors the file is
    // moved aside first, since Reset writes a new one under the same name.
    if (bytes.error().kind != platform::ErrorKind::NotFound) {
      Log::Error("AdsController: " + bytes.message());
      (void)platform::KeepAside(dataPath_,
                                std::string(kFileName) + ".broken-" + StampForFileName(services_.device.LocalNow()));
    }
    Reset();
    return;
  }
  auto text = platform::nrbf::DecodeString(*bytes);
  AdsDataCollection read;
  // Parsed into a local collection, so a text that fails half-way leaves no partial counters in
  // the member.
  platform::Status parsed = text ? platform::json::ReadFull(*text, read) : platform::Status(text.error());
  if (!parsed) {
    Log::Error("AdsController: " + std::string(kFileName) + " is damaged: " + parsed.message());
    auto kept = platform::KeepAside(
        dataPath_, std::string(kFileName) + ".broken-" + StampForFileName(services_.device.LocalNow()));
    if (kept) Log::Warning("AdsController: kept the damaged counters as " + kept->string());
    Reset();
    return;
  }
  adsDataCollection_ = std::move(read);
  lastResetTime_ = ToolHelper::ConvertFromUnixTime(adsDataCollection_.RefreshTime);
}

// Makes a zero counter for each setting known at this point and writes the file at once. From the
// constructor these are the initial settings; InitAds merges the class level's own ones in later.
void AdsController::Reset() {
  adsDataCollection_ = AdsDataCollection{};
  for (const AdsSetting& s : adsSettings_) adsDataCollection_.adsCollection.push_back(AdsData{s.adsName, 0, 0});
  adsDataCollection_.RefreshTime = services_.device.SecondsSince2000Now();
  lastResetTime_ = ToolHelper::ConvertFromUnixTime(adsDataCollection_.RefreshTime);
  Save();
}

void AdsController::Save() {
  const std::string bytes = platform::nrbf::EncodeString(platform::json::Write(adsDataCollection_));
  // The failure is logged by the write; the counters in memory go on and the next view retries.
  (void)platform::WriteFileAtomic(dataPath_, bytes);
}

// Replaces the settings and the interstitial condition but keeps the counters. The merged list is
// not saved here; it reaches the disk with the next view or day change.
void AdsController::InitAds() {
  adsSettings_.clear();
  for (const lumidell::AdsSetting& s : services_.classify.GetAdsSettings().adsSettings) {
    adsSettings_.push_back(AdsSetting{s.adsName, s.adsQuota, s.adsCooldown});
  }
  condition_ = services_.classify.GetAdsFullCondition();
  adsDataCollection_.UpdateAdsCollection(adsSettings_);
  lastResetTime_ = ToolHelper::ConvertFromUnixTime(adsDataCollection_.RefreshTime);
}

AdsSetting AdsController::GetAdsSettingByName(const std::string& adsName) const {
  // Looks from the back like the counter search, so of two settings with one name the last
  // applies. An unknown name gives a default AdsSetting.
  for (auto it = adsSettings_.rbegin(); it != adsSettings_.rend(); ++it) {
    if (it->adsName == adsName) return *it;
  }
  return AdsSetting{};
}

double AdsController::GetAdsTimeStamp(const std::string& adsName) const {
  const AdsData* d = adsDataCollection_.Find(PlainPlacementName(adsName));
  return d ? d->adsTimeStamp : 0;
}

int AdsController::GetRemainQuota(const std::string& adsName) const {
  const std::string plain = PlainPlacementName(adsName);
  const AdsData* d = adsDataCollection_.Find(plain);
  // Can be negative, for instance -2 when 5 views were counted and a new class level allows 3, so
  // callers should test for more than zero.
  return GetAdsSettingByName(plain).adsQuota - (d ? d->adsCount : 0);
}

// Not a pure query: unless silent is set, a yes also sends the "ads_show" event. Only the
// mediation service is asked for a ready video; the cross-promotion that ShowVideoReward can fall
// back to does not count here.
bool AdsController::CanShowAds(const std::string& adsName, bool silent, bool isEvent) {
  IMediationAds* mediation = services_.mediation ? services_.mediation() : nullptr;
  if (!mediation || !mediation->IsRewardedVideoAdReady()) return false;
  const bool r = GetRemainQuota(adsName) > 0;
  if (!r || silent) return r;
  // The event form is used for the report only; the quota was looked up under the plain name.
  const std::string source = isEvent && services_.eventForm ? services_.eventForm(adsName) : adsName;
  services_.analytics.FASetEvent("ads_show", {{"source", source}});
  return true;
}

// Does not check the quota, so callers ask CanShowAds or GetRemainQuota first. The callback holds
// a pointer to this controller, which must therefore outlive the view.
void AdsController::ShowVideoReward(const std::string& adsName, std::function<void()> onUserEarnedReward,
                                    std::function<void()> onAdClosed) {
  // Once per view, whichever source shows it and however often it reports the reward.
  auto wrapped = [this, adsName, reward = std::move(onUserEarnedReward), paid = std::make_shared<bool>(false)] {
    // The flag is shared because copies of a std::function would otherwise each carry their own.
    // It is set before the reward runs, so a second report from inside the reward is stopped as
    // well.
    if (*paid) {
      Log::Warning("AdsController: a second reward report of one " + adsName + " view pays nothing");
      return;
    }
    *paid = true;
    if (reward) reward();
    OnWatchAdsCompleted(adsName);
  };
  IMediationAds* mediation = services_.mediation ? services_.mediation() : nullptr;
  if (mediation && mediation->IsRewardedVideoAdReady()) {
    mediation->OnShowRewardedVideoAd(std::move(wrapped), std::move(onAdClosed));
  } else {
    services_.crossPromotion.ShowVideoAds(std::move(wrapped), std::move(onAdClosed));
  }
}

void AdsController::OnWatchAdsCompleted(const std::string& adsName) {
  // The report keeps the name as the caller passed it, event form included, while the counter
  // below uses the plain name.
  services_.analytics.FASetEvent("ads_viewed", {{"source", adsName}});
  const std::string plain = PlainPlacementName(adsName);
  AdsData* d = adsDataCollection_.Find(plain);
  // Adding may move the vector's storage, so the pointer is taken from the new element.
  if (!d) d = &adsDataCollection_.adsCollection.emplace_back(AdsData{plain, 0, 0});
  d->adsCount += 1;
  d->adsTimeStamp = services_.device.SecondsSince2000Now();
  Save();
}

// The gates run in order: money spent, the condition's task, the trigger's own count, then the
// time since the last one. A call stopped early leaves the later gates' state untouched.
void AdsController::ShowInterstitial(int trigger) {
  const float* spent = services_.moneySpent ? services_.moneySpent() : nullptr;
  const std::vector<float>& thresholds = services_.classify.playerClassifyData().moneyThreshold;
  // Without thresholds from the class data, 0.99 serves as the first one.
  const float first = thresholds.empty() ? 0.99F : thresholds.front();
  if (spent && SpentAtLeast(*spent, first)) return;
  // -99 means not decided yet. The first call that gets this far settles the answer for the
  // controller's lifetime; without a task id, or without a way to ask about it, the answer is no.
  if (canShowAdsFull_ == -99) {
    const bool done = condition_.Task_ID && services_.isDoneTask && services_.isDoneTask(*condition_.Task_ID);
    canShowAdsFull_ = done ? 1 : 0;
  }
  if (canShowAdsFull_ == 0) return;
  if (trigger >= 0 && trigger <= 3) {
    const int limits[4] = {condition_.RoomSwitchCount, condition_.ToMergeCount, condition_.ShopQuitCount,
                           condition_.DecorCount};
    int& count = triggerCounts_[trigger];
    // The limit is the number of calls swallowed before one goes through: with 2, the third call
    // passes and the count restarts. It restarts even if the time check below then refuses.
    if (count < limits[trigger]) {
      ++count;
      return;
    }
    count = 0;
  }
  const double now = services_.scaledTime ? services_.scaledTime() : 0.0;
  // The start value of -1000 keeps the first interstitial from waiting for the full interval after
  // launch, as long as TimeCheck is below 1000 seconds.
  if (!(now - timeStamp_ > condition_.TimeCheck)) return;
  ++interstitialDisplayedCount_;
  IMediationAds* mediation = services_.mediation ? services_.mediation() : nullptr;
  if (mediation && mediation->IsInterstialAdReady()) {
    Log::Info("AdsController: interstitial " + std::to_string(trigger));
    mediation->OnShowInterstialAd();
  } else if (services_.hasNetwork && services_.hasNetwork()) {
    services_.crossPromotion.ShowInterstitial();
  } else {
    // Leaves timeStamp_ alone, so an attempt without any source does not start a new waiting time.
    return;
  }
  timeStamp_ = now;
}

void AdsController::OnTick() {
  if (!ToolHelper::IsPassNextDay(lastResetTime_, services_.device)) return;
  adsDataCollection_.ReSetAllAds();
  Log::Info("ReSetAllAds");
  // Moving the refresh time to now is what makes the reset happen once per day. Saving it also
  // keeps a restart on the same day from clearing the counts again.
  adsDataCollection_.RefreshTime = services_.device.SecondsSince2000Now();
  lastResetTime_ = ToolHelper::ConvertFromUnixTime(adsDataCollection_.RefreshTime);
  Save();
}

}  // namespace lumidell::shell
