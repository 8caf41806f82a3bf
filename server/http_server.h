#pragma once
// The HTTP face of the stores: sign-in, the per-user node and the three log-server requests.
// Every request is answered (errors as {"error": text}) and logged in one line without its
// headers or body, so tokens and passwords never reach the log.
//
//   POST /auth/signin             {"name", "password"} -> {"userId", "token", "expiresAt"}
//   POST /auth/signout            ends the token; 204                            (bearer token)
//   POST /auth/password           {"password", "newPassword"} -> a new session; every other
//                                 token of the account ends                      (bearer token)
//   GET  /db/USER_ID              the node's JSON, or null while there is none   (bearer token)
//   PUT  /db/USER_ID              replaces the node; 204                          (bearer token)
//   POST /api/user/event          a task-tracking record -> {"code":0}
//   POST /api/giftcodev2/check    {"appId", "deviceId", "os", "code"} -> the gift-code answer
//   GET  /api/user/utctime?appId= -> {"code":0,"result":{"time":MS}}
//   GET  /api/camp/get?appId=&os= -> {"code":0,"result":[campaign...]}; each medium's "url" is
//                                 the path of the request below
//   GET  /api/camp/media/CAMP/NAME the medium's bytes (image/png or image/webp)
//   POST /api/camp/update         {"appId", "deviceId", "campId", "os", "act", "type"} -> {"code":0}

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/result.h"
#include "server/limits.h"
#include "store/campaign_store.h"
#include "store/cloud_store.h"
#include "store/log_server_store.h"
#include "store/utc_clock.h"

namespace lumidell::server {

using platform::Result;

// Log-server bodies are small records; only the node may be large.
inline constexpr std::size_t kMaxRecordBodyBytes = 16u << 10;

class HttpServer {
 public:
  // `dataFolder` is where the store's disk space is watched; empty: not watched. Without
  // `campaigns` the campaign list is empty and no medium is found.
  HttpServer(store::ICloudStore& cloud, store::ILogServerStore& logServer, const store::IUtcClock& clock,
             ServerLimits limits = {}, std::filesystem::path dataFolder = {},
             store::ICampaignStore* campaigns = nullptr);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Port 0 picks a free one. Answers the port bound.
  Result<int> Bind(const std::string& host, int port);
  // Serves until Stop; requests under way are finished first.
  void Run();
  // From any thread, also before Run has started; returns once Run has returned.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumidell::server
