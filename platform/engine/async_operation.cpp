/*
 * Holds the request for a scene load or unload and the callbacks waiting for its end.
 */
#include "platform/engine/async_operation.h"

namespace lumidell::platform {

AsyncOperation::AsyncOperation(Key, Kind kind, std::string sceneName, LoadSceneMode mode, bool async,
                               std::int64_t requestTick)
    : kind_(kind), sceneName_(std::move(sceneName)), mode_(mode), async_(async), requestTick_(requestTick) {}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  // Calling an empty std::function throws, so none is ever stored.
  if (!callback) return;
  if (done_) {
    callback(*this);
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

}  // namespace lumidell::platform
