#pragma once
// The dependency check the game runs on: everything the local cloud services need is here, so it
// answers Available at once.

#include "core/ports/cloud_dependencies.h"

namespace lumidell {

class LocalCloudDependencies final : public ICloudDependencies {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override {
    if (onDone) onDone(DependencyStatus::Available);
  }
};

}  // namespace lumidell
