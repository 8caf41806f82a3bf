#pragma once
// The persistent data folder: the save, the preferences, the device id, the log and cached
// downloads live here. By default it follows the XDG base-directory rules
// ($XDG_DATA_HOME/lumidell, else ~/.local/share/lumidell); `--data-dir DIR` replaces it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::platform {

// A folder that existed and was writable when it was resolved.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // A file (or sub-path) inside the folder, for names that come from outside; names that could
  // point elsewhere are refused (see JoinInside).
  Result<std::filesystem::path> Join(std::string_view name) const;

 private:
  std::filesystem::path root_;
};

// The environment the default location depends on; empty when a variable is unset.
struct DataFolderEnvironment {
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
};

DataFolderEnvironment ReadDataFolderEnvironment();

// Where the folder is, without touching the disk. `overrideDir` (from --data-dir) wins and may be
// relative to the working folder; an XDG_DATA_HOME that is empty or relative is ignored, as the
// XDG rules say.
Result<std::filesystem::path> ChooseDataFolderPath(const std::optional<std::string>& overrideDir,
                                                   const DataFolderEnvironment& environment);

// Makes sure `path` is a writable folder, creating it and its parents (mode 0700) when missing.
Result<DataFolder> OpenDataFolder(const std::filesystem::path& path);

// ChooseDataFolderPath + OpenDataFolder on the process environment. Failures are logged.
Result<DataFolder> ResolveDataFolder(const std::optional<std::string>& overrideDir);
Result<DataFolder> ResolveDataFolder(const std::optional<std::string>& overrideDir,
                                     const DataFolderEnvironment& environment);

}  // namespace lumidell::platform
