/*
 * Logs the start time, tries the default bundle versions and passes control straight to
 * DataController::LoadData, working with the two managers that Bind has to supply beforehand.
 */
#include "core/services/bundlewick_stand_in.h"

#include <cstdio>

#include "core/data/data_controller.h"
#include "core/services/cloud_service_controller.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {

using platform::Log;

void BundlewickStandIn::Bind(CloudServiceController& cloud, DataController& data) {
  cloud_ = cloud;
  data_ = data;
}

void BundlewickStandIn::Awake() {
  // Only a root object is marked to outlive scene changes; a child stays with its parent.
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
}

void BundlewickStandIn::StartPrepareBundle() {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", world().time().realtimeSinceStartup());
  Log::Info(std::string("Start Prepare Bundle: ") + seconds);
  // A missing cloud controller or an unreadable versions text costs at most a warning, while a
  // missing data controller ends the start below.
  if (CloudServiceController* cloud = cloud_.get()) {
    if (auto versions = cloud->GetDefaultBundleVersion(); !versions) {
      Log::Warning("Start Prepare Bundle: no bundle versions: " + versions.message());
    }
  }
  DataController* data = data_.get();
  if (!data) {
    Log::Error("Start Prepare Bundle: there is no data controller to hand over to");
    return;
  }
  data->LoadData();
}

}  // namespace lumidell
