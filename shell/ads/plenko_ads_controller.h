#pragma once
// Our own cross-promotion: the campaigns of the game's server, cached in the data folder and
// shown from there as the home icon, a full-screen picture or a full-screen rewarded video.
//
// At its start (once per run: the first controller of a World runs it, a later one stays inert)
// it reads "ads_inhouse_data.dat", asks the server for the campaigns, stores the reply whole
// through the atomic file write and downloads, one after another, every medium of the campaigns
// that are new or not fully cached. Every request has a time-out on the world's real-time clock
// (besides the transfer's own) and a byte cap; a medium must be of its kind's format (PNG, or
// an animated WebP video) and is cached under its plain name in the cache folder only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/routine.h"
#include "shell/ads/ads_campaign.h"
#include "shell/ads/cross_promotion.h"

namespace lumidell {
class IPlayerClassify;
namespace platform {
class IHttpClient;
class IMonotonicClock;
class IRandom;
class IUrlOpener;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::shell {

inline constexpr const char* kAdsInhouseDataFile = "ads_inhouse_data.dat";
// The cached media live in this folder of the data folder, apart from the game's own files.
inline constexpr const char* kAdsInhouseFolder = "ads_inhouse";
// A child of the controller's object while its start routine runs.
inline constexpr const char* kCampaignDownloadName = "CampaignDownload";
inline constexpr std::size_t kMaxCampaignListBytes = 256u << 10;
inline constexpr std::size_t kMaxCampaignMediumBytes = 8u << 20;

struct PlenkoAdsServices {
  platform::IHttpClient* http = nullptr;  // null or no address: no requests, the stored list only
  // "http://host:port" of the game's server, without a trailing slash.
  std::string serverAddress;
  std::string appKey;  // 24 hexadecimal digits
  std::string deviceId;
  std::filesystem::path dataFolder;
  platform::IRandom* random = nullptr;  // which of several cached media is shown
  platform::IUrlOpener* opener = nullptr;
  IPlayerClassify* classify = nullptr;  // for the icon; null: the icon is never shown
  // Whether a task is done, for the icon; empty: the loaded DataController's answer.
  std::function<bool(const std::string& taskId)> isDoneTask;
  // Whether the device is online; empty: whether the last exchange with the server got an answer.
  std::function<bool()> hasInternet;
  // What the time-outs are counted on; null: the world's real-time clock. Scripted runs step
  // their frames faster than a server answers, so the app passes the machine's clock.
  const platform::IMonotonicClock* deadlineClock = nullptr;
  double listTimeoutSeconds = 10.0;
  double mediumTimeoutSeconds = 60.0;
  double reportTimeoutSeconds = 10.0;
};

class PlenkoAdsController final : public platform::Component, public ICrossPromotion {
 public:
  explicit PlenkoAdsController(PlenkoAdsServices services);
  // The controller that runs in `world`, or null.
  static PlenkoAdsController* Instance(const platform::World& world);

  void Start() override;

  // ICrossPromotion
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  void ShowInterstitial() override;

  bool IsVideoRewardAdsReady() const;
  bool IsInterstitialAdsReady() const;
  // The cached elements of one kind, over all campaigns in order; each with its campaign's link
  // and id.
  std::vector<AdsElement> GetAdsElementWithType(const std::string& type) const;
  void UpdateAdsCampaign(const std::string& campId, int act, const std::string& type);
  // The element was clicked: its link is opened, and the click is reported when the game comes
  // back (OnResume), once.
  void OnClickAds(const AdsElement& element);
  void OnResume();

  const AdsCampaignCollection& campaigns() const { return campaigns_; }
  const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
  // The file of an element when its name is plain, else empty.
  std::filesystem::path GetAdsPath(const AdsElement& element) const;
  bool IsAdsAvailable(const AdsElement& element) const;
  bool HasInternet() const;
  IPlayerClassify* classify() const { return services_.classify; }
  bool IsDoneTask(const std::string& taskId) const;
  // One of several, uniformly at random.
  const AdsElement& Pick(const std::vector<AdsElement>& candidates);
  // The start routine has ended (for tests and scripts).
  bool started() const { return started_; }

 private:
  struct Fetched {
    bool ok = false;
    std::string body;
    std::string error;
  };
  platform::Routine StartRoutine();
  platform::Routine Fetch(std::string url, double timeoutSeconds, std::size_t maxBytes, Fetched& out);
  platform::Routine CacheElement(AdsElement element);
  platform::Routine Report(std::string body);
  double Now() const;
  void Finish();
  void LoadData();
  void SaveData();
  bool IsCampaignCached(const AdsCampaign& campaign) const;
  // The address a medium is fetched from: a path of the game's server, or http(s).
  std::string MediumUrl(const std::string& url) const;
  PlenkoAdsServices services_;
  platform::KeptInstance<PlenkoAdsController, platform::KeepRule::FirstWins> instance_;
  AdsCampaignCollection campaigns_;
  std::filesystem::path dataPath_;
  std::filesystem::path cacheFolder_;
  bool canShowRewardOffline_ = true;
  bool reachedServer_ = false;
  bool started_ = false;
  platform::GameObject* downloading_ = nullptr;
  std::vector<AdsElement> clicked_;
};

// What the advertising rules fall back on: the World's controller once it runs; before, and
// without one, nothing is shown and no callback runs.
class PlenkoCrossPromotion final : public ICrossPromotion {
 public:
  explicit PlenkoCrossPromotion(platform::World& world) : world_(world) {}
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  void ShowInterstitial() override;

 private:
  platform::World& world_;
};

}  // namespace lumidell::shell
