#pragma once
// What the start-up needs of the bundle manager: its start (which prepares the built-in bundles
// and then hands over to the loading of the game data) and whether a room bundle is cached.

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell {

namespace platform {
class GameObject;
}

class IBundleLoading;
class ILoadedBundles;

class IBundleManager {
 public:
  virtual ~IBundleManager() = default;
  // Called exactly once per run by the cloud start-up.
  virtual void StartPrepareBundle() = 0;
  // True when the cache file of that room bundle exists.
  virtual bool HasPredownload(std::string_view bundleName) const = 0;
};

// The bundle manager a higher layer plugs into the start: made on the kept object "Bundlewick"
// of the first scene, and told later where its versions text comes from and whom it hands over
// to (both are made after it, since they need it).
struct BundleManagerParts {
  IBundleManager* manager = nullptr;
  IBundleLoading* loading = nullptr;
  const ILoadedBundles* loaded = nullptr;
  std::function<void(std::function<platform::Result<std::string>()> versionsText, std::function<void()> loadData)>
      handOver;
};
using BundleManagerFactory = std::function<BundleManagerParts(platform::GameObject& object)>;

}  // namespace lumidell
