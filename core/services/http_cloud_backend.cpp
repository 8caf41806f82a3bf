/*
 * Turns each account operation into an HTTP request wrapped in a call object that the caller
 * polls. A method builds the request, adds the bearer token where a session is needed, and passes
 * a function that says what a successful body means. HttpCall gathers the body while the transfer
 * runs and, once it ends, sorts the outcome into Ok, Refused or Failed. User ids are checked
 * before they are put into an address, and a bad one gives a call that has already finished, with
 * nothing sent.
 */
#include "core/services/http_cloud_backend.h"

#include <cstdint>
#include <functional>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/net/http_client.h"
#include "store/cloud_store.h"
#include "store/secrets.h"

namespace lumidell {
namespace {

using Kind = CloudCallResult::Kind;

struct SignInBody {
  std::string name;
  std::string password;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("password", password);
  }
};

struct SignInAnswer {
  std::string userId;
  std::string token;
  std::int64_t expiresAt = 0;
  template <class V>
  void Fields(V& v) {
    v("userId", userId);
    v("token", token);
    v("expiresAt", expiresAt);
  }
};

// What the answer's body means once the transfer has ended with a success status.
using Interpret = std::function<CloudCallResult(const std::string& body)>;

// One request and its answer. The receiving callback holds `this`, so the object must stay at one
// address while the transfer lives; creating it with make_unique ensures that even when ownership
// is passed on.
class HttpCall final : public ICloudCall {
 public:
  HttpCall(platform::IHttpClient& http, platform::HttpRequest request, Interpret interpret)
      : interpret_(std::move(interpret)) {
    // The size is tested before the block is appended, so body_ cannot grow past the limit, and a
    // block that would exceed it is not stored even in part.
    transfer_ = http.Send(std::move(request), [this](std::string_view block) {
      // A node is at most a few megabytes; an answer beyond that is not ours.
      if (body_.size() + block.size() > store::kMaxNodeBytes + 1024) return false;
      body_.append(block);
      return true;
    });
  }

  bool Poll() override {
    // The outcome is interpreted once. Without this return a second poll would run interpret_ on
    // the cleared body and overwrite a good result.
    if (ended_) return true;
    if (!transfer_->Poll()) return false;
    ended_ = true;
    const platform::HttpOutcome& outcome = transfer_->outcome();
    // A transport error is tested first, so the status is looked at only when the transfer itself
    // worked.
    if (outcome.transportError) {
      result_ = {.kind = Kind::Failed, .error = outcome.error.empty() ? "no answer" : outcome.error};
    } else if (outcome.status == 401 || outcome.status == 403) {
      // 401 and 403 are kept apart from other statuses so that the caller can tell a rejected
      // sign-in or token from trouble such as a 500, which becomes Failed.
      result_ = {.kind = Kind::Refused, .error = "refused (" + std::to_string(outcome.status) + ")"};
    } else if (!platform::IsSuccessStatus(outcome.status)) {
      result_ = {.kind = Kind::Failed, .error = "the server answered " + std::to_string(outcome.status)};
    } else {
      result_ = interpret_(body_);
    }
    body_.clear();
    return true;
  }
  const CloudCallResult& result() const override { return result_; }

