#pragma once
// How the log-server client reaches its server: over HTTP, or, with no server address set, the
// store on this machine answering the same requests with the same texts.

#include <cstdint>
#include <memory>
#include <string>

namespace lumidell {

namespace platform {
class IHttpClient;
}
namespace store {
class ICloudStore;
class ILogServerStore;
class IUtcClock;
}  // namespace store

struct LogServerReply {
  bool done = false;
  // No answer, a time-out or an error status; `error` says which.
  bool failed = false;
  std::string error;
  std::string body;
};

class ILogServerRequest {
 public:
  virtual ~ILogServerRequest() = default;
  // True once ended; reply() is final from then on.
  virtual bool Poll() = 0;
  virtual const LogServerReply& reply() const = 0;
};

class ILogServerLink {
 public:
  virtual ~ILogServerLink() = default;
  // `pathAndQuery` begins with "/"; `body` empty for a GET. `bearerToken`, when not empty, proves
  // the signed-in account (the gift-code check is then granted once per account).
  virtual std::unique_ptr<ILogServerRequest> Send(const std::string& method, const std::string& pathAndQuery,
                                                  const std::string& body, double timeoutSeconds,
                                                  const std::string& bearerToken = {}) = 0;
};

// A request that has already failed with `error`.
std::unique_ptr<ILogServerRequest> FailedLogServerRequest(std::string error);

class HttpLogServerLink final : public ILogServerLink {
 public:
  // Log-server answers are small records.
  static constexpr std::size_t kMaxReplyBytes = 64u << 10;

  HttpLogServerLink(platform::IHttpClient& http, std::string baseUrl) : http_(http), baseUrl_(std::move(baseUrl)) {}
  std::unique_ptr<ILogServerRequest> Send(const std::string& method, const std::string& pathAndQuery,
                                          const std::string& body, double timeoutSeconds,
                                          const std::string& bearerToken = {}) override;

 private:
  platform::IHttpClient& http_;
  std::string baseUrl_;
};

// The three requests the game sends, answered by the store on this machine.
class EmbeddedLogServerLink final : public ILogServerLink {
 public:
  // `accounts` resolves a bearer token to its account; null: tokens are refused.
  EmbeddedLogServerLink(store::ILogServerStore& store, const store::IUtcClock& clock,
                        store::ICloudStore* accounts = nullptr)
      : store_(store), clock_(clock), accounts_(accounts) {}
  std::unique_ptr<ILogServerRequest> Send(const std::string& method, const std::string& pathAndQuery,
                                          const std::string& body, double timeoutSeconds,
                                          const std::string& bearerToken = {}) override;

 private:
  store::ILogServerStore& store_;
  const store::IUtcClock& clock_;
  store::ICloudStore* accounts_;
};

}  // namespace lumidell
