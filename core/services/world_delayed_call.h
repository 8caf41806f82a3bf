#pragma once
// Delayed calls through the engine's own delayed-call queue.

#include "core/ports/delayed_call.h"

namespace lumidell {

namespace platform {
class World;
}

class WorldDelayedCall final : public IDelayedCall {
 public:
  // The world must outlive this object.
  explicit WorldDelayedCall(platform::World& world) : world_(world) {}
  void InvokeRealtime(const platform::Object& owner, double seconds, std::function<void()> callback) override;

 private:
  platform::World& world_;
};

}  // namespace lumidell
