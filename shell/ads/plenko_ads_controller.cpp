/*
 * Shows promotion ads out of a campaign list sent by a server and a folder of downloaded media.
 * One start routine reads the stored list, asks for a fresh one, saves it and fetches what is
 * missing, one medium after another. Showing relies on the files present at that moment, so ads
 * from an earlier run work without a new download. Shows are reported to the server at once,
 * clicks when OnResume is called. The campaign list, the cache folder and the note that a server
 * has answered are the state these paths share.
 */
#include "shell/ads/plenko_ads_controller.h"

#include "core/app/language.h"
#include "core/data/data_controller.h"
#include "core/ports/account_screens.h"
#include "platform/base/clock.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/safe_path.h"
#include "platform/base/url_opener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/json/nrbf.h"
#include "platform/net/http_client.h"
#include "platform/video/animated_webp.h"
#include "shell/ads/plenko_ads_views.h"

namespace lumidell::shell {
namespace {

constexpr int kDesktopOs = 2;

bool IsPicture(const std::string& type) {
  return type == kAdsIcon || type == kAdsPictureVertical || type == kAdsPictureLandscape;
}
bool IsVideo(const std::string& type) { return type == kAdsVideoVertical || type == kAdsVideoLandscape; }

bool IsPng(std::string_view bytes) {
  // The signature takes eight bytes, and at least one more must follow it.
  return bytes.size() > 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

// Shortens outside text for log lines. It counts bytes, so a cut may fall inside a UTF-8
// character.
std::string Cut(std::string text) {
  if (text.size() > 200) text.resize(200);
  return text;
}

}  // namespace

PlenkoAdsController::PlenkoAdsController(PlenkoAdsServices services) : services_(std::move(services)) {}

PlenkoAdsController* PlenkoAdsController::Instance(const platform::World& world) {
  return platform::KeptInstance<PlenkoAdsController, platform::KeepRule::FirstWins>::Of(world);
}

void PlenkoAdsController::Start() {
  // A second controller of the same World stays inert: the list is asked for once a run.
  if (!instance_.Claim(*this)) return;
  // Kept across scene changes, so the start routine runs once a run.
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
  // A script waits for the campaigns with "waitgone CampaignDownload".
  downloading_ = &gameObject().CreateChild(kCampaignDownloadName);
  StartCoroutine(StartRoutine());
}

void PlenkoCrossPromotion::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  // Looked up on each call, so this object does not depend on the controller's lifetime. Without a
  // controller nothing is shown and neither callback runs.
  if (PlenkoAdsController* controller = PlenkoAdsController::Instance(world_)) {
    controller->ShowVideoAds(std::move(onUserEarnedReward), std::move(onAdClosed));
  }
}

void PlenkoCrossPromotion::ShowInterstitial() {
  if (PlenkoAdsController* controller = PlenkoAdsController::Instance(world_)) controller->ShowInterstitial();
}

platform::Routine PlenkoAdsController::StartRoutine() {
  co_await platform::WaitForSeconds{1.0};
  // Until this line the folder is empty and GetAdsPath returns no path, so no ad counts as
  // available during the first second.
  cacheFolder_ = services_.dataFolder / kAdsInhouseFolder;
  dataPath_ = services_.dataFolder / kAdsInhouseDataFile;
  // Loaded before any request, so the early exits below still leave the stored campaigns to show.
  LoadData();
  if (!services_.http || services_.serverAddress.empty()) {
    Finish();
    co_return;
  }
  Fetched list;
  co_await Fetch(
      services_.serverAddress + "/api/camp/get?appId=" + services_.appKey + "&os=" + std::to_string(kDesktopOs),
      services_.listTimeoutSeconds, kMaxCampaignListBytes, list);
  if (!list.ok) {
    platform::Log::Warning("Cross-promotion: the campaign list did not come: " + list.error);
    Finish();
    co_return;
  }
  std::optional<AdsCampaignCollection> reply = ParseAdsCampaignCollection(list.body);
  if (!reply) {
    platform::Log::Warning("Cross-promotion: the campaign list cannot be read; the stored one stays");
    Finish();
    co_return;
  }
  // A reply without a result leaves the stored list as it is, in memory and on disk.
  if (!reply->result) {
    Finish();
    co_return;
  }
  // Collected while campaigns_ still holds the old list, which IsCampaignNew compares against. A
  // known campaign with all its files is skipped; if one file of three is missing, all three are
  // fetched again.
  std::vector<AdsElement> toCache;
  for (const AdsCampaign& campaign : *reply->result) {
    if (!campaigns_.IsCampaignNew(campaign) && IsCampaignCached(campaign)) continue;
    for (const AdsElement& element : campaign.arrImages) toCache.push_back(element);
  }
  campaigns_ = std::move(*reply);
  // Saved before the media arrive. If the game quits halfway, the next run finds the gaps through
  // IsCampaignCached and queues those campaigns again.
  SaveData();
  for (AdsElement& element : toCache) co_await CacheElement(std::move(element));
  Finish();
}

// Each way out of StartRoutine has to pass here, since a script may be waiting for the marker
// child to vanish, even when nothing was downloaded.
void PlenkoAdsController::Finish() {
  started_ = true;
  if (downloading_) world().Destroy(*downloading_);
  downloading_ = nullptr;
}

platform::Routine PlenkoAdsController::Fetch(std::string url, double timeoutSeconds, std::size_t maxBytes,
                                             Fetched& out) {
  // The result goes through a reference, so the caller must keep out alive and await this routine
  // to its end.
  out = Fetched{};
  platform::HttpRequest request;
  request.url = std::move(url);
  request.timeoutSeconds = timeoutSeconds;
  request.stallSeconds = timeoutSeconds;
  // Declared before the transfer, whose callback refers to it, so it is destroyed after the
  // transfer.
  bool tooLarge = false;
  auto transfer = services_.http->Get(std::move(request), [&out, &tooLarge, maxBytes](std::string_view block) {
    // Checked before appending, so the body never exceeds the limit: with 8 bytes held and a limit
    // of 10, a block of 3 is refused and the 8 stay.
    if (out.body.size() + block.size() > maxBytes) {
      tooLarge = true;
      return false;
    }
    out.body.append(block);
    return true;
  });
  // A deadline of our own beside the request's timeouts, so the loop ends even if the transfer
  // never reports that it is done.
  const double deadline = Now() + timeoutSeconds;
  while (!transfer->Poll()) {
    if (Now() >= deadline) {
      out.body.clear();
      out.error = "no answer within " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
      co_return;
    }
    co_await platform::NextFrame{};
  }
  const platform::HttpOutcome& outcome = transfer->outcome();
  // Asked first, because a transfer stopped by our callback may carry an error of its own that
  // would hide the real cause.
  if (tooLarge) {
    out.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
  } else if (outcome.transportError) {
    out.error = outcome.error.empty() ? "no answer" : Cut(outcome.error);
  } else if (!platform::IsSuccessStatus(outcome.status)) {
    // An error status still proves that a server answered, and that is what HasInternet falls back
    // on.
    reachedServer_ = true;
    out.error = "HTTP " + std::to_string(outcome.status);
  } else {
    reachedServer_ = true;
    out.ok = true;
    co_return;
  }
  out.body.clear();
}

// The element is taken by value so that it lives in the coroutine across the waits. Each failure
// only ends this one medium; its file stays missing, and a later run can ask for it again.
platform::Routine PlenkoAdsController::CacheElement(AdsElement element) {
  if (!IsPlainMediumName(element.name)) {
    platform::Log::Warning("Cross-promotion: a medium with the unsafe name '" + Cut(element.name) + "' is skipped");
    co_return;
  }
  // A kind that is neither picture nor video is passed over without a log line.
  if (!IsPicture(element.type) && !IsVideo(element.type)) co_return;
  const std::string url = MediumUrl(element.url);
  if (url.empty()) {
    platform::Log::Warning("Cross-promotion: the medium " + element.name + " has no address of ours");
    co_return;
  }
  Fetched medium;
  co_await Fetch(url, services_.mediumTimeoutSeconds, kMaxCampaignMediumBytes, medium);
  if (!medium.ok) {
    platform::Log::Warning("Cross-promotion: " + element.name + " did not come: " + medium.error);
    co_return;
  }
  // The bytes decide, not the declared type alone: a picture must be a PNG and a video an animated
  // WebP.
  const bool right = IsPicture(element.type) ? IsPng(medium.body) : platform::LooksLikeAnimatedWebp(medium.body);
  if (!right) {
    platform::Log::Warning("Cross-promotion: " + element.name + " is not of its kind " + element.type + "; not cached");
    co_return;
  }
  auto path = platform::JoinInside(cacheFolder_, element.name);
  if (!path) {
    platform::Log::Warning("Cross-promotion: " + path.message());
    co_return;
  }
  std::error_code ec;
  // The error code is not looked at, because a missing folder makes the write below fail and that
  // is logged.
  std::filesystem::create_directories(cacheFolder_, ec);
  // The atomic write matters because IsAdsAvailable only asks whether the file exists; a
  // half-written one would count as ready.
  if (auto written = platform::WriteFileAtomic(*path, medium.body); !written) {
    platform::Log::Error("Fail to cache ads" + written.message());
  }
}

double PlenkoAdsController::Now() const {
  // Without a clock of its own it uses unscaled time, so requests still time out while the game is
  // paused.
  return services_.deadlineClock ? services_.deadlineClock->Now() : world().time().unscaledTime();
}

std::string PlenkoAdsController::MediumUrl(const std::string& url) const {
  // "/media/a.png" gets the server address in front. Two leading slashes would name another host
  // in URL syntax, so that form is turned down and ends as an empty string.
  if (url.starts_with("/") && !url.starts_with("//")) return services_.serverAddress + url;
  if (url.starts_with("https://") || url.starts_with("http://")) return url;
  return {};
}

void PlenkoAdsController::LoadData() {
  // Reset first, so a failed read leaves an empty list. A missing file is normal on a first run
  // and is not logged.
  campaigns_ = AdsCampaignCollection{};
  if (platform::TypeOf(dataPath_) == platform::EntryType::Missing) return;
  auto bytes = platform::ReadFileBytes(dataPath_, platform::FinalLink::Refuse);
  std::optional<AdsCampaignCollection> stored;
  std::string why;
  // Reading, decoding and parsing stop at the first failure, and why keeps the reason of that
  // step.
  if (!bytes) {
    why = bytes.message();
  } else if (auto text = platform::nrbf::DecodeString(*bytes); !text) {
    why = text.message();
  } else if (stored = ParseAdsCampaignCollection(*text); !stored) {
    why = "not a campaign list";
  }
  if (stored) {
    campaigns_ = std::move(*stored);
    return;
  }
  platform::Log::Error("Cross-promotion: " + dataPath_.filename().string() + " cannot be read: " + why);
  // Only a file that was read but not understood is set aside, before a later SaveData can
  // overwrite it.
  if (bytes) {
    if (auto kept = platform::KeepAside(dataPath_, std::string(kAdsInhouseDataFile) + ".broken"); !kept) {
      platform::Log::Warning(kept.message());
    }
  }
}

void PlenkoAdsController::SaveData() {
  // Wraps the list's text in the same string record that LoadData unwraps. If saving fails, the
  // list in memory still serves this run.
  const std::string bytes = platform::nrbf::EncodeString(WriteAdsCampaignCollection(campaigns_));
  if (auto written = platform::WriteFileAtomic(dataPath_, bytes); !written) {
    platform::Log::Error("Cross-promotion: the campaign list was not saved: " + written.message());
  }
}

std::filesystem::path PlenkoAdsController::GetAdsPath(const AdsElement& element) const {
  // The name is checked again here because CacheElement skips a bad one without removing it from
  // the list.
  if (cacheFolder_.empty() || !IsPlainMediumName(element.name)) return {};
  auto path = platform::JoinInside(cacheFolder_, element.name);
  return path ? *path : std::filesystem::path();
}

bool PlenkoAdsController::IsAdsAvailable(const AdsElement& element) const {
  const std::filesystem::path path = GetAdsPath(element);
  return !path.empty() && platform::TypeOf(path) == platform::EntryType::File;
}

bool PlenkoAdsController::IsCampaignCached(const AdsCampaign& campaign) const {
  for (const AdsElement& element : campaign.arrImages) {
    // One missing medium is enough for no; a campaign without media passes the loop and counts as
    // cached.
    if (!IsAdsAvailable(element)) return false;
  }
  return true;
}

std::vector<AdsElement> PlenkoAdsController::GetAdsElementWithType(const std::string& type) const {
  std::vector<AdsElement> found;
  if (!campaigns_.result) return found;
  for (const AdsCampaign& campaign : *campaigns_.result) {
    for (const AdsElement& element : campaign.arrImages) {
      if (element.type != type || !IsAdsAvailable(element)) continue;
      // A copy is handed out with the campaign's link and id filled in, since the view, the click
      // and the report see only the element. Files are looked up on disk at each call.
      AdsElement picked = element;
      picked.targetUrl = campaign.targetUrl;
      picked.id = campaign.id;
      found.push_back(std::move(picked));
    }
  }
  return found;
}

bool PlenkoAdsController::IsDoneTask(const std::string& taskId) const {
  // A supplied check takes precedence; with neither it nor a DataController the task counts as not
  // done.
  if (services_.isDoneTask) return services_.isDoneTask(taskId);
  const DataController* data = DataController::Instance(world());
  return data && data->IsDoneTask(taskId);
}

bool PlenkoAdsController::HasInternet() const {
  return services_.hasInternet ? services_.hasInternet() : reachedServer_;
}

bool PlenkoAdsController::IsVideoRewardAdsReady() const {
  const bool any =
      !GetAdsElementWithType(kAdsVideoLandscape).empty() || !GetAdsElementWithType(kAdsVideoVertical).empty();
  // Offline, a video is offered only while canShowRewardOffline_ is set, and ShowVideoAds clears
  // it when it uses that allowance.
  return any && (HasInternet() || canShowRewardOffline_);
}

bool PlenkoAdsController::IsInterstitialAdsReady() const {
  return !GetAdsElementWithType(kAdsPictureLandscape).empty() || !GetAdsElementWithType(kAdsPictureVertical).empty();
}

const AdsElement& PlenkoAdsController::Pick(const std::vector<AdsElement>& candidates) {
  // The list must not be empty. With three candidates the call is Range(0, 3) and valid indexes
  // are 0 to 2, so Range has to leave out its upper bound. Without a random source the first is
  // taken.
  if (candidates.size() == 1 || !services_.random) return candidates.front();
  return candidates[static_cast<std::size_t>(services_.random->Range(0, static_cast<int>(candidates.size())))];
}

void PlenkoAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  if (!HasInternet()) {
    if (!canShowRewardOffline_) {
      if (auto* notice = world().parts().Get<IGameNotice>()) {
        notice->ShowNotification(Language::Of(world()).GetKey("txt_no_internet"));
      }
      // As with an empty candidate list below, neither callback runs after this return.
      return;
    }
    canShowRewardOffline_ = false;
  }
  std::vector<AdsElement> candidates = GetAdsElementWithType(kAdsVideoLandscape);
  for (AdsElement& element : GetAdsElementWithType(kAdsVideoVertical)) candidates.push_back(std::move(element));
  if (candidates.empty()) return;
  // Pick returns a reference into the local list, so the choice is copied before it is passed on.
  const AdsElement element = Pick(candidates);
  PlenkoVideoAds::Spawn(world(), *this, element, std::move(onUserEarnedReward), std::move(onAdClosed));
  UpdateAdsCampaign(element.id, kAdsActShown, element.type);
}

