/*
 * Answers cloud requests from a local store and wraps each outcome in a call object that the
 * caller polls. Sign-out, session checks and node reads and writes do their work inside the
 * request, so their calls come back already ended. A sign-in goes to a thread instead, which fills
 * a state shared with the returned call. Store errors pass through one mapping, so callers tell a
 * refusal from a failure without knowing the store's own kinds.
 */
#include "core/services/embedded_cloud_backend.h"

#include <atomic>
#include <thread>

#include "store/cloud_store.h"

namespace lumidell {
namespace {

using Kind = CloudCallResult::Kind;

// Unauthorized, Forbidden and Invalid become Refused; other kinds become Failed. The store's
// message is kept either way.
CloudCallResult FromError(const platform::Error& error) {
  const bool refused = error.kind == platform::ErrorKind::Unauthorized ||
                       error.kind == platform::ErrorKind::Forbidden || error.kind == platform::ErrorKind::Invalid;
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

// A sign-in asked of the store on its own thread. The call and the thread share the state; the
// call reads the result only after it has seen `done`, so the two never touch it at once.
class ThreadedSignIn final : public ICloudCall {
 public:
  explicit ThreadedSignIn(std::shared_ptr<EmbeddedCloudBackend::SignInState> state) : state_(std::move(state)) {}
  bool Poll() override;
  const CloudCallResult& result() const override;

 private:
  std::shared_ptr<EmbeddedCloudBackend::SignInState> state_;
};

}  // namespace

// Shared by the call, the worker entry and the thread, so a thread whose call was dropped still
// has somewhere to write.
struct EmbeddedCloudBackend::SignInState {
  CloudCallResult result;
  std::atomic<bool> done{false};
};

// The acquire pairs with the release in the sign-in thread: once this reads true, the result
// written before it is visible too.
bool ThreadedSignIn::Poll() { return state_->done.load(std::memory_order_acquire); }
const CloudCallResult& ThreadedSignIn::result() const { return state_->result; }

// Destroying a std::thread that is still joinable terminates the program, so a sign-in still
// running holds up this destructor.
EmbeddedCloudBackend::~EmbeddedCloudBackend() {
  for (Worker& worker : workers_) worker.thread.join();
}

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
  // Threads that have finished are joined at once; one still hashing for a call given up runs on.
  std::erase_if(workers_, [](Worker& worker) {
    if (!worker.state->done.load(std::memory_order_acquire)) return false;
    worker.thread.join();
    return true;
  });
  auto state = std::make_shared<SignInState>();
  // The name and password are copied because the thread outlives this function; the store is held
  // by reference.
  std::thread thread([state, &store = store_, name, password] {
    auto session = store.SignIn(name, password);
    if (session) {
      state->result = CloudCallResult{.kind = Kind::Ok, .session = {session->userId, session->token}};
    } else {
      state->result = FromError(session.error());
    }
    state->done.store(true, std::memory_order_release);
  });
  // The state is copied here and moved on the next line; in the other order the worker would hold
  // a null pointer.
  workers_.push_back(Worker{state, std::move(thread)});
  return std::make_unique<ThreadedSignIn>(std::move(state));
}

std::unique_ptr<ICloudCall> EmbeddedCloudBackend::CheckSession(const CloudSession& session) {
  auto user = store_.UserOfToken(session.token);
  if (!user) return FinishedCloudCall(FromError(user.error()));
  // A token the store knows is not enough: user A's id sent with user B's token is Refused.
  if (*user != session.userId)
    return FinishedCloudCall({.kind = Kind::Refused, .error = "the token is another user's"});
  return FinishedCloudCall({.kind = Kind::Ok, .session = session});
}

// The owner is not compared here: the token and user id both go to the store, whose error becomes
// the result.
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