 private:
  Interpret interpret_;
  // Declared before transfer_, so it exists before the transfer can deliver a block and is
  // destroyed after the transfer is gone.
  std::string body_;
  std::unique_ptr<platform::IHttpTransfer> transfer_;
  bool ended_ = false;
  CloudCallResult result_;
};

platform::HttpRequest Request(std::string url, std::string method, std::string body = {}) {
  platform::HttpRequest request;
  request.url = std::move(url);
  request.method = std::move(method);
  request.body = std::move(body);
  request.timeoutSeconds = HttpCloudBackend::kRequestSeconds;
  // A request without a body, such as the sign-out POST, carries no content type.
  if (!request.body.empty()) request.headers.emplace_back("Content-Type", "application/json");
  return request;
}

platform::HttpRequest WithToken(platform::HttpRequest request, const CloudSession& session) {
  request.headers.emplace_back("Authorization", "Bearer " + session.token);
  return request;
}

// Tells a user without data from one with data, without parsing the body. " null\n" gives Ok with
// no node; "nullx" matches the first four characters but has more text after them, so it is
// returned as a node. A blank body is a failure, so that it is not mistaken for a user who has
// written nothing.
CloudCallResult NodeAnswer(const std::string& body) {
  // The server answers "null" while the user has written nothing.
  std::size_t first = body.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {.kind = Kind::Failed, .error = "an empty answer"};
  if (body.compare(first, 4, "null") == 0 && body.find_first_not_of(" \t\r\n", first + 4) == std::string::npos) {
    return {.kind = Kind::Ok, .node = std::nullopt};
  }
  return {.kind = Kind::Ok, .node = body};
}

}  // namespace

std::unique_ptr<ICloudCall> HttpCloudBackend::SignIn(const std::string& name, const std::string& password) {
  const std::string body = platform::json::WriteEngine(SignInBody{name, password});
  return std::make_unique<HttpCall>(http_, Request(baseUrl_ + "/auth/signin", "POST", body),
                                    [](const std::string& answer) -> CloudCallResult {
                                      // Both fields must have the right form before a session is
                                      // made: the user id later becomes part of the /db/ address,
                                      // and the token part of a header.
                                      SignInAnswer read;
                                      // The token goes back in a header: only the server's own form
                                      // (64 lower-case hex digits) may, never a line break.
                                      if (!platform::json::ReadEngine(answer, read) || !store::IsUserId(read.userId) ||
                                          !store::IsLowerHex(read.token, store::kTokenHexDigits)) {
                                        return {.kind = Kind::Failed, .error = "a sign-in answer of the wrong form"};
                                      }
                                      return {.kind = Kind::Ok, .session = {read.userId, read.token}};
                                    });
}

std::unique_ptr<ICloudCall> HttpCloudBackend::SignOut(const CloudSession& session) {
  return std::make_unique<HttpCall>(http_, WithToken(Request(baseUrl_ + "/auth/signout", "POST"), session),
                                    [](const std::string&) -> CloudCallResult { return {.kind = Kind::Ok}; });
}

// Tests a session by fetching the user's own node: a success status means the token still holds,
// and the body is ignored. The lambda keeps its own copy of the session because it runs in a later
// Poll, when the caller's reference may no longer be valid.
std::unique_ptr<ICloudCall> HttpCloudBackend::CheckSession(const CloudSession& session) {
  if (!store::IsUserId(session.userId)) return FinishedCloudCall({.kind = Kind::Refused, .error = "no user"});
  return std::make_unique<HttpCall>(
      http_, WithToken(Request(baseUrl_ + "/db/" + session.userId, "GET"), session),
      [session](const std::string&) -> CloudCallResult { return {.kind = Kind::Ok, .session = session}; });
}

std::unique_ptr<ICloudCall> HttpCloudBackend::ReadNode(const CloudSession& session, const std::string& userId) {
  // The id becomes part of the address: only the exact form may.
  if (!store::IsUserId(userId)) return FinishedCloudCall({.kind = Kind::Refused, .error = "not a user id"});
  return std::make_unique<HttpCall>(http_, WithToken(Request(baseUrl_ + "/db/" + userId, "GET"), session), NodeAnswer);
}

std::unique_ptr<ICloudCall> HttpCloudBackend::WriteNode(const CloudSession& session, const std::string& userId,
                                                        const std::string& json) {
  if (!store::IsUserId(userId)) return FinishedCloudCall({.kind = Kind::Refused, .error = "not a user id"});
  // Ok carries no node here, as the caller already has the text it sent.
  return std::make_unique<HttpCall>(http_, WithToken(Request(baseUrl_ + "/db/" + userId, "PUT", json), session),
                                    [](const std::string&) -> CloudCallResult { return {.kind = Kind::Ok}; });
}

}  // namespace lumidell
