#include "core/services/embedded_cloud_backend.h"

#include <atomic>
#include <thread>

#include "store/cloud_store.h"

namespace lumidell {
namespace {

using Kind = CloudCallResult::Kind;

CloudCallResult FromError(const platform::Error& error) {
  const bool refused =
      error.kind == platform::ErrorKind::Unauthorized || error.kind == platform::ErrorKind::Forbidden ||
      error.kind == platform::ErrorKind::Invalid;
  return CloudCallResult{.kind = refused ? Kind::Refused : Kind::Failed, .error = error.message};
}

class Finished final : public ICloudCall {
 public:
  explicit Finished(CloudCallResult result) : result_(std::move(result)) {}
  bool Poll() override { return true; }
  const CloudCallResult& result() const override { return result_; }

 private:
  CloudCallResult result_;
};

// The thread writes the result and then raises `done`; the main thread reads the result only
// after it has seen `done`, so the two never touch it at the same time.
class ThreadedSignIn final : public ICloudCall {
 public:
  ThreadedSignIn(store::ICloudStore& store, std::string name, std::string password) {
    thread_ = std::thread([this, &store, name = std::move(name), password = std::move(password)] {
      auto session = store.SignIn(name, password);
      if (session) {
        result_ = CloudCallResult{.kind = Kind::Ok, .session = {session->userId, session->token}};
      } else {
        result_ = FromError(session.error());
      }
      done_.store(true, std::memory_order_release);
    });
  }
  ~ThreadedSignIn() override {
    if (thread_.joinable()) thread_.join();
  }
  bool Poll() override { return done_.load(std::memory_order_acquire); }
  const CloudCallResult& result() const override { return result_; }

 private:
  CloudCallResult result_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<ICloudCall> FinishedCloudCall(CloudCallResult result) {
  return std::make_unique<Finished>(std::move(result));
}

std::unique_ptr<ICloudCall> ICloudBackend::SignOut(const CloudSession&) {
  return FinishedCloudCall({.kind = Kind::Ok});
}

std::unique_ptr<ICloudCall> EmbeddedCloudBackend::SignOut(const CloudSession& session) {
  if (auto ended = store_.SignOut(session.token); !ended) return FinishedCloudCall(FromError(ended.error()));
  return FinishedCloudCall({.kind = Kind::Ok});
}

std::unique_ptr<ICloudCall> EmbeddedCloudBackend::SignIn(const std::string& name, const std::string& password) {
  return std::make_unique<ThreadedSignIn>(store_, name, password);
}

std::unique_ptr<ICloudCall> EmbeddedCloudBackend::CheckSession(const CloudSession& session) {
  auto user = store_.UserOfToken(session.token);
  if (!user) return FinishedCloudCall(FromError(user.error()));
  if (*user != session.userId) return FinishedCloudCall({.kind = Kind::Refused, .error = "the token is another user's"});
  return FinishedCloudCall({.kind = Kind::Ok, .session = session});
}

std::unique_ptr<ICloudCall> EmbeddedCloudBackend::ReadNode(const CloudSession& session, const std::string& userId) {
  auto node = store_.ReadNode(session.token, userId);
  if (!node) return FinishedCloudCall(FromError(node.error()));
  return FinishedCloudCall({.kind = Kind::Ok, .node = *node});
}

std::unique_ptr<ICloudCall> EmbeddedCloudBackend::WriteNode(const CloudSession& session, const std::string& userId,
                                                            const std::string& json) {
  if (auto written = store_.WriteNode(session.token, userId, json); !written) {
    return FinishedCloudCall(FromError(written.error()));
  }
  return FinishedCloudCall({.kind = Kind::Ok});
}

}  // namespace lumidell
