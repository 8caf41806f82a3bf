/*
 * Provides two ways of answering the same log-server requests. HttpLogServerLink sends them over
 * the network and returns a call that is polled until the transfer ends. EmbeddedLogServerLink
 * does the work against the local store inside Send and returns a reply that is already done. Both
 * report an error status as a failed reply with a text such as "HTTP/1.1 404", so a caller need
 * not know which link it uses.
 */
#include "core/services/log_server_link.h"
#include "store/cloud_store.h"
#include "store/secrets.h"

#include "core/services/api_records.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/net/http_client.h"
#include "store/log_server_store.h"
#include "store/utc_clock.h"

namespace lumidell {
namespace {

// Builds the reply in place as blocks arrive. The callback holds `this`, so the object must not
// move while the transfer lives. Its reply is complete only once Poll has returned true.
class HttpRequestCall final : public ILogServerRequest {
 public:
  HttpRequestCall(platform::IHttpClient& http, platform::HttpRequest request) {
    transfer_ = http.Send(std::move(request), [this](std::string_view block) {
      if (reply_.body.size() + block.size() > HttpLogServerLink::kMaxReplyBytes) return false;
      reply_.body.append(block);
      return true;
    });
  }
  bool Poll() override {
    // reply_.done also serves as the guard that keeps the outcome from being evaluated twice.
    if (reply_.done) return true;
    if (!transfer_->Poll()) return false;
    reply_.done = true;
    const platform::HttpOutcome& outcome = transfer_->outcome();
    if (outcome.transportError) {
      reply_.failed = true;
      reply_.error = outcome.error.empty() ? "no answer" : outcome.error;
    } else if (!platform::IsSuccessStatus(outcome.status)) {
      reply_.failed = true;
      reply_.error = "HTTP/1.1 " + std::to_string(outcome.status);
    }
    // Drops a partial body or an error page, so a failed reply carries only its error text.
    if (reply_.failed) reply_.body.clear();
    return true;
  }
  const LogServerReply& reply() const override { return reply_; }

 private:
  // Declared before transfer_, so the callback's target exists before the transfer starts and
  // outlives it.
  LogServerReply reply_;
  std::unique_ptr<platform::IHttpTransfer> transfer_;
};

// A reply known from the start. The constructor sets done, so callers can poll it like a network
// request and find it ended at the first poll.
class Answered final : public ILogServerRequest {
 public:
  explicit Answered(LogServerReply reply) : reply_(std::move(reply)) { reply_.done = true; }
  bool Poll() override { return true; }
  const LogServerReply& reply() const override { return reply_; }

 private:
  LogServerReply reply_;
};

std::unique_ptr<ILogServerRequest> Refused(std::string error) {
  return std::make_unique<Answered>(LogServerReply{.failed = true, .error = std::move(error)});
}

std::unique_ptr<ILogServerRequest> Body(std::string body) {
  return std::make_unique<Answered>(LogServerReply{.body = std::move(body)});
}

}  // namespace

std::unique_ptr<ILogServerRequest> FailedLogServerRequest(std::string error) { return Refused(std::move(error)); }

std::unique_ptr<ILogServerRequest> HttpLogServerLink::Send(const std::string& method, const std::string& pathAndQuery,
                                                           const std::string& body, double timeoutSeconds,
                                                           const std::string& bearerToken) {
  platform::HttpRequest request;
  request.url = baseUrl_ + pathAndQuery;
  request.method = method;
  request.body = body;
  request.timeoutSeconds = timeoutSeconds;
  if (!body.empty()) request.headers.emplace_back("Content-Type", "application/json");
  // Only a token of the server's own form goes into a header.
  if (store::IsLowerHex(bearerToken, store::kTokenHexDigits))
    request.headers.emplace_back("Authorization", "Bearer " + bearerToken);
  return std::make_unique<HttpRequestCall>(http_, std::move(request));
}

// Matches method and path as text and answers before returning, which is why the time limit is
// ignored. Any effect on the store has happened by the time the caller gets the request object,
// whether or not it is ever polled.
std::unique_ptr<ILogServerRequest> EmbeddedLogServerLink::Send(const std::string& method,
                                                               const std::string& pathAndQuery, const std::string& body,
                                                               double, const std::string& bearerToken) {
  if (method == "POST" && pathAndQuery == "/api/user/event") {
    APITaskEvent record;
    if (!platform::json::ReadEngine(body, record)) return Refused("HTTP/1.1 400");
    const TrackingCommon& c = record.common;
    // Filled by position, so the order here must follow the fields of store::TaskEvent; many of
    // them are texts, and a swap could compile unnoticed.
    store::TaskEvent event{record.name, record.value, c.appId,    c.deviceId,    c.version,
                           c.os,        c.deviceName, c.socialId, c.cloudUserId, record.iapType};
    if (!store_.RecordTaskEvent(event)) return Refused("HTTP/1.1 500");
    return Body(R"({"code":0})");
  }
  if (method == "POST" && pathAndQuery == "/api/giftcodev2/check") {
    GiftCodeChecking check;
    if (!platform::json::ReadEngine(body, check)) return Refused("HTTP/1.1 400");
    std::string userId;
    // Without a token the code is redeemed with an empty user id. A token that is given must
    // resolve to an account: an unknown one ends in 401 before the store is asked, so no code is
    // used up. The empty Error stands in when there are no accounts, so both cases go through one
    // check.
    if (!bearerToken.empty()) {
      auto owner = accounts_ ? accounts_->UserOfToken(bearerToken) : platform::Result<std::string>(platform::Error{""});
      if (!owner) return Refused("HTTP/1.1 401");
      userId = *owner;
    }
    auto answer = store_.RedeemGiftCode(check.code, check.deviceId, userId);
    // Invalid input is reported as the caller's fault, 400; any other store error is a 500.
    if (!answer) return Refused(answer.error().kind == platform::ErrorKind::Invalid ? "HTTP/1.1 400" : "HTTP/1.1 500");
    GiftCodeRespone reply;
    // An unknown or used code is a normal answer, not a failed request: the reply succeeds, and
    // its code of 1 or 2 with the message tells the caller why nothing was granted.
    switch (answer->outcome) {
      case store::GiftCodeOutcome::Granted: reply.code = 0; break;
      case store::GiftCodeOutcome::Unknown:
        reply.code = 1;
        reply.result.message = "This gift code does not exist.";
        break;
      case store::GiftCodeOutcome::AlreadyUsed:
        reply.code = 2;
        reply.result.message = "This gift code has already been used on this device.";
        break;
    }
    reply.result.giftType = answer->giftType;
    for (const store::Gift& gift : answer->gifts) reply.result.gift.emplace_back(gift.key, gift.value);
    return Body(platform::json::WriteEngine(reply));
  }
  // Only the beginning of the path is compared, so whatever app id follows gets the same time.
  if (method == "GET" && pathAndQuery.starts_with("/api/user/utctime?appId=")) {
    TimeServerResponse reply;
    reply.code = 0;
    reply.result.time = clock_.NowMs();
    return Body(platform::json::WriteEngine(reply));
  }
  return Refused("HTTP/1.1 404");
}

}  // namespace lumidell
