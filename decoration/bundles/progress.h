#pragma once
// What a load operation returns: whether it is done and how far it is.

#include <memory>

namespace lumidell {

namespace platform {
class IHttpTransfer;
}

class Progress {
 public:
  virtual ~Progress() = default;
  bool isDone = false;
  // The load ended without the bundle (a refused name, no internet, a failed download). A
  // failed load is also done, so a caller that polls it always stops.
  bool failed = false;
  virtual float GetProgress() { return 1.0f; }
};

// A download's shared state: the manager fills it, every progress of the bundle reads it.
struct DownloadState {
  bool done = false;
  bool failed = false;
  const platform::IHttpTransfer* transfer = nullptr;  // while the request is under way
};

class DownloadProgress final : public Progress {
 public:
  explicit DownloadProgress(std::shared_ptr<DownloadState> state) : state_(std::move(state)) {}
  // Copies the download's done state first, then answers its progress (1 once done).
  float GetProgress() override;

 private:
  std::shared_ptr<DownloadState> state_;
};

std::shared_ptr<Progress> FinishedProgress(bool failed = false);

}  // namespace lumidell