void PlenkoAdsController::ShowInterstitial() {
  // There is no connection check here, unlike for videos: cached pictures are shown offline too.
  std::vector<AdsElement> candidates = GetAdsElementWithType(kAdsPictureLandscape);
  for (AdsElement& element : GetAdsElementWithType(kAdsPictureVertical)) candidates.push_back(std::move(element));
  if (candidates.empty()) return;
  const AdsElement element = Pick(candidates);
  PlenkoInterstitialAds::Spawn(world(), *this, element);
  UpdateAdsCampaign(element.id, kAdsActShown, element.type);
}

void PlenkoAdsController::UpdateAdsCampaign(const std::string& campId, int act, const std::string& type) {
  // Logged before the server check, so shows and clicks can be followed in the log even when no
  // server is set.
  platform::Log::Info("Cross-promotion: report " + std::string(act == kAdsActClicked ? "clicked" : "shown") + " " +
                      Cut(campId) + " kind " + Cut(type));
  if (!services_.http || services_.serverAddress.empty()) return;
  StartCoroutine(Report(AdsCampaignStatusBody(services_.appKey, services_.deviceId, campId, kDesktopOs, act, type)));
}

platform::Routine PlenkoAdsController::Report(std::string body) {
  platform::HttpRequest request;
  request.url = services_.serverAddress + "/api/camp/update";
  request.method = "POST";
  request.body = std::move(body);
  request.headers.emplace_back("Content-Type", "application/json");
  request.timeoutSeconds = services_.reportTimeoutSeconds;
  std::size_t received = 0;
  auto transfer = services_.http->Send(std::move(request), [&received](std::string_view block) {
    // The answer's content is only counted, not kept, and the transfer is stopped once it passes
    // 4096 bytes.
    received += block.size();
    return received <= 4096;
  });
  const double deadline = Now() + services_.reportTimeoutSeconds;
  while (!transfer->Poll()) {
    // A report that runs out of time is given up; it is not queued or sent again.
    if (Now() >= deadline) co_return;
    co_await platform::NextFrame{};
  }
  if (!transfer->outcome().transportError) reachedServer_ = true;
}

void PlenkoAdsController::OnClickAds(const AdsElement& element) {
  if (!services_.opener) return;
  // A click counts only if the link really opened.
  if (auto opened = services_.opener->Open(element.targetUrl); !opened) {
    platform::Log::Warning("Cross-promotion: the link of " + Cut(element.id) + " is not opened: " + opened.message());
    return;
  }
  for (const AdsElement& waiting : clicked_) {
    // The same ad clicked twice before the player returns is reported once; id and type are
    // compared because the report carries just those.
    if (waiting.id == element.id && waiting.type == element.type) return;
  }
  clicked_.push_back(element);
}

void PlenkoAdsController::OnResume() {
  // Taken out of the member first, so each noted click is reported by one resume only, and a
  // resume without clicks sends nothing.
  std::vector<AdsElement> clicked = std::move(clicked_);
  clicked_.clear();
  for (const AdsElement& element : clicked) UpdateAdsCampaign(element.id, kAdsActClicked, element.type);
}

}  // namespace lumidell::shell
