#pragma once
// Bundlewick, the one bundle manager: the bundles packaged with the game and the room bundles
// downloaded once and kept in the cache folder "PlenkoBrasko" of the data folder. It keeps the
// map of loaded bundles the rest of the game reads pictures and room layouts from, the expected
// version and checksum of every bundle (the versions text), the record of what was downloaded
// (preference "CurrentDownLoadedBundleInfo"), and whether the device is online.
//
// At start-up it applies the versions text, loads "iconitem", "roomavatar" and "newbundle", hands
// over to the data load and starts its first internet probe.
//
// Bundle names become file names, so only names of letters, digits and "_" are accepted; any
// other name (from a save, a server or a setting) is refused with a log line and touches no file.
// A download streams into a temporary file that replaces the cache file only once the answer is
// complete, has a success status, stayed under the byte cap and matches the versions text: its
// SHA-256 when the text gives one (checked again before a cached file is loaded; the CRC-32 only
// finds damage). Addresses other than https, loopback http in tests and the shipped room folder
// are refused, and so is a cache folder that is a link. Only one download per
// bundle runs: a second request waits for it and then loads from the cache. Every progress
// ends, with a failure when the bundle cannot be had.
//
// Everything runs on the main thread: probes and downloads are routines polling the HTTP client.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/asset_bundles.h"
#include "core/ports/bundle_loading.h"
#include "core/ports/bundle_manager.h"
#include "decoration/bundles/bundle_records.h"
#include "decoration/bundles/loaded_bundle.h"
#include "decoration/bundles/progress.h"
#include "platform/base/result.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/routine.h"

