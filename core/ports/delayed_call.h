#pragma once
// A call made a little later on the main thread, in real time (unaffected by the time scale).

#include <functional>

namespace lumidell {

namespace platform {
class Object;
}

class IDelayedCall {
 public:
  virtual ~IDelayedCall() = default;
  // `callback` runs once, `seconds` of real time from now, unless `owner` is gone by then.
  virtual void InvokeRealtime(const platform::Object& owner, double seconds, std::function<void()> callback) = 0;
};

}  // namespace lumidell
