/*
 * Finds, downloads, checks and caches asset bundles, and hands the loaded ones to their callers.
 * Start-up applies the versions text, loads the packaged bundles, runs the data load and then
 * probes the connection. A later request is answered from memory, from the cache file or by a
 * download, and callers who ask for a name already in downloads_ join its waiters. A download that
 * passes its checks is committed to the cache and recorded in the preferences before EndDownload
 * serves the waiters. The coroutines share the maps and hasInternet without locks, so these can
 * change across a co_await.
 */
#include "decoration/bundles/bundlewick.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/base/file_io.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/stream_file.h"
#include "platform/bundle/sha256.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/net/http_client.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::Log;

namespace {

// Both in seconds. The probes run one after the other, so finding out that there is no connection
// can take about 2 + 5 = 7 seconds.
constexpr double kFirstProbeTimeout = 2.0;
constexpr double kSecondProbeTimeout = 5.0;
// Downloads hand the file over in blocks of at most this size.
constexpr std::size_t kBlockBytes = 2000;

// Removes one entry at most, matching the single push_back at the start of a download; a name that
// is not listed is ignored.
void Erase(std::vector<std::string>& list, std::string_view name) {
  auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// One bundle being fetched (probe and download), with everyone waiting for it.
struct Bundlewick::Download {
  // One caller's callbacks. loadAfter says whether the bundle is also to be loaded once its file
  // is in the cache; without it a successful download calls neither callback, and the caller
  // learns of the end from its progress.
  struct Waiter {
    Finished finished;
    Failed error;
    bool loadAfter = false;
  };
  // Held apart from the Download, so that a progress can still read the outcome after the entry
  // has left downloads_.
  std::shared_ptr<DownloadState> state = std::make_shared<DownloadState>();
  std::vector<Waiter> waiters;
};

Bundlewick::Bundlewick(BundlewickSettings settings, BundlewickServices services)
    : settings_(std::move(settings)), services_(services) {
  // Any value but 0 makes LoadBundle go to the local cache without comparing versions and
  // checksums first.
  IgnoreRedownLoad = services_.preferences.GetInt(kIgnoreRedownLoadKey, 0);
}

Bundlewick::~Bundlewick() = default;

Bundlewick* Bundlewick::Instance(const platform::World& world) {
  return platform::KeptInstance<Bundlewick, platform::KeepRule::FirstWins>::Of(world);
}

void Bundlewick::Awake() {
  // A later copy (the first scene loaded again) removes itself.
  if (!instance_.Claim(*this)) {
    world().Destroy(gameObject());
    return;
  }
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
}

void Bundlewick::OnDestroy() {
  // Whoever still polls a progress must see it end.
  for (auto& [name, download] : downloads_) {
    // The waiters' callbacks are not called here; only the shared state tells them. transfer is a
    // plain pointer to an object owned by the download routine, so it is cleared before that
    // routine can go away.
    download->state->done = true;
    download->state->failed = true;
    download->state->transfer = nullptr;
  }
  downloads_.clear();
}

// Has to be called before StartPrepareBundle, which uses both functions. An empty versionsText
// counts as an empty text, and an empty loadData is logged as an error.
void Bundlewick::SetHandOver(std::function<platform::Result<std::string>()> versionsText,
                             std::function<void()> loadData) {
  versionsText_ = std::move(versionsText);
  loadData_ = std::move(loadData);
}

// Checks a name before it becomes part of a path or an address. For the log and the error callback
// the name is cut to 80 bytes and its control characters become question marks, so that it cannot
// break the line.
bool Bundlewick::AcceptName(std::string_view bundleName, const Failed& error) const {
  if (platform::IsBundleName(bundleName)) return true;
  std::string shown(bundleName.substr(0, 80));
  for (char& c : shown) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
    // replaced as if they were control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  Log::Error("Bundlewick: refused the bundle name \"" + shown + "\" (only letters, digits and _)");
  if (error) error("refused bundle name \"" + shown + "\"");
  return false;
}

std::filesystem::path Bundlewick::CachePath(std::string_view bundleName) const {
  return settings_.dataFolder / kCacheFolder / (std::string(bundleName) + kCacheExtension);
}

void Bundlewick::DeleteCacheFile(std::string_view bundleName) const {
  if (!CacheFolderUsable()) return;
  if (auto removed = platform::RemoveFile(CachePath(bundleName)); !removed) {
    Log::Warning("Bundlewick: cannot delete the cache file of " + std::string(bundleName) + ": " + removed.message());
  }
}

bool Bundlewick::HasPredownload(std::string_view bundleName) const {
  if (!AcceptName(bundleName, nullptr) || !CacheFolderUsable()) return false;
  // Only a plain file counts as a cached bundle; a folder or a link of that name does not.
  return platform::TypeOf(CachePath(bundleName)) == platform::EntryType::File;
}

bool Bundlewick::CacheFolderUsable() const {
  const platform::EntryType type = platform::TypeOf(settings_.dataFolder / kCacheFolder);
  // A missing folder is accepted, since before the first download there may be none.
  if (type == platform::EntryType::Missing || type == platform::EntryType::Folder) return true;
  Log::Error(std::string("Bundlewick: the cache folder ") + kCacheFolder +
             " is a link or not a folder; nothing is read from it or written through it");
  return false;
}

bool Bundlewick::MayDownloadFrom(std::string_view url) const {
  // The scheme alone is 8 characters long, so something must follow it.
  if (url.starts_with("https://")) return url.size() > 8;
  if (settings_.allowLoopbackHttp && (url.starts_with("http://127.0.0.1:") || url.starts_with("http://127.0.0.1/"))) {
    return true;
  }
  if (url.starts_with("file://") && !settings_.shippedRoomFolder.empty()) {
    const std::string_view path = url.substr(7);
    // No escapes and no way up: the address must name a file inside the shipped folder as written.
    if (path.find('%') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    const std::filesystem::path named = std::filesystem::path(std::string(path));
    for (const auto& part : named) {
      if (part == "..") return false;
    }
    // The file must lie below the folder, not merely share its first letters. With the folder
    // /data/room, the file /data/room/a passes, /data/room itself is too short, and /data/roomy/a
    // fails because the character after the prefix is y. A folder that keeps its closing slash
    // after normalising has that boundary inside the prefix already.
    const std::string folder = settings_.shippedRoomFolder.lexically_normal().string();
    const std::string file = named.lexically_normal().string();
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
           (folder.ends_with("/") || file[folder.size()] == '/');
  }
  return false;
}

// The limits are checked before the bytes are hashed. A bundle for which the versions text gave no
// SHA-256 has to pass the limits alone.
platform::Status Bundlewick::Vouch(std::string_view bundleName, const platform::BundleFile& file) const {
  if (auto limits = LoadedBundle::CheckLimits(file); !limits) return limits;
  const auto expected = Sha256s.find(PlatformKey(bundleName));
  if (expected != Sha256s.end() && platform::Sha256Hex(file.bytes()) != expected->second) {
    return platform::Error{"the SHA-256 of " + std::string(bundleName) + " is not the one of the versions text"};
  }
  return platform::Status::Ok();
}

const LoadedBundle* Bundlewick::FindBundle(std::string_view bundleName) const {
  auto it = Bundles_.find(bundleName);
  return it == Bundles_.end() ? nullptr : it->second.get();
}

const IAssetBundle* Bundlewick::GetLoadedBundle(std::string_view bundleName) const { return FindBundle(bundleName); }

// True only if version and checksum are both recorded and both expected, and each pair is equal. A
// missing entry is not the same as 0: a bundle with no record is never current, even when 0 is
// expected. Versions are looked up by bundle name, checksums by platform key.
bool Bundlewick::IsCurrent(std::string_view bundleName) const {
  const std::string key = PlatformKey(bundleName);
  auto recordedVersion = cdlbInfo.Versions.find(bundleName);
  auto recordedCrc = cdlbInfo.CRCs.find(key);
  auto expectedVersion = Versions.find(bundleName);
  auto expectedCrc = CRCs.find(key);
  if (recordedVersion == cdlbInfo.Versions.end() || recordedCrc == cdlbInfo.CRCs.end() ||
      expectedVersion == Versions.end() || expectedCrc == CRCs.end()) {
    return false;
  }
  return recordedVersion->second == expectedVersion->second && recordedCrc->second == expectedCrc->second;
}

void Bundlewick::ApplyVersionsText(std::string_view text) {
  const auto collection = VersionDataCollection::Parse(text);
  const std::string stored = services_.preferences.GetString(kInfoKey, "");
  // Read before the versions text is judged, so the record of earlier downloads is in memory even
  // when that text is unusable. Otherwise the next finished download would write a record holding
  // only itself.
  cdlbInfo = CurrentDownLoadedBundleInfo::Parse(stored).value_or(CurrentDownLoadedBundleInfo{});
  if (!collection) {
    Log::Warning("Bundlewick: the versions text does not parse; no bundle counts as current");
    return;
  }
  // Kept with the other preferences when the run ends: start-up must write nothing before the
  // save has been read, so that a start stopped on an unreadable save leaves the folder as it was.
  services_.preferences.SetString(kVersionsKey, text);
  // If a name occurs twice, the later version and checksum win. An empty SHA-256 is not stored,
  // because an empty string in the map would be compared with real digests and refuse every file.
  for (const VersionData& data : collection->bundles) {
    Versions[data.bundleName] = data.version;
    CRCs[PlatformKey(data.bundleName)] = data.crc;
    if (!data.sha256.empty()) Sha256s[PlatformKey(data.bundleName)] = data.sha256;
  }
}

void Bundlewick::StartPrepareBundle() {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", world().time().realtimeSinceStartup());
  Log::Info(std::string("Start Prepare Bundle: ") + seconds);
  std::string versions;
  if (versionsText_) {
    if (auto text = versionsText_(); text)
      versions = std::move(text).value();
    else
      Log::Warning("Bundlewick: no versions text: " + text.message());
  }
  // A failed or absent source leaves an empty text, which does not parse, but the call is still
  // needed to read the stored download record.
  ApplyVersionsText(versions);
  // Downloads of a run that was killed leave their temporary files.
  if (CacheFolderUsable()) platform::RemoveStalePartFiles(settings_.dataFolder / kCacheFolder);
  // These are loaded before loadData_ runs, so the data load can already find them. A packaged
  // bundle that fails is logged and start-up goes on.
  for (const char* name : {"iconitem", "roomavatar", "newbundle"}) LoadDefaultBundle(name);
  if (loadData_)
    loadData_();
  else
    Log::Error("Start Prepare Bundle: there is no data load to hand over to");
  // No callback is needed: the result stays in hasInternet, which LoadBundle reads.
  StartCoroutine(CheckInternetConnection(nullptr, ""));
}

platform::Result<platform::BundleFile> Bundlewick::ReadBundle(const std::filesystem::path& path) const {
  return platform::BundleFile::Load(path);
}

// Loads a packaged bundle at once, within the call. A name that is already loaded is left alone,
// and after a failure Bundles_ has no entry for it. The SHA-256 of the versions text is not
// consulted here; it applies to cached and downloaded files.
void Bundlewick::LoadDefaultBundle(const std::string& bundleName) {
  if (!AcceptName(bundleName, nullptr) || Bundles_.count(bundleName)) return;
  const auto begin = std::chrono::steady_clock::now();
  auto file = ReadBundle(settings_.packagedFolder / bundleName);
  if (!file) {
    Log::Error("LoadDefaultBundle " + bundleName + ": " + file.message());
    return;
  }
  if (auto limits = LoadedBundle::CheckLimits(*file); !limits) {
    Log::Error("LoadDefaultBundle " + bundleName + ": " + limits.message());
    return;
  }
  auto bundle = std::make_unique<LoadedBundle>(std::move(file).value(), services_.renderer);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  char line[160];
  std::snprintf(line, sizeof line, "LoadDefaultBundle %s: %zu bytes, %zu entries, %.2f ms", bundleName.c_str(),
                bundle->sizeBytes(), bundle->file().entries().size(), ms);
  Log::Info(line);
  Bundles_[bundleName] = std::move(bundle);
}

// The order of the tests matters: a loaded bundle is handed over at once, a current one comes from
// the cache, and only then is a running download joined or a new one started. In the first case,
// finished runs before this call returns.
std::shared_ptr<Progress> Bundlewick::LoadBundle(const std::string& url, const std::string& bundleName,
                                                 Finished finished, Failed error, bool LoadAfterDownLoad) {
  if (!AcceptName(bundleName, error)) return FinishedProgress(true);
  if (const LoadedBundle* loaded = FindBundle(bundleName)) {
    if (finished) finished(*loaded);
    return FinishedProgress();
  }
  if (IgnoreRedownLoad != 0 || IsCurrent(bundleName)) {
    return LoadBundleFromLocalStorage(url, bundleName, std::move(finished), std::move(error));
  }
  if (downloads_.count(bundleName)) {
    return JoinDownload(bundleName, std::move(finished), std::move(error), LoadAfterDownLoad);
  }
  // Without a connection a cached file is used even if it is not current. If there is none, the
  // local path probes again before it downloads, so a connection that has come back is noticed.
  if (!hasInternet) return LoadBundleFromLocalStorage("", bundleName, std::move(finished), std::move(error));
  auto download = std::make_shared<Download>();
  download->waiters.push_back({std::move(finished), std::move(error), LoadAfterDownLoad});
  // Registered before the routine starts, so that a second request for the name joins this
  // download instead of opening the same cache file for writing.
  downloads_[bundleName] = download;
  StartCoroutine(DownloadAndSaveBundleCoroutine(url, bundleName, download));
  return std::make_shared<DownloadProgress>(download->state);
}

// Adapts callers that do not need the bundle itself. The wrapping lambda takes a LoadedBundle,
// which selects the other overload rather than this one again.
void Bundlewick::LoadBundleFromLocalStorage(const std::string& url, const std::string& bundleName,
                                            std::function<void()> finished,
                                            std::function<void(const std::string& message)> error) {
  (void)LoadBundleFromLocalStorage(
      url, bundleName,
      [finished = std::move(finished)](const LoadedBundle&) {
        if (finished) finished();
      },
      Failed(std::move(error)));
}

std::shared_ptr<Progress> Bundlewick::LoadBundleFromLocalStorage(const std::string& url, const std::string& bundleName,
                                                                 Finished finished, Failed error) {
  if (!AcceptName(bundleName, error)) return FinishedProgress(true);
  Log::Info("LoadBundleFromLocalStorage " + bundleName);
  // A cache file that is being written is never read: wait for its download instead.
  if (downloads_.count(bundleName)) return JoinDownload(bundleName, std::move(finished), std::move(error), true);
  if (HasPredownload(bundleName)) {
    if (const LoadedBundle* loaded = FindBundle(bundleName)) {
      if (finished) finished(*loaded);
      return FinishedProgress();
    }
    auto file = ReadBundle(CachePath(bundleName));
    // An unreadable file gets an Ok status here only because there is nothing to vouch for; the
    // test below still catches it and reports the read error.
    platform::Status vouched = file ? Vouch(bundleName, *file) : platform::Status::Ok();
    if (!file || file->name() != bundleName || !vouched) {
      const std::string message = !file      ? "cannot load the cached bundle " + bundleName + ": " + file.message()
                                  : !vouched ? "the cached bundle " + bundleName + " is refused: " + vouched.message()
                                             : "the cache file of " + bundleName + " holds the bundle " + file->name();
      Log::Error("LoadBundleFromLocalStorage: " + message);
      // With the bad file gone, the next request finds no cached copy and downloads the bundle
      // again instead of failing on the same file.
      DeleteCacheFile(bundleName);
      if (error) error(message);
      return FinishedProgress(true);
    }
    auto& slot = Bundles_[bundleName];
    slot = std::make_unique<LoadedBundle>(std::move(file).value(), services_.renderer);
    if (finished) finished(*slot);
    return FinishedProgress();
  }
  auto download = std::make_shared<Download>();
  // This caller wants the bundle and not just its file, so loadAfter is set and finished runs once
  // the new cache file has been loaded.
  download->waiters.push_back({std::move(finished), std::move(error), true});
  downloads_[bundleName] = download;
  const std::string address = url.empty() ? CombineForceDownLink(bundleName) : url;
  // Probe first, then download; the download is registered already, so requests made during
  // the probe wait for it too.
  auto fetch = [](Bundlewick* self, std::string from, std::string name,
                  std::shared_ptr<Download> fetching) -> platform::Routine {
    // The lambda captures nothing and gets everything as parameters, because a coroutine keeps
    // copies of its parameters but not of its closure, which is gone when the calling function
    // returns. connected lives in the coroutine, so the probe's callback may refer to it while the
    // probe is awaited.
    bool connected = false;
    co_await self->CheckInternetConnection([&connected](bool ok) { connected = ok; });
    if (!connected) {
      self->EndDownload(name, fetching, false, kNeedInternet);
      co_return;
    }
    co_await self->DownloadAndSaveBundleCoroutine(from, name, fetching);
  };
  StartCoroutine(fetch(this, address, bundleName, download));
  return std::make_shared<DownloadProgress>(download->state);
}

std::shared_ptr<Progress> Bundlewick::JoinDownload(const std::string& bundleName, Finished finished, Failed error,
                                                   bool loadAfter) {
  // The name must be in downloads_, as both callers check first; at() throws otherwise.
  auto& download = downloads_.at(bundleName);
  download->waiters.push_back({std::move(finished), std::move(error), loadAfter});
  return std::make_shared<DownloadProgress>(download->state);
}

platform::Routine Bundlewick::DownloadAndSaveBundleCoroutine(std::string url, std::string bundleName,
                                                             std::shared_ptr<Download> download) {
  Log::Info("DownloadAndSaveBundleCoroutine " + bundleName + " " + std::to_string(CurrentDownLoadBundle.size()));
  CurrentDownLoadBundle.push_back(bundleName);

  // Ends the shared state even when the routine is stopped half-way (its object destroyed).
  struct EndGuard {
    std::shared_ptr<DownloadState> state;
    ~EndGuard() {
      state->transfer = nullptr;
      if (!state->done) {
        state->done = true;
        state->failed = true;
      }
    }
  } guard{download->state};

  // Refused before the writer is opened, so no request is sent and no temporary file is made.
  if (!MayDownloadFrom(url) || !CacheFolderUsable()) {
    std::string shown = url.substr(0, 120);
    for (char& ch : shown) {
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    }
    const std::string failure = "DownloadAndSaveBundleCoroutine refused the address " + shown + " of " + bundleName;
    Log::Error(failure);
    DeleteCacheFile(bundleName);
    Erase(CurrentDownLoadBundle, bundleName);
    EndDownload(bundleName, download, false, failure);
    co_return;
  }
  auto writer = platform::StreamFileWriter::Open(CachePath(bundleName));
  // A writer that fails to open does not stop the request. The blocks are then counted and hashed
  // but not stored, and the failure is reported after the transfer.
  bool written = writer.ok();
  if (!written) Log::Error("DownloadAndSaveBundleCoroutine " + bundleName + ": " + writer.message());
  std::uint32_t crc = 0;
  platform::Sha256 sha;
  std::uint64_t received = 0;
  bool tooLarge = false;
  // The callback refers to the writer, the hashes and the counters above. They are declared before
  // transfer and so are destroyed after it, even if the routine is stopped half-way.
  auto transfer = services_.http.Get(
      platform::HttpRequest{.url = url, .stallSeconds = settings_.downloadStallSeconds, .blockBytes = kBlockBytes},
      [&](std::string_view block) {
        if (block.empty()) {
          Log::Warning("CustomWebRequest :: ReceiveData - received a null/empty buffer");
          return false;
        }
        // Nothing past the cap reaches the disk: a huge answer cannot fill it and fail the saves.
        received += block.size();
        // With a cap of 5000 and blocks of 2000, the total reaches 2000 and 4000, and the third
        // block makes it 6000: that block is neither hashed nor written. A total of exactly 5000
        // is still accepted.
        if (received > settings_.maxDownloadBytes) {
          tooLarge = true;
          return false;
        }
        // The previous value goes back in, so the result is the checksum of the whole file and not
        // of the last block.
        crc = platform::Crc32(block, crc);
        sha.Update(block);
        if (written) written = static_cast<bool>(writer->Append(block));
        return true;
      });
  download->state->transfer = transfer.get();
  co_await platform::WaitUntil{[&transfer] { return transfer->Poll(); }};
  download->state->transfer = nullptr;

  const platform::HttpOutcome outcome = transfer->outcome();
  std::string failure;
  const auto expectedSha = Sha256s.find(PlatformKey(bundleName));
  // The first match names the cause. The cap comes first because a transfer cut short by the
  // callback may report an error of its own. Commit comes last, so a file takes its place in the
  // cache only after the size, status and checksum tests. A checksum the versions text did not
  // give is not compared.
  if (tooLarge) {
    failure = "DownloadAndSaveBundleCoroutine the answer is larger than " + std::to_string(settings_.maxDownloadBytes) +
              " bytes";
  } else if (outcome.transportError) {
    failure = kNetworkError;
  } else if (!platform::IsSuccessStatus(outcome.status)) {
    failure = "DownloadAndSaveBundleCoroutine HTTP status " + std::to_string(outcome.status);
  } else if (!written) {
    failure = "DownloadAndSaveBundleCoroutine cannot write the cache file";
  } else if (auto expected = CRCs.find(PlatformKey(bundleName)); expected != CRCs.end() && expected->second != crc) {
    failure = "DownloadAndSaveBundleCoroutine checksum mismatch";
  } else if (expectedSha != Sha256s.end() && expectedSha->second != sha.HexDigest()) {
    failure = "DownloadAndSaveBundleCoroutine SHA-256 mismatch";
  } else if (auto committed = writer->Commit(); !committed) {
    failure = "DownloadAndSaveBundleCoroutine cannot write the cache file: " + committed.message();
  }
  if (!failure.empty()) {
    Log::Error(failure + " (" + bundleName + (outcome.error.empty() ? "" : ": " + outcome.error) + ")");
    if (writer) writer->Abandon();
    // This also removes a cache file left by an earlier download of the bundle, so after a failure
    // there is no local copy.
    DeleteCacheFile(bundleName);
    Erase(CurrentDownLoadBundle, bundleName);
    EndDownload(bundleName, download, false, failure);
    co_return;
  }
  // Records the expected values, which IsCurrent compares later. A bundle the versions text does
  // not list gets no record and so is not current next time.
  if (auto v = Versions.find(bundleName); v != Versions.end()) cdlbInfo.AddVersions(bundleName, v->second);
  if (auto c = CRCs.find(PlatformKey(bundleName)); c != CRCs.end()) cdlbInfo.AddCRCs(c->first, c->second);
  services_.preferences.SetString(kInfoKey, cdlbInfo.ToJson());
  // If saving fails the download still counts as done, since the file itself is already in the
  // cache.
  if (auto saved = services_.preferences.Save(); !saved) Log::Warning("Bundlewick: " + saved.message());
  EndDownload(bundleName, download, true, {});
  Erase(CurrentDownLoadBundle, bundleName);
}

void Bundlewick::EndDownload(const std::string& bundleName, const std::shared_ptr<Download>& download, bool ok,
                             const std::string& message) {
  // The entry goes first: LoadBundleFromLocalStorage below would otherwise find the download still
  // running and join it instead of reading the file. The comparison spares a newer download
  // registered under the same name.
  if (auto it = downloads_.find(bundleName); it != downloads_.end() && it->second == download) downloads_.erase(it);
  std::vector<Download::Waiter> waiters = std::move(download->waiters);
  bool failed = !ok;
  for (Download::Waiter& waiter : waiters) {
    if (!ok) {
      if (waiter.error) waiter.error(message);
    } else if (waiter.loadAfter) {
      auto loaded = LoadBundleFromLocalStorage("", bundleName, std::move(waiter.finished), std::move(waiter.error));
      // One waiter's failed load marks the shared state as failed for everyone who watches this
      // download.
      failed = failed || loaded->failed;
    }
  }
  download->state->done = true;
  download->state->failed = failed;
}

void Bundlewick::UnloadBundle(const std::string& bundleName, bool unloadAssets, double timer) {
  auto unload = [](Bundlewick* self, std::string name, bool assets, double seconds) -> platform::Routine {
    co_await platform::WaitForSecondsRealtime{seconds};
    // Looked up only after the wait, since the bundle may have been unloaded or replaced in the
    // meantime. The routine holds its own copy of the name for the same span.
    auto it = self->Bundles_.find(name);
    if (it == self->Bundles_.end()) co_return;
    if (assets && it->second) it->second->DestroyAssets();
    self->Bundles_.erase(it);
  };
  StartCoroutine(unload(this, bundleName, unloadAssets, timer));
}

std::string Bundlewick::GetURLDownLoad(std::string_view link) const {
  std::string rest(link);
  // An empty base is found at position 0 every time and erases nothing, so the loop would never
  // end.
  if (!settings_.BundlesBaseUrl.empty()) {
    for (auto at = rest.find(settings_.BundlesBaseUrl); at != std::string::npos;
         at = rest.find(settings_.BundlesBaseUrl)) {
      rest.erase(at, settings_.BundlesBaseUrl.size());
    }
  }
  // With a base B, the links a and Ba both give B/Android/a.
  return settings_.BundlesBaseUrl + "/Android/" + rest;
}

std::string Bundlewick::CombineForceDownLink(std::string_view bundleName) const {
  return settings_.forceDownloadFolder + std::string(bundleName);
}

platform::Routine Bundlewick::CheckInternetConnection(std::function<void(bool)> action, std::string) {
  auto transfer = services_.http.Get(
      platform::HttpRequest{.url = settings_.probeUrl, .timeoutSeconds = kFirstProbeTimeout}, nullptr);
  co_await platform::WaitUntil{[&transfer] { return transfer->Poll(); }};
  const platform::HttpOutcome& outcome = transfer->outcome();
  if (outcome.transportError || !platform::IsSuccessStatus(outcome.status)) {
    // Set before the second probe starts, so requests made while it runs already count as offline.
    // That probe takes over action, which is therefore called once, with the final result.
    hasInternet = false;
    co_await CheckInternetConnectionGoogle(std::move(action));
    co_return;
  }
  hasInternet = true;
  if (action) action(true);
}

platform::Routine Bundlewick::CheckInternetConnectionGoogle(std::function<void(bool)> action) {
  // Picks one of the first two addresses at random; the comparison keeps the index at 0 or 1
  // whatever Range returns.
  const std::string& url = settings_.wellKnownUrls[services_.random.Range(0, 2) == 0 ? 0 : 1];
  auto transfer = services_.http.Get(platform::HttpRequest{.url = url, .timeoutSeconds = kSecondProbeTimeout}, nullptr);
  co_await platform::WaitUntil{[&transfer] { return transfer->Poll(); }};
  const platform::HttpOutcome& outcome = transfer->outcome();
  hasInternet = !outcome.transportError && platform::IsSuccessStatus(outcome.status);
  if (action) action(hasInternet);
}

// Fetches the bundles one after another. A failure does not stop the rest, but it keeps callback
// from running. An empty list runs callback at once. txtName and imgProgress may be null;
// otherwise they must outlive the routine, as they are used again after each wait.
platform::Routine Bundlewick::IEForceDownBunches(std::vector<std::string> URLinkBundle, platform::Text* txtName,
                                                 platform::Image* imgProgress, std::function<void()> callback) {
  const double count = static_cast<double>(URLinkBundle.size());
  bool everyOneFetched = true;
  for (std::size_t i = 0; i < URLinkBundle.size(); ++i) {
    const std::string& name = URLinkBundle[i];
    // The width shows the bundles already dealt with: for four of them it is 0, 208.5, 417 and
    // 625.5, so the full 834 is not reached in this loop.
    if (imgProgress) imgProgress->gameObject().SetSizeDelta({i * 834.0 / count, 60.0});
    if (txtName) txtName->SetText(name);
    const std::shared_ptr<Progress> progress = LoadBundle(CombineForceDownLink(name), name, nullptr, nullptr, false);
    // The wait holds a plain pointer: the routine keeps the progress alive while it waits.
    Progress* watched = progress.get();
    co_await platform::WaitUntil{[watched] { return watched->isDone || watched->GetProgress() >= 1.0f; }};
    if (watched->failed) everyOneFetched = false;
    co_await platform::WaitForSecondsRealtime{1.5};
  }
  // The callback counts the list as fetched: after a failure it would keep a missing or old
  // bundle from ever being checked again.
  if (!everyOneFetched) {
    platform::Log::Warning("IEForceDownBunches: not every bundle was fetched; the list is not marked done");
    co_return;
  }
  if (callback) callback();
}

}  // namespace lumidell
