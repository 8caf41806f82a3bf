#pragma once
// The one place the app chooses the real bundle manager and what it runs on: the HTTP client,
// the addresses rooms are downloaded from and the probe addresses. The defaults make the
// desktop game play offline on the real download path: rooms come from the room folder shipped
// in the resources, read through the same client as a download would be.

#include <filesystem>
#include <memory>

#include "core/ports/bundle_manager.h"
#include "decoration/bundles/bundlewick.h"

namespace lumidell::platform {
class IHttpClient;
class IPreferences;
class IRandom;
}  // namespace lumidell::platform

namespace lumidell::app {

// file:// addresses of the shipped room folder of `resources`.
BundlewickSettings DefaultBundleSettings(const std::filesystem::path& resources,
                                         const std::filesystem::path& dataFolder);

// Makes Bundlewick on the start's "Bundlewick" object. The services must outlive the world's
// frames; the renderer is taken from the world when the object is made (none headless).
BundleManagerFactory MakeBundlewickFactory(BundlewickSettings settings, platform::IPreferences& preferences,
                                           platform::IHttpClient& http, platform::IRandom& random);

}  // namespace lumidell::app
