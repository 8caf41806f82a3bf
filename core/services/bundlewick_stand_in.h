#pragma once
// The bundle manager's start until the bundle manager itself exists: no bundle is downloaded or
// cached yet, so its start logs, reads the default bundle versions text and hands over to the
// loading of the game data at once.

#include <string_view>

#include "core/ports/bundle_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class CloudServiceController;
class DataController;

class BundlewickStandIn final : public platform::Component, public IBundleManager {
 public:
  // The managers it reads the versions from and hands over to; they are made after it, since
  // they need it.
  void Bind(CloudServiceController& cloud, DataController& data);

  void StartPrepareBundle() override;
  // Nothing is cached: nothing is ever downloaded yet.
  bool HasPredownload(std::string_view) const override { return false; }

 protected:
  void Awake() override;

 private:
  platform::WeakRef<CloudServiceController> cloud_;
  platform::WeakRef<DataController> data_;
};

}  // namespace lumidell
