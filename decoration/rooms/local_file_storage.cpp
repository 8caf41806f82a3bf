/*
 * Checks that a storage address contains "://" and has no line break, then passes it back
 * unchanged through the callback, or an Invalid error otherwise.
 */
#include "decoration/ports/file_storage.h"

namespace lumidell {

void LocalFileStorage::GetDownloadUrl(const std::string& storageUrl,
                                      std::function<void(platform::Result<std::string>)> done) {
  if (!done) return;
  const bool address = storageUrl.find("://") != std::string::npos && storageUrl.find('\n') == std::string::npos;
  if (!address) {
    done(platform::Error{"not a storage address: " + storageUrl, platform::ErrorKind::Invalid});
    return;
  }
  done(storageUrl);
}

}  // namespace lumidell
