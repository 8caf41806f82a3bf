#pragma once
// The download-all panel of the settings: downloads every room bundle of its list in turn and
// from then on (the next start) uses cached files without a version check.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace lumidell {

namespace platform {
class IPreferences;
class Image;
class Text;
}  // namespace platform

class DownloadAll final : public platform::Component {
 public:
  explicit DownloadAll(platform::IPreferences& preferences) : preferences_(preferences) {}

  // A setting: a JSON array of bundle names. Anything else gives an empty list (logged).
  std::string txtLink;
  std::vector<std::string> Link;
  platform::Text* txtName = nullptr;
  platform::Image* imgProgress = nullptr;
  // Runs once every bundle of the list was fetched (the panel closes).
  std::function<void()> onFetched;

  // The settings panel calls it only while Bundlewick::hasInternet holds.
  void DownloadAllAsset();

 private:
  platform::IPreferences& preferences_;
};

}  // namespace lumidell
