#pragma once
// The cloud file storage a room bundle is fetched from: it turns a storage address into a direct
// download address. The answer may come later (on another thread of a real back-end); the room
// view waits for it frame by frame and keeps each answer to its own download.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/result.h"

namespace lumidell {

class IFileStorage {
 public:
  virtual ~IFileStorage() = default;
  // Calls `done` once with the download address of `storageUrl`, or an error.
  virtual void GetDownloadUrl(const std::string& storageUrl,
                              std::function<void(platform::Result<std::string>)> done) = 0;
};

// The desktop game's storage: its rooms lie under the room-download setting, so a storage
// address already is the download address. Anything that is not an address is refused.
class LocalFileStorage final : public IFileStorage {
 public:
  void GetDownloadUrl(const std::string& storageUrl, std::function<void(platform::Result<std::string>)> done) override;
};

}  // namespace lumidell
