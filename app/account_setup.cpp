/*
 * Decides once, in the constructor, what answers the account calls: the HTTP backend and link when
 * there is an address and an HTTP client, the embedded pair on the local store otherwise, or a
 * pair that fails every call when that store cannot be opened. BuildManagers then hands the chosen
 * pair to the two managers by reference, so AccountServices has to outlive their use of it. The
 * ports go the other way: on each call they look the manager up in the world, so they can be given
 * out before the managers exist.
 */
#include "app/account_setup.h"

#include <cmath>
#include <cstdint>

#include "core/services/api_controller.h"
#include "core/services/database_controller.h"
#include "core/services/embedded_cloud_backend.h"
#include "core/services/http_cloud_backend.h"
#include "core/services/log_server_link.h"
#include "platform/base/clock.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "store/sqlite_store.h"
#include "store/utc_clock.h"

namespace lumidell::app {
namespace {

// What answers when the store of this machine could not be opened: every call fails, so each
// log-in ends at once as not logged in.
class UnavailableBackend final : public ICloudBackend {
 public:
  std::unique_ptr<ICloudCall> SignIn(const std::string&, const std::string&) override { return Fail(); }
  std::unique_ptr<ICloudCall> CheckSession(const CloudSession&) override { return Fail(); }
  std::unique_ptr<ICloudCall> ReadNode(const CloudSession&, const std::string&) override { return Fail(); }
  std::unique_ptr<ICloudCall> WriteNode(const CloudSession&, const std::string&, const std::string&) override {
    return Fail();
  }

 private:
  static std::unique_ptr<ICloudCall> Fail() {
    return FinishedCloudCall({.kind = CloudCallResult::Kind::Failed, .error = "the account store is not available"});
  }
};

// The log-server side of the same fallback: Send hands back a request that has failed already, so
// callers take their usual failure path and need no null check on the link.
class UnavailableLink final : public ILogServerLink {
 public:
  std::unique_ptr<ILogServerRequest> Send(const std::string&, const std::string&, const std::string&, double,
                                          const std::string&) override {
    return FailedLogServerRequest("the account store is not available");
  }
};

// The device's clock read as the server's: milliseconds since 1970-01-01 00:00 UTC. Read on the
// main thread only (the time answer); the store's own stamps keep the system clock.
class DeviceUtcClock final : public store::IUtcClock {
 public:
  explicit DeviceUtcClock(const platform::ICalendarClock& device) : device_(device) {}
  std::int64_t NowMs() const override {
    // The platform counts seconds from 2000-01-01, Unix time from 1970-01-01; the 10957 days
    // between are 946,684,800 s. A device clock at 2000-01-01 00:00:00 UTC therefore gives
    // 946,684,800,000 ms.
    constexpr double kUnixSecondsAt2000 = 946'684'800.0;
    return std::llround((platform::SecondsSince2000(device_.UtcNow()) + kUnixSecondsAt2000) * 1000.0);
  }

 private:
  const platform::ICalendarClock& device_;
};

}  // namespace

std::string NormalizeServerAddress(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  // No address at all is a normal setting, so it returns before the warning; "/" ends here as
  // well.
  if (address.empty()) return {};
  if (!address.starts_with("http://") && !address.starts_with("https://")) {
    platform::Log::Warning("The server address must begin with http:// or https://; the accounts stay on this machine");
    return {};
  }
  return address;
}

struct AccountServices::Impl {
  // The manager is looked up on each call and not kept, because this port exists before
  // BuildManagers has made it; until then Instance gives null and the record is dropped.
  struct Upload final : ICloudCopy {
    void PostData(const GameData& record) override {
      if (DatabaseController* cloud = DatabaseController::Instance(world)) cloud->PostData(record);
    }
    explicit Upload(platform::World& w) : world(w) {}
    platform::World& world;
  };
  struct SignIn final : ICloudSignIn {
    void SetUpCloudAuth() override {
      if (DatabaseController* cloud = DatabaseController::Instance(world)) cloud->SetUpCloudAuth();
    }
    explicit SignIn(platform::World& w) : world(w) {}
    platform::World& world;
  };
  struct Time final : IServerTime {
    void GetServerUTCTime(std::function<void(std::int64_t)> onSuccess, std::function<void()> onFail) override {
      if (APIController* api = APIController::Instance(world))
        api->GetServerUTCTime(std::move(onSuccess), std::move(onFail));
    }
    explicit Time(platform::World& w) : world(w) {}
    platform::World& world;
  };
  struct Tracking final : ITaskTracking {
    void TaskTracking(const std::string& name, const std::string& value) override {
      if (APIController* api = APIController::Instance(world)) api->TaskTracking(name, value);
    }
    explicit Tracking(platform::World& w) : world(w) {}
    platform::World& world;
  };

  Impl(platform::World& world, const platform::ICalendarClock& deviceClock)
      : upload(world), signIn(world), time(world), tracking(world), deviceUtc(deviceClock) {}

