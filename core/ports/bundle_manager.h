#pragma once
// What the start-up needs of the bundle manager: its start (which prepares the built-in bundles
// and then hands over to the loading of the game data) and whether a room bundle is cached.

#include <string_view>

namespace lumidell {

class IBundleManager {
 public:
  virtual ~IBundleManager() = default;
  // Called exactly once per run by the cloud start-up.
  virtual void StartPrepareBundle() = 0;
  // True when the cache file of that room bundle exists.
  virtual bool HasPredownload(std::string_view bundleName) const = 0;
};

}  // namespace lumidell
