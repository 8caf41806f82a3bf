/*
 * Turns game events, gift codes and time queries into requests to the log server and hands each
 * outcome back through a callback. The public calls build a record, write it as JSON and pass it
 * to Send, which starts the request and stores it in `requests_` with a deadline. Update polls
 * that list every frame, takes out what has ended and only then runs the callbacks, so nothing
 * completes unless the component is being updated. Tracking merely logs a failure, while the
 * gift-code and time calls also check the answer's `code`, where 0 means success.
 */
#include "core/services/api_controller.h"

#include <algorithm>
#include <cctype>

#include "core/ports/player_classify.h"
#include "core/services/database_controller.h"
#include "core/services/log_server_link.h"
#include "platform/base/device_info.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace lumidell {
namespace {

// Empty text counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

APIController::APIController(APIControllerSettings settings, APIControllerServices services)
    : settings_(std::move(settings)), services_(services) {}

// Defined here because the header only forward-declares ILogServerRequest, and destroying the
// unique_ptrs in `requests_` needs the complete type. Requests still running are dropped without
// their callbacks being called.
APIController::~APIController() = default;

APIController* APIController::Instance(const platform::World& world) {
  return platform::KeptInstance<APIController, platform::KeepRule::FirstWins>::Of(world);
}

void APIController::Start() {
  if (!instance_.Claim(*this)) {
    world().Destroy(gameObject());
    return;
  }
  // Only a root object is marked to survive scene changes; under a parent, the object's lifetime
  // is left to that parent.
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
}

// Yields "1" for Android in any letter case ("Android" is lowered to "android" first) and "2" for
// every other platform, as well as when there is no device service.
std::string APIController::Os() const {
  if (!services_.device) return "2";
  std::string platform = services_.device->Platform();
  std::transform(platform.begin(), platform.end(), platform.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return platform == "android" ? "1" : "2";
}

TrackingCommon APIController::MakeCommon() const {
  TrackingCommon common;
  common.appId = settings_.appId;
  if (services_.device) {
    common.deviceId = services_.device->UniqueId();
    common.version = services_.device->AppVersion();
    common.deviceName = services_.device->Model();
  }
  common.os = Os();
  // The identity keys name the account only once this run holds a downloaded cloud copy.
  if (const DatabaseController* cloud = DatabaseController::Instance(world()); cloud && cloud->data) {
    // Empty ids are not copied, so the record keeps its default text "null" for that key.
    if (!cloud->data->ClientID.empty()) common.socialId = cloud->data->ClientID;
    if (!cloud->SignedInUserId().empty()) common.cloudUserId = cloud->SignedInUserId();
  }
  return common;
}

// Tier 0 stands in when no classification is plugged in. Not const, because asking for the level
// computes it anew and may report a changed tier.
int APIController::Tier() { return services_.classify ? services_.classify->GetPlayerClassifyLevel() : 0; }

APITaskEvent APIController::MakeTaskEvent(const std::string& name, const std::string& value) {
  return APITaskEvent{.name = name, .value = value, .common = MakeCommon(), .iapType = Tier()};
}

GiftCodeChecking APIController::MakeGiftCodeChecking(const std::string& code) const {
  GiftCodeChecking record;
  record.appId = settings_.appId;
  if (services_.device) record.deviceId = services_.device->UniqueId();
  record.os = Os();
  record.code = code;
  return record;
}

void APIController::Send(const std::string& method, const std::string& path, const std::string& body, double timeout,
                         std::function<void(const LogServerReply&)> done, const std::string& bearerToken) {
  // The deadline is an absolute real time: a request sent at 100 s with a 15 s limit ends at 115
  // s.
  requests_.push_back(Running{services_.link.Send(method, path, body, timeout, bearerToken),
                              world().time().realtimeSinceStartup() + timeout, std::move(done)});
}

void APIController::Track(const char* path, const std::string& body) {
  Send("POST", path, body, kRequestSeconds, [](const LogServerReply& reply) {
    if (reply.failed) platform::Log::Warning("Error : " + reply.error);
  });
}

void APIController::TaskTracking(const std::string& name, const std::string& value) {
  Track(kLevelUrl, platform::json::WriteEngine(MakeTaskEvent(name, value)));
}

void APIController::DecorTracking(const std::string& name) {
  APIDecorEvent record{.name = name, .common = MakeCommon()};
  record.iapType = Tier();
  Track(kLevelUrl, platform::json::WriteEngine(record));
}

void APIController::DownloadAssetTracking(const std::string& name, const std::string& value) {
  APIDownloadEvent record{.value = value, .name = name, .common = MakeCommon()};
  record.iapType = Tier();
  Track(kLevelUrl, platform::json::WriteEngine(record));
}

void APIController::LogEvent(const std::string& name, const std::string& log) {
  APILogEvent record{.log = log, .name = name, .common = MakeCommon()};
  record.iapType = Tier();
  Track(kLogEventUrl, platform::json::WriteEngine(record));
}

void APIController::ScreenTracking(const std::string& screenName) {
  Track(kScreenUrl, platform::json::WriteEngine(APIScreenEvent{.screenName = screenName, .common = MakeCommon()}));
}

void APIController::AdsTracking(int nw, int state, const std::string& name) {
  Track(kOpenAppUrl,
        platform::json::WriteEngine(APIAdsEvent{.nw = nw, .state = state, .name = name, .common = MakeCommon()}));
}

void APIController::CheckGiftCode(const std::string& code, GiftSuccess success, GiftFailure failure) {
  // Wraps the optional failure callback, so the branches below can call it without testing it each
  // time.
  auto fail = [failure](const std::string& message) {
    if (failure) failure(message);
  };
  // Signed in, the account proves itself, and the code is granted once per account.
  std::string token;
  if (const DatabaseController* cloud = DatabaseController::Instance(world())) token = cloud->SessionToken();
  Send(
      "POST", kGiftCodeUrl, platform::json::WriteEngine(MakeGiftCodeChecking(code)), kRequestSeconds,
      [success, fail](const LogServerReply& reply) {
        if (reply.failed) {
          platform::Log::Warning("Error : " + reply.error);
          fail(reply.error);
          return;
        }
        if (Blank(reply.body)) {
          platform::Log::Warning("Error : the gift-code answer was empty");
          fail("The server did not answer.");
          return;
        }
        platform::Log::Info("Gift code answer: " + reply.body);
        GiftCodeRespone answer;
        // An answer without `code` is refused here, which makes the dereference below valid.
        if (!platform::json::ReadEngine(reply.body, answer) || !answer.code) {
          fail("The server's answer could not be read.");
          return;
        }
        if (*answer.code == 0) {
          if (success) success(answer.result.gift);
        } else {
          // A readable refusal, such as code 3, passes on the server's own message; the earlier
          // failures use a transport error or a fixed text.
          fail(answer.result.message);
        }
      },
      token);
}

void APIController::GetServerUTCTime(std::function<void(std::int64_t)> onSuccess, std::function<void()> onFail) {
  Send("GET", kTimeUrl + settings_.appId, "", kTimeRequestSeconds, [onSuccess, onFail](const LogServerReply& reply) {
    TimeServerResponse answer;
    // The order matters: the body is parsed only if the transport succeeded and it isn't blank,
    // and `read` being true guarantees that `code` holds a value.
    const bool read = !reply.failed && !Blank(reply.body) && platform::json::ReadEngine(reply.body, answer) &&
                      answer.code.has_value();
    if (read && *answer.code == 0) {
      if (onSuccess) onSuccess(answer.result.time);
      return;
    }
    if (!read || *answer.code != 0) {
      if (onFail) onFail();
    }
  });
}

void APIController::Update() {
  const double now = world().time().realtimeSinceStartup();
  // A callback may start a new request; those wait for the next frame.
  std::vector<Running> ended;
  for (auto it = requests_.begin(); it != requests_.end();) {
    // Polled before the deadline is tested, so an answer that is ready in the very frame the time
    // runs out still counts.
    if (it->request->Poll()) {
      ended.push_back(std::move(*it));
      it = requests_.erase(it);
    } else if (now >= it->deadline) {
      // Frees the request at once; the null pointer it leaves marks this entry as timed out for
      // the loop below.
      it->request.reset();
      ended.push_back(std::move(*it));
      it = requests_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run from the separate list because one that calls Send appends to `requests_`, which
  // could invalidate the iterator of the loop above.
  for (Running& running : ended) {
    if (running.request) {
      running.done(running.request->reply());
    } else {
      running.done(LogServerReply{.done = true, .failed = true, .error = "no answer in time"});
    }
  }
}

}  // namespace lumidell
