/*
 * Reads the list of bundle names from the text setting, shows the panel and lets the bundle
 * manager's routine fetch the names one after the other. When the routine ends, its callback
 * stores the flag that later starts read and then tells the panel, if it still exists.
 */
#include "decoration/bundles/download_all.h"

#include "decoration/bundles/bundlewick.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/json/json_value.h"

namespace lumidell {

void DownloadAll::DownloadAllAsset() {
  Link.clear();
  // Exceptions are off, so broken JSON comes back as a discarded value, which is not an array:
  // Link stays empty and the routine still starts.
  const auto parsed = nlohmann::json::parse(txtLink, nullptr, false);
  if (parsed.is_array()) {
    for (const auto& item : parsed) {
      if (item.is_string()) Link.push_back(item.get<std::string>());
    }
  } else {
    platform::Log::Warning("DownloadAll: the bundle list is not a JSON array");
  }
  gameObject().SetActive(true);
  Bundlewick* bundles = Bundlewick::Instance(world());
  if (!bundles) {
    platform::Log::Error("DownloadAll: there is no bundle manager");
    return;
  }
  platform::IPreferences* preferences = &preferences_;
  // The callback may outlive the panel, so it holds the preferences by pointer and the panel
  // weakly; the flag is stored even when the panel is gone.
  const platform::WeakRef<DownloadAll> self(*this);
  StartCoroutine(bundles->IEForceDownBunches(Link, txtName, imgProgress, [preferences, self] {
    preferences->SetInt(Bundlewick::kIgnoreRedownLoadKey, 1);
    if (auto saved = preferences->Save(); !saved) platform::Log::Warning("DownloadAll: " + saved.message());
    if (DownloadAll* panel = self.get(); panel && panel->onFetched) panel->onFetched();
  }));
}

}  // namespace lumidell
