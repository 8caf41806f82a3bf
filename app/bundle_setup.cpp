#include "app/bundle_setup.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"

namespace lumidell::app {

BundlewickSettings DefaultBundleSettings(const std::filesystem::path& resources,
                                         const std::filesystem::path& dataFolder) {
  const std::filesystem::path shipped = std::filesystem::absolute(resources / "RoomBundles").lexically_normal();
  const std::string rooms = "file://" + shipped.string();
  BundlewickSettings settings;
  // The desktop game plays offline: its rooms come from the shipped folder, and from nowhere
  // else on this machine.
  settings.shippedRoomFolder = shipped;
  settings.packagedFolder = resources / "AndroidBundle";
  settings.dataFolder = dataFolder;
  settings.BundlesBaseUrl = rooms;
  settings.forceDownloadFolder = rooms + "/Android/";
  settings.probeUrl = rooms + "/online.txt";
  settings.wellKnownUrls = {rooms + "/online.txt", rooms + "/online.txt"};
  return settings;
}

BundleManagerFactory MakeBundlewickFactory(BundlewickSettings settings, platform::IPreferences& preferences,
                                           platform::IHttpClient& http, platform::IRandom& random) {
  // The lambda is not mutable, so its settings stay intact and the factory can run more than once.
  return [settings = std::move(settings), &preferences, &http, &random](platform::GameObject& object) {
    auto* renderer = object.world().services().Get<platform::IRenderer>();
    Bundlewick& bundles = object.AddComponent<Bundlewick>(
        settings, BundlewickServices{.preferences = preferences, .http = http, .random = random, .renderer = renderer});
    // The three pointers and handOver refer to the one component just added, so the parts must not
    // be used after it is destroyed.
    return BundleManagerParts{
        .manager = &bundles,
        .loading = &bundles,
        .loaded = &bundles,
        .handOver = [&bundles](auto versionsText,
                               auto loadData) { bundles.SetHandOver(std::move(versionsText), std::move(loadData)); },
    };
  };
}

}  // namespace lumidell::app
