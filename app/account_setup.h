#pragma once
// The accounts of the game: the cloud layer (log-in and the cloud copy of the save) and the
// log-server client, on the game's server when an address is set, else on a store in the data
// folder ("cloud.db", the server's own schema), so log-in, upload and restore work offline.
// Owned by the composition root; the ports it hands out reach the two kept managers of the
// world, which it makes on the first scene.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/ports/cloud_copy.h"
#include "core/ports/cloud_sign_in.h"
#include "core/ports/server_time.h"
#include "core/ports/task_tracking.h"

namespace lumidell {

class ICloudBackend;
class ILogServerLink;
class IPlayerClassify;

namespace platform {
class GameObject;
class ICalendarClock;
class IDeviceInfo;
class IHttpClient;
class IPreferences;
class World;
}  // namespace platform

namespace app {

// The preference that holds the game's server address; empty or absent: none.
inline constexpr const char* kServerAddressKey = "server_address";
// Names the game to the log server.
inline constexpr const char* kLogServerAppId = "6c756d6964656c6c67616d65";
inline constexpr const char* kEmbeddedStoreFile = "cloud.db";

// "http://host:port" without a trailing slash, or "" for none (also for an address that is not
// http or https, which is logged).
std::string NormalizeServerAddress(std::string address);

class AccountServices {
 public:
  // `http` may be null (then the store of this machine serves, whatever the address). The store of
  // this machine answers the server time from `deviceClock`, so a run on a set clock sees one time.
  AccountServices(platform::World& world, const std::filesystem::path& dataFolder, platform::IHttpClient* http,
                  std::string serverAddress, const platform::ICalendarClock& deviceClock);
  ~AccountServices();
  AccountServices(const AccountServices&) = delete;
  AccountServices& operator=(const AccountServices&) = delete;

  // Ports that reach the world's cloud layer and log-server client once they are made; before,
  // an upload or a tracking record is dropped and a server-time request is not answered.
  ICloudCopy& cloudCopy();
  ICloudSignIn& signIn();
  IServerTime& serverTime();
  ITaskTracking& taskTracking();

  // Makes DatabaseController and APIController on kept objects of the scene being built.
  void BuildManagers(platform::World& world, platform::IPreferences& preferences, const platform::IDeviceInfo* device,
                     IPlayerClassify* classify,
                     std::function<platform::GameObject*(platform::World&)> makeLoadingOverlay);

  const std::string& serverAddress() const { return serverAddress_; }

 private:
  struct Impl;
  std::string serverAddress_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app
}  // namespace lumidell
