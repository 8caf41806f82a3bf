/*
 * Reports how far a bundle load is, from the state shared with a running download or as already
 * finished.
 */
#include "decoration/bundles/progress.h"

#include "platform/net/http_client.h"

namespace lumidell {

float DownloadProgress::GetProgress() {
  // isDone and failed are refreshed by this call, so a caller has to keep calling it to see the
  // end.
  isDone = state_->done;
  failed = state_->failed;
  if (state_->done) return 1.0f;
  return state_->transfer ? static_cast<float>(state_->transfer->progress()) : 0.0f;
}

std::shared_ptr<Progress> FinishedProgress(bool failed) {
  auto progress = std::make_shared<Progress>();
  progress->isDone = true;
  progress->failed = failed;
  return progress;
}

}  // namespace lumidell
