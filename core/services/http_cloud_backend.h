#pragma once
// The cloud back-end on the game's server (lumidell-server): sign-in, and the signed-in user's
// node read and replaced with the bearer token. The token goes only into the request's
// Authorization header.

#include <string>

#include "core/services/cloud_backend.h"

namespace lumidell {

namespace platform {
class IHttpClient;
}

class HttpCloudBackend final : public ICloudBackend {
 public:
  // A request that has not ended by then fails; the caller has its own, longer, limit too.
  static constexpr double kRequestSeconds = 10.0;

  // `baseUrl` without a trailing slash, e.g. "http://127.0.0.1:8420".
  HttpCloudBackend(platform::IHttpClient& http, std::string baseUrl) : http_(http), baseUrl_(std::move(baseUrl)) {}

  std::unique_ptr<ICloudCall> SignIn(const std::string& name, const std::string& password) override;
  std::unique_ptr<ICloudCall> SignOut(const CloudSession& session) override;
  std::unique_ptr<ICloudCall> CheckSession(const CloudSession& session) override;
  std::unique_ptr<ICloudCall> ReadNode(const CloudSession& session, const std::string& userId) override;
  std::unique_ptr<ICloudCall> WriteNode(const CloudSession& session, const std::string& userId,
                                        const std::string& json) override;

 private:
  platform::IHttpClient& http_;
  std::string baseUrl_;
};

}  // namespace lumidell
