#pragma once
// The bundle manager's default versions text: in test mode the preference "VersionsAssetBundle"
// when it is set, else the packaged text "VersionsAssetBundle".

#include <string>

#include "platform/base/asset_store.h"
#include "platform/base/ipreferences.h"
#include "platform/base/result.h"

namespace lumidell {

platform::Result<std::string> GetStringDefaultVersionsAssetBundle(bool isTestMode,
                                                                  const platform::IPreferences& preferences,
                                                                  const platform::IAssetSource& assets);

}  // namespace lumidell
