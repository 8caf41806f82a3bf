/*
 * Hands a callback and its owner to the world's queue, timed independently of the game's time
 * scale.
 */
#include "core/services/world_delayed_call.h"

#include "platform/engine/world.h"

namespace lumidell {

void WorldDelayedCall::InvokeRealtime(const platform::Object& owner, double seconds, std::function<void()> callback) {
  world_.Invoke(owner, seconds, std::move(callback), /*ignoreTimeScale=*/true);
}

}  // namespace lumidell
