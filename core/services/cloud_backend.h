#pragma once
// Where the accounts and the cloud copy of the save live: the game's server over HTTP, or the
// same store in a file of the data folder when no server address is set. Every call is polled
// once per frame on the main thread, like an HTTP transfer, so its end is always seen there.

#include <memory>
#include <optional>
#include <string>

namespace lumidell {

struct CloudSession {
  std::string userId;
  std::string token;  // kept in memory only, never logged or written to a file
};

struct CloudCallResult {
  enum class Kind {
    Ok,
    Refused,  // a wrong password, or a token that no longer opens the node
    Failed,   // no answer: no connection, an error status, a damaged answer
  };
  Kind kind = Kind::Failed;
  std::string error;
  CloudSession session;             // SignIn
  std::optional<std::string> node;  // ReadNode: the node's JSON, nullopt when there is none
};

class ICloudCall {
 public:
  virtual ~ICloudCall() = default;
  // Moves the call on without waiting; true once it has ended, from then on result() is final.
  virtual bool Poll() = 0;
  virtual const CloudCallResult& result() const = 0;
};

class ICloudBackend {
 public:
  virtual ~ICloudBackend() = default;
  // Never null; dropping a call abandons it (its answer is then ignored).
  virtual std::unique_ptr<ICloudCall> SignIn(const std::string& name, const std::string& password) = 0;
  // Whether the session still opens its own node (the sign-in with an earlier token).
  virtual std::unique_ptr<ICloudCall> CheckSession(const CloudSession& session) = 0;
  virtual std::unique_ptr<ICloudCall> ReadNode(const CloudSession& session, const std::string& userId) = 0;
  virtual std::unique_ptr<ICloudCall> WriteNode(const CloudSession& session, const std::string& userId,
                                                const std::string& json) = 0;
  // Ends the session's token, so a copy of it opens nothing any more. A back-end without tokens
  // to end has nothing to do.
  virtual std::unique_ptr<ICloudCall> SignOut(const CloudSession& session);
};

// A call that has ended already.
std::unique_ptr<ICloudCall> FinishedCloudCall(CloudCallResult result);

}  // namespace lumidell