namespace lumidell {

namespace platform {
class IHttpClient;
class IPreferences;
class IRandom;
class IRenderer;
class Image;
class Text;
}  // namespace platform

struct BundlewickSettings {
  // The app's packaged bundles ("AndroidBundle" of the resources folder).
  std::filesystem::path packagedFolder;
  // The persistent data folder; the cache is its folder "PlenkoBrasko".
  std::filesystem::path dataFolder;
  // The cloud file storage the room links lie in (GetURLDownLoad adds "/Android/" + the link).
  std::string BundlesBaseUrl;
  // The fixed fallback folder, ending in "/Android/"; the bundle name is appended.
  std::string forceDownloadFolder;
  // The first probe's page and the second probe's two addresses.
  std::string probeUrl;
  std::array<std::string, 2> wellKnownUrls;
  // "Android" on the phone, "iOS", "Windows", "macOS" there, "unknown" elsewhere.
  std::string platformName = "unknown";
  // A download that receives nothing for this long fails.
  double downloadStallSeconds = 30.0;
  // Where downloads may come from: https addresses; file:// addresses inside this folder (the
  // desktop game's shipped rooms; empty: none); plain http to 127.0.0.1 only when allowed
  // (tests with a loopback server).
  std::filesystem::path shippedRoomFolder;
  bool allowLoopbackHttp = false;
  // A download stops here; no bundle file may be longer (the reader's own limit).
  std::uint64_t maxDownloadBytes = platform::BundleFile::kMaxFileBytes;
};

struct BundlewickServices {
  platform::IPreferences& preferences;
  platform::IHttpClient& http;
  platform::IRandom& random;
  // Null when nothing is drawn (headless, tests).
  platform::IRenderer* renderer = nullptr;
};

class Bundlewick final : public platform::Component,
                         public IBundleManager,
                         public IBundleLoading,
                         public ILoadedBundles {
 public:
  static constexpr const char* kCacheFolder = "PlenkoBrasko";
  static constexpr const char* kCacheExtension = ".bundle";
  static constexpr const char* kInfoKey = "CurrentDownLoadedBundleInfo";
  static constexpr const char* kVersionsKey = "VersionsAssetBundle";
  static constexpr const char* kIgnoreRedownLoadKey = "IgnoreRedownLoad";
  static constexpr const char* kNeedInternet = "You Need Internet to download it";
  static constexpr const char* kNetworkError = "DownloadAndSaveBundleCoroutine isNetworkError ";

  using Finished = std::function<void(const LoadedBundle& bundle)>;
  using Failed = std::function<void(const std::string& message)>;

  Bundlewick(BundlewickSettings settings, BundlewickServices services);
  ~Bundlewick() override;

  static Bundlewick* Instance(const platform::World& world);

  // Where start-up gets the versions text (the cloud services) and whom it hands over to (the
  // data load). Set before StartPrepareBundle.
  void SetHandOver(std::function<platform::Result<std::string>()> versionsText, std::function<void()> loadData);

  // --- IBundleManager ------------------------------------------------------------------
  void StartPrepareBundle() override;
  bool HasPredownload(std::string_view bundleName) const override;

  // --- IBundleLoading (the scene loader) -----------------------------------------------
  void LoadBundleFromLocalStorage(const std::string& url, const std::string& bundleName, std::function<void()> finished,
                                  std::function<void(const std::string& message)> error) override;

  // --- ILoadedBundles ------------------------------------------------------------------
  const IAssetBundle* GetLoadedBundle(std::string_view bundleName) const override;

  // --- bundles, downloads, addresses and probes --------------------------------------------
  const std::map<std::string, std::unique_ptr<LoadedBundle>, std::less<>>& Bundles() const { return Bundles_; }
  const LoadedBundle* FindBundle(std::string_view bundleName) const;

  void ApplyVersionsText(std::string_view text);
  void LoadDefaultBundle(const std::string& bundleName);
  void LoadDefaultRoom0_0() { LoadDefaultBundle("room_0_0"); }

  std::shared_ptr<Progress> LoadBundle(const std::string& url, const std::string& bundleName, Finished finished,
                                       Failed error, bool LoadAfterDownLoad);
  std::shared_ptr<Progress> LoadBundleFromLocalStorage(const std::string& url, const std::string& bundleName,
                                                       Finished finished, Failed error);
  void UnloadBundle(const std::string& bundleName, bool unloadAssets, double timer);

  std::string GetURLDownLoad(std::string_view link) const;
  std::string CombineForceDownLink(std::string_view bundleName) const;

  platform::Routine CheckInternetConnection(std::function<void(bool)> action, std::string logEvent = {});
  platform::Routine CheckInternetConnectionGoogle(std::function<void(bool)> action);
  // Downloads every bundle of the list in turn without loading it, showing the name and a bar
  // of width i × 834 / count; runs `callback` at the end. Either widget may be null.
  platform::Routine IEForceDownBunches(std::vector<std::string> URLinkBundle, platform::Text* txtName,
                                       platform::Image* imgProgress, std::function<void()> callback);

  // True when the record and the expected values agree on the bundle's version and checksum.
  bool IsCurrent(std::string_view bundleName) const;
  std::filesystem::path CachePath(std::string_view bundleName) const;
  std::string PlatformKey(std::string_view bundleName) const {
    return settings_.platformName + "/" + std::string(bundleName);
  }

  std::map<std::string, std::uint32_t, std::less<>> Versions;
  std::map<std::string, std::uint32_t, std::less<>> CRCs;
  // By platform key, as the CRCs.
  std::map<std::string, std::string, std::less<>> Sha256s;
  CurrentDownLoadedBundleInfo cdlbInfo;
  std::vector<std::string> CurrentDownLoadBundle;
  bool hasInternet = false;
  int IgnoreRedownLoad = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Download;

  // Refused names are logged; the caller is told through `error`.
  bool AcceptName(std::string_view bundleName, const Failed& error) const;
  // Whether a download may be fetched from `url` (see the settings).
  bool MayDownloadFrom(std::string_view url) const;
  // The cache folder is missing or a real folder, not a link or anything else.
  bool CacheFolderUsable() const;
  // The bundle's limits and its SHA-256 against the versions text.
  platform::Status Vouch(std::string_view bundleName, const platform::BundleFile& file) const;
  std::shared_ptr<Progress> JoinDownload(const std::string& bundleName, Finished finished, Failed error,
                                         bool loadAfter);
  std::shared_ptr<Progress> StartDownload(const std::string& url, const std::string& bundleName, Finished finished,
                                          Failed error, bool loadAfter);
  platform::Routine DownloadAndSaveBundleCoroutine(std::string url, std::string bundleName,
                                                   std::shared_ptr<Download> download);
  void EndDownload(const std::string& bundleName, const std::shared_ptr<Download>& download, bool ok,
                   const std::string& message);
  platform::Result<platform::BundleFile> ReadBundle(const std::filesystem::path& path) const;
  void DeleteCacheFile(std::string_view bundleName) const;

  BundlewickSettings settings_;
  BundlewickServices services_;
  std::function<platform::Result<std::string>()> versionsText_;
  std::function<void()> loadData_;
  std::map<std::string, std::unique_ptr<LoadedBundle>, std::less<>> Bundles_;
  std::map<std::string, std::shared_ptr<Download>, std::less<>> downloads_;
  platform::KeptInstance<Bundlewick, platform::KeepRule::FirstWins> instance_;
};

}  // namespace lumidell
