#pragma once
// The server time of the maker's log server.

#include <cstdint>
#include <functional>

namespace lumidell {

class IServerTime {
 public:
  virtual ~IServerTime() = default;
  // `onSuccess` gets milliseconds since 1970-01-01 00:00 UTC. A transport error, a time-out and a
  // refused or unreadable answer call `onFail`. Either callback may be empty. Answers arrive on the main
  // thread.
  virtual void GetServerUTCTime(std::function<void(std::int64_t)> onSuccess, std::function<void()> onFail) = 0;
};

// Until the log-server client exists: the request is never answered.
class NoServerTime final : public IServerTime {
 public:
  void GetServerUTCTime(std::function<void(std::int64_t)>, std::function<void()>) override {}
};

}  // namespace lumidell
