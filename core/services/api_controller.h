#pragma once
// The client of the log server: tracking of tasks, rooms, downloads, screens, ads and log lines
// (fire and forget), the gift-code check and the server time. A single manager on a kept object of the first scene; a
// later copy removes its own object. Requests run side by side and are polled per frame, so every answer arrives on the
// main thread; each request has a time-out.
//
// Bodies are written by the field-mapping JSON writer, so whatever a player types into a gift
// code stays one JSON string. An answer that is empty, not JSON, or carries no "code" counts as
// a failure of the request.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/key_value.h"
#include "core/ports/server_time.h"
#include "core/ports/task_tracking.h"
#include "core/services/api_records.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

namespace platform {
class IDeviceInfo;
}

class ILogServerLink;
class ILogServerRequest;
class IPlayerClassify;

struct APIControllerSettings {
  // 24 lower-case hexadecimal digits that name the game to the server.
  std::string appId;
};

struct APIControllerServices {
  ILogServerLink& link;
  const platform::IDeviceInfo* device = nullptr;
  IPlayerClassify* classify = nullptr;
};

class APIController final : public platform::Component, public ITaskTracking, public IServerTime {
 public:
  static constexpr const char* kLevelUrl = "/api/user/event";
  static constexpr const char* kScreenUrl = "/api/user/trackscreen";
  static constexpr const char* kLogEventUrl = "/api/user/log";
  static constexpr const char* kOpenAppUrl = "/api/user/trackads";
  static constexpr const char* kGiftCodeUrl = "/api/giftcodev2/check";
  static constexpr const char* kTimeUrl = "/api/user/utctime?appId=";
  // Tracking and gift codes have no limit of their own in the game's design; one is needed so
  // that a server that never answers does not keep a request for ever.
  static constexpr double kRequestSeconds = 15.0;
  static constexpr double kTimeRequestSeconds = 2.0;

  using GiftSuccess = std::function<void(const std::vector<KeyValue>& gifts)>;
  using GiftFailure = std::function<void(const std::string& message)>;

  APIController(APIControllerSettings settings, APIControllerServices services);
  ~APIController() override;

  static APIController* Instance(const platform::World& world);

  void TaskTracking(const std::string& name, const std::string& value) override;
  void DecorTracking(const std::string& name);
  void DownloadAssetTracking(const std::string& name, const std::string& value);
  void LogEvent(const std::string& name, const std::string& log);
  void ScreenTracking(const std::string& screenName);
  void AdsTracking(int nw, int state, const std::string& name);
  void CheckGiftCode(const std::string& code, GiftSuccess success, GiftFailure failure);
  void GetServerUTCTime(std::function<void(std::int64_t)> onSuccess, std::function<void()> onFail) override;

  // The records as they are sent.
  APITaskEvent MakeTaskEvent(const std::string& name, const std::string& value);
  TrackingCommon MakeCommon() const;
  GiftCodeChecking MakeGiftCodeChecking(const std::string& code) const;

  std::size_t RequestsRunning() const { return requests_.size(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Running {
    std::unique_ptr<ILogServerRequest> request;
    double deadline = 0;
    std::function<void(const struct LogServerReply&)> done;
  };

  void Send(const std::string& method, const std::string& path, const std::string& body, double timeout,
            std::function<void(const LogServerReply&)> done, const std::string& bearerToken = {});
  std::string Os() const;
  // Tracking: sent once, the answer unread, a failure logged.
  void Track(const char* path, const std::string& body);
  int Tier();

  platform::KeptInstance<APIController, platform::KeepRule::FirstWins> instance_;
  APIControllerSettings settings_;
  APIControllerServices services_;
  std::vector<Running> requests_;
};

}  // namespace lumidell
