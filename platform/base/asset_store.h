#pragma once
// The packaged assets: configuration texts ("Item_Data", "Event/EV1_Item_Data"), language
// tables, tutorial templates, sounds and images, read from the resources folder by a path
// relative to it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::platform {

class IAssetSource {
 public:
  virtual ~IAssetSource() = default;
  // A text asset named without its extension, as game code names them.
  virtual Result<std::string> LoadText(std::string_view path) const = 0;
  // A binary asset, named with its extension ("Sounds/sfx_merge.wav").
  virtual Result<std::string> LoadBytes(std::string_view path) const = 0;
  // Whether LoadText would find the text; asks without logging a missing one.
  virtual bool HasText(std::string_view path) const { return LoadText(path).ok(); }
};

class AssetStore final : public IAssetSource {
 public:
  explicit AssetStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Tries the file `path` as given, then `path`.json, then `path`.txt, so a name that already
  // carries its extension works too. Paths that could leave the folder are refused; a missing
  // asset is an error of kind ErrorKind::NotFound. Failures are logged.
  Result<std::string> LoadText(std::string_view path) const override;
  // Only the exact file.
  Result<std::string> LoadBytes(std::string_view path) const override;
  bool HasText(std::string_view path) const override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The places the resources folder may be, best first.
struct ResourceFolderCandidates {
  std::optional<std::string> explicitDir;     // --resources DIR
  std::optional<std::string> environmentDir;  // LUMIDELL_RESOURCES (empty counts as unset)
  std::optional<std::filesystem::path> executableDir;
  std::filesystem::path installDir;
};

// The candidates for this process: the environment, the folder of /proc/self/exe and the
// install location chosen at build time.
ResourceFolderCandidates ProcessResourceFolderCandidates(const std::optional<std::string>& explicitDir);

// The first that is a folder: the explicit one, the environment's, "resources" next to the
// executable, "resources" in the executable's parent folder (a build tree), the install folder.
// A folder named explicitly or by the environment must exist: it is an error, not skipped.
Result<std::filesystem::path> ChooseResourcesFolder(const ResourceFolderCandidates& candidates);

// ChooseResourcesFolder on this process's candidates. Failures are logged.
Result<AssetStore> OpenAssetStore(const std::optional<std::string>& explicitDir);

}  // namespace lumidell::platform
