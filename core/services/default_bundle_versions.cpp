/*
 * Looks one key up in two places, the preferences and the packaged assets.
 */
#include "core/services/default_bundle_versions.h"

namespace lumidell {

platform::Result<std::string> GetStringDefaultVersionsAssetBundle(bool isTestMode,
                                                                  const platform::IPreferences& preferences,
                                                                  const platform::IAssetSource& assets) {
  constexpr const char* kName = "VersionsAssetBundle";
  // The test is for the key, so a stored empty text still wins over the asset.
  if (isTestMode && preferences.HasKey(kName)) return preferences.GetString(kName);
  return assets.LoadText(kName);
}

}  // namespace lumidell
