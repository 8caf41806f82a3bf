#pragma once
// The cloud back-end's check (and, where the platform allows, repair) of what its services need
// before they can run. Only Available lets the cloud start go on.

#include <functional>

namespace lumidell {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

const char* ToString(DependencyStatus status);

class ICloudDependencies {
 public:
  virtual ~ICloudDependencies() = default;
  // `onDone` gets the status on the main thread, once (or never when the check hangs).
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
};

}  // namespace lumidell