  Upload upload;
  SignIn signIn;
  Time time;
  Tracking tracking;
  // The order of these members matters: they are destroyed in reverse, so the link and the backend
  // go before the store they were built on, and the store goes before the clock it was opened
  // with.
  store::SystemUtcClock utc;
  DeviceUtcClock deviceUtc;
  std::unique_ptr<store::SqliteStore> store;
  std::unique_ptr<ICloudBackend> backend;
  std::unique_ptr<ILogServerLink> link;
  platform::IHttpClient* http = nullptr;
  std::filesystem::path dataFolder;
  // Stays empty unless a damaged store was set aside and a new one opened in its place.
  std::string startNotice;
  // Scripted runs step their frames faster than real time; the server does not.
  platform::SteadyClock callClock;
};

AccountServices::AccountServices(platform::World& world, const std::filesystem::path& dataFolder,
                                 platform::IHttpClient* http, std::string serverAddress,
                                 const platform::ICalendarClock& deviceClock)
    : serverAddress_(NormalizeServerAddress(std::move(serverAddress))),
      impl_(std::make_unique<Impl>(world, deviceClock)) {
  impl_->http = http;
  impl_->dataFolder = dataFolder;
  // Both are needed: an address without an HTTP client falls through to the local store.
  if (!serverAddress_.empty() && http) {
    platform::Log::Info("Accounts on the server " + serverAddress_);
    impl_->backend = std::make_unique<HttpCloudBackend>(*http, serverAddress_);
    impl_->link = std::make_unique<HttpLogServerLink>(*http, serverAddress_);
    return;
  }
  // Clears an address that could not be used for want of a client, so serverAddress() names a
  // server only when one really serves.
  serverAddress_.clear();
  const std::filesystem::path file = dataFolder / kEmbeddedStoreFile;
  // The store holds password hashes and token digests; an older run may have left it readable.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (auto kept = platform::RestrictToOwner(file.string() + suffix); !kept) platform::Log::Warning(kept.message());
  }
  auto opened = store::SqliteStore::Open(file, impl_->utc);
  if (!opened && opened.error().kind == platform::ErrorKind::Invalid) {
    // A damaged store would fail every log-in from now on: it is kept aside for a look, and a
    // new one made; the player is told the accounts of this machine start again.
    platform::Log::Warning("The account store of this machine is damaged (" + opened.message() + "); it is kept aside");
    // Stays true only while each part found has been moved; a part that does not exist does not
    // count against it.
    bool keptAll = true;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::filesystem::path part = file.string() + suffix;
      // Only a part reported as not found is skipped. One that exists but cannot be read still
      // goes to KeepAside.
      if (auto there = platform::ReadFileBytes(part, platform::FinalLink::Refuse);
          !there && there.error().kind == platform::ErrorKind::NotFound) {
        continue;
      }
      // Once one move fails, the && stops the later ones from being tried. The parts end up as
      // "cloud.db.damaged", "cloud.db-wal.damaged" and "cloud.db-shm.damaged".
      keptAll = keptAll && platform::KeepAside(part, std::string(kEmbeddedStoreFile) + suffix + ".damaged").ok();
    }
    // A new database must not be opened beside a leftover -wal of the old one, which SQLite would
    // take for its own. If a part stayed, `opened` keeps the first error and the failure branch
    // below handles it.
    if (keptAll) {
      opened = store::SqliteStore::Open(file, impl_->utc);
      if (opened) {
        impl_->startNotice =
            "The accounts kept on this device were damaged and have been set aside. Log in again to start afresh.";
      }
    }
  }
  // Reached for an error other than damage, for a part that could not be moved and for a second
  // Open that failed.
  if (!opened) {
    platform::Log::Error("The account store of this machine could not be opened: " + opened.message());
    impl_->backend = std::make_unique<UnavailableBackend>();
    impl_->link = std::make_unique<UnavailableLink>();
    return;
  }
  impl_->store = std::move(*opened);
  impl_->backend = std::make_unique<EmbeddedCloudBackend>(*impl_->store);
  // The link gets the device clock for the server time, while the store was opened with the system
  // clock in `utc`.
  impl_->link = std::make_unique<EmbeddedLogServerLink>(*impl_->store, impl_->deviceUtc, impl_->store.get());
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
AccountServices::~AccountServices() = default;

ICloudCopy& AccountServices::cloudCopy() { return impl_->upload; }
ICloudSignIn& AccountServices::signIn() { return impl_->signIn; }
IServerTime& AccountServices::serverTime() { return impl_->time; }
ITaskTracking& AccountServices::taskTracking() { return impl_->tracking; }

// Each way through the constructor sets both backend and link, so they can be dereferenced here
// without a test.
void AccountServices::BuildManagers(platform::World& world, platform::IPreferences& preferences,
                                    const platform::IDeviceInfo* device, IPlayerClassify* classify,
                                    std::function<platform::GameObject*(platform::World&)> makeLoadingOverlay) {
  world.CreateGameObject("DatabaseController")
      .AddComponent<DatabaseController>(DatabaseControllerServices{
          .backend = *impl_->backend,
          .preferences = preferences,
          .dataFolder = impl_->dataFolder,
          .http = impl_->http,
          .makeLoadingOverlay = std::move(makeLoadingOverlay),
          .callClock = &impl_->callClock,
          .startNotice = impl_->startNotice,
      });
  world.CreateGameObject("APIController")
      .AddComponent<APIController>(APIControllerSettings{kLogServerAppId},
                                   APIControllerServices{*impl_->link, device, classify});
}

}  // namespace lumidell::app
